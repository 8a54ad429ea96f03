// The editor's undo stack: what each step runs, deletes and signals, in order.
#include <QTest>

#include "diagram/UndoCommand.h"
#include "diagram/UndoStack.h"

namespace {
// Writes its runs and its deletion into a shared log.
class LoggedCommand : public UndoCommand {
public:
    LoggedCommand(const QString& name, QStringList* log) : UndoCommand(name), m_log(log) {}
    // The base part still exists while this body runs, so text() can be read here.
    ~LoggedCommand() override { *m_log << "delete " + text(); }
    void undo() override { *m_log << "undo " + text(); }
    void redo() override { *m_log << "redo " + text(); }

private:
    // Borrowed from the test; the command writes to it but does not delete it.
    QStringList* m_log;
};

// Finds nothing to change when run.
class IdleCommand : public LoggedCommand {
public:
    using LoggedCommand::LoggedCommand;
    void redo() override {
        LoggedCommand::redo();
        // Set after the run is logged, so the log shows that the stack did call redo() before it
        // turned the command away.
        setChanged(false);
    }
};

// Puts the stack's signals and the commands' own entries into one list, so a test can compare
// their order relative to each other.
class Fixture {
public:
    UndoStack stack;
    QStringList log;
    Fixture() {
        QObject::connect(&stack, &UndoStack::undoAvailable,
                         [this](bool b) { log << QStringLiteral("undoAvailable %1").arg(b); });
        QObject::connect(&stack, &UndoStack::redoAvailable,
                         [this](bool b) { log << QStringLiteral("redoAvailable %1").arg(b); });
        QObject::connect(&stack, &UndoStack::currentChanged,
                         [this](int i) { log << QStringLiteral("currentChanged %1").arg(i); });
        QObject::connect(&stack, &UndoStack::stackChanged, [this](UndoStack* s, int i) {
            // The first number is 1 when the signal carries this very stack, the second is the
            // index, so "stackChanged 1 0" means this stack at index 0.
            log << QStringLiteral("stackChanged %1 %2").arg(s == &stack).arg(i);
        });
    }
    void push(const QString& name) { stack.push(new LoggedCommand(name, &log)); }
    // Empties the log as it hands it over, so each comparison covers just what happened since the
    // previous take().
    QStringList take() {
        const QStringList out = log;
        log.clear();
        return out;
    }
};
} // namespace

class tst_UndoStack : public QObject {
    Q_OBJECT
private slots:
    void pushNullDoesNothing() {
        Fixture f;
        f.stack.push(nullptr);
        QVERIFY(f.take().isEmpty());
        QCOMPARE(f.stack.count(), 0);
    }

    void undoOnEmptyStackStillSignals() {
        Fixture f;
        f.stack.undo();
        // Index -1 means that no command is applied. The signals go out although nothing was
        // undone.
        QCOMPARE(f.take(), (QStringList{"undoAvailable 0", "redoAvailable 0", "currentChanged -1"}));
        f.stack.redo();
        QCOMPARE(f.take(), (QStringList{"undoAvailable 0", "redoAvailable 0", "currentChanged -1"}));
    }

    void pushRunsThenSignals() {
        Fixture f;
        f.push("A");
        // A push ends with stackChanged, while undo() and redo() end with currentChanged.
        QCOMPARE(f.take(), (QStringList{"redo A", "undoAvailable 1", "redoAvailable 0", "stackChanged 1 0"}));
        f.push("B");
        f.stack.undo();
        f.take();
        f.stack.redo();
        QCOMPARE(f.take(), (QStringList{"redo B", "undoAvailable 1", "redoAvailable 0", "currentChanged 1"}));
    }

    void pushDiscardsTheUndoneCommandsNewestFirst() {
        Fixture f;
        f.push("A");
        f.push("B");
        f.push("C");
        f.take();
        f.stack.undo();
        f.stack.undo();
        QCOMPARE(f.take(), (QStringList{"undo C", "undoAvailable 1", "redoAvailable 1", "currentChanged 1",
                                        "undo B", "undoAvailable 1", "redoAvailable 1", "currentChanged 0"}));
        QCOMPARE(f.stack.commandNames(), (QStringList{"A", "B", "C"}));
        f.push("D");
        // D runs before the undone commands are deleted. With A alone still applied, D then lands
        // at index 1.
        QCOMPARE(f.take(), (QStringList{"redo D", "delete C", "delete B", "undoAvailable 1",
                                        "redoAvailable 0", "stackChanged 1 1"}));
        QCOMPARE(f.stack.count(), 2);
        QCOMPARE(f.stack.currentIndex(), 1);
        QVERIFY(!f.stack.canRedo());
    }

    // A command that changed nothing is dropped at once; what could be redone stays.
    void aCommandThatChangedNothingLeavesTheHistory() {
        Fixture f;
        f.push("A");
        f.push("B");
        f.stack.undo();
        f.take();
        // The stack owns a rejected command too: push() returns false and has already deleted it,
        // so the caller must not touch the pointer again.
        QVERIFY(!f.stack.push(new IdleCommand("idle", &f.log)));
        QCOMPARE(f.take(), (QStringList{"redo idle", "delete idle"}));
        QCOMPARE(f.stack.commandNames(), (QStringList{"A", "B"}));
        QCOMPARE(f.stack.currentIndex(), 0);
        QVERIFY(f.stack.canRedo());
    }

    void capacityDropsTheOldest() {
        Fixture f;
        // Fills the stack to its limit with commands named from "0" up. The numbers below fit a
        // limit of 99: "0" to "98" go in, "new" pushes out "0", and "1" to "98" plus "new" make
        // 99, with the last at index 98.
        for (int i = 0; i < UndoStack::kCapacity; ++i)
            f.push(QString::number(i));
        f.take();
        f.push("new");
        QCOMPARE(f.take(), (QStringList{"redo new", "delete 0", "undoAvailable 1", "redoAvailable 0",
                                        "stackChanged 1 98"}));
        QCOMPARE(f.stack.count(), 99);
        QCOMPARE(f.stack.commandNames().last(), QStringLiteral("new"));
        QCOMPARE(f.stack.commandNames().first(), QStringLiteral("1"));
        f.stack.undo();
        QCOMPARE(f.take().first(), QStringLiteral("undo new"));
    }

    void setCurrentIndexStepsOneByOne() {
        Fixture f;
        f.push("A");
        f.push("B");
        f.take();
        // -1 is a valid target and undoes everything, with a full set of signals for each step.
        QVERIFY(f.stack.setCurrentIndex(-1));
        QCOMPARE(f.take(),
                 (QStringList{"undo B", "undoAvailable 1", "redoAvailable 1", "currentChanged 0", "undo A",
                              "undoAvailable 0", "redoAvailable 1", "currentChanged -1"}));
        QVERIFY(f.stack.setCurrentIndex(f.stack.count() - 1));
        QCOMPARE(f.take(), (QStringList{"redo A", "undoAvailable 1", "redoAvailable 1", "currentChanged 0",
                                        "redo B", "undoAvailable 1", "redoAvailable 0", "currentChanged 1"}));
        // With two commands and index 1 current, 2 is past the end, 1 is already current and -2 is
        // below the lowest target. All three return false without a run or a signal.
        QVERIFY(!f.stack.setCurrentIndex(f.stack.count()));
        QVERIFY(!f.stack.setCurrentIndex(1));
        QVERIFY(!f.stack.setCurrentIndex(-2));
        QVERIFY(f.take().isEmpty());
        QCOMPARE(f.stack.commandNames(), (QStringList{"A", "B"}));
    }

    void destructionDeletesOldestFirst() {
        // Declared outside the block so that it outlives the stack, whose destructor makes the
        // commands write to it.
        QStringList log;
        {
            UndoStack stack;
            stack.push(new LoggedCommand("A", &log));
            stack.push(new LoggedCommand("B", &log));
            // Leaves B undone, to show that destruction deletes undone commands as well. The order
            // here is oldest first, the reverse of what a push does with the commands it discards.
            stack.undo();
            log.clear();
        }
        QCOMPARE(log, (QStringList{"delete A", "delete B"}));
    }
};

QTEST_MAIN(tst_UndoStack)
#include "tst_UndoStack.moc"
