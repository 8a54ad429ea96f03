// Open diagram documents: names, counts, visit history, saving through the prompt, autosave
// targets, writes that survive a kill, and the depth the reader can load back.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "diagram/QuorInfo.h"
#include "diagram/QuorModel.h"
#include "diagram/QuorPrompt.h"
#include "diagram/SystemHelper.h"
#include "diagram/TreeItem.h"

namespace {
// Answers in place of the dialogs with whatever the case has put in its fields, and logs each
// question as title|text, so wording and number of questions can both be checked.
class ScriptedPrompt : public QuorPrompt {
public:
    Answer answer = Cancel;
    // Empty stands for a file dialog that was dismissed; saveAs() must then return false.
    QString path;
    QStringList asked;
    Answer askSaveChanges(const QString& title, const QString& text) override {
        asked << title + QLatin1Char('|') + text;
        return answer;
    }
    QString askSavePath(const QString& title, const QString& suggestion) override {
        asked << title + QLatin1Char('|') + suggestion;
        return path;
    }
};

// A file that cannot be opened reads as empty bytes, which differ from any saved document, so a
// lost file shows up in the comparisons.
QByteArray readQuorFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A chain of levels nodes, the head being the first level.
QuorInfo* chain(QuorModel& model, int levels) {
    // Loads the head as L1, then hangs each new node below the last: levels = 3 runs the loop for
    // L2 and L3. Each node gets its parent in the constructor and must also be appended to it, or
    // the walk down from the head would not reach it.
    QuorInfo* info = model.loadJsonQuor(R"({"title":"L1"})");
    TreeItem* tip = info->treeItem()->childAtIndex(0);
    for (int level = 2; level <= levels; ++level) {
        auto* next = new TreeItem(QStringLiteral("L%1").arg(level), QString(), QString(), QString(), 0, tip);
        tip->appendChild(next);
        tip = next;
    }
    return info;
}

// Follows first children only, which is enough for a chain, and relies on childAtIndex(0) being
// null at a leaf to stop.
int depthOf(const TreeItem* head) {
    int depth = 0;
    for (const TreeItem* n = head; n; n = n->childAtIndex(0))
        ++depth;
    return depth;
}
} // namespace

// The cases share one temporary folder, one prompt and the process-wide numbering of documents, so
// each uses file names of its own and the numbering case has to run first.
class tst_QuorInfo : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Installed as a plain pointer, so it is a member that outlives all cases and is uninstalled
    // in cleanupTestCase() before it is destroyed.
    ScriptedPrompt m_prompt;
    QString tmp(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() {
        // Sends QStandardPaths to separate test locations. It has to come before any autosave,
        // because one case below deletes the entire autosave folder, which would otherwise be the
        // user's own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QuorPrompt::install(&m_prompt);
    }
    void cleanupTestCase() { QuorPrompt::install(nullptr); }
    // Clears the log and the path before each case but leaves the answer as it was last set, so a
    // case that expects a question sets its answer first.
    void init() {
        m_prompt.asked.clear();
        m_prompt.path.clear();
    }

    // Must stay the first function that makes documents.
    void namesFollowTheProcessSequence() {
        QuorInfo first;
        QuorInfo second;
        QuorInfo third;
        QCOMPARE(first.userFriendlyCurrentFile(), QStringLiteral("quor1.json"));
        // third is asked before second and still has number 3, so the number is taken at
        // construction and not when the name is first needed.
        QCOMPARE(third.currentFile(), QStringLiteral("quor3.json"));
        QVERIFY(first.fileName().isEmpty());
        QCOMPARE(QuorInfo::strippedName(QStringLiteral("/a/b/c.json")), QStringLiteral("c.json"));

        const QString path = tmp(QStringLiteral("named.json"));
        // The file has to exist, since canonicalFilePath() is empty for a missing one. The
        // temporary QFile closes again at the end of the statement.
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        second.setModified(true);
        // The extra /./ shows that the path is normalised before it is stored: the same file must
        // not end up under two spellings.
        second.setCurrentFile(m_dir.path() + QStringLiteral("/./named.json"));
        QCOMPARE(second.currentFile(), QFileInfo(path).canonicalFilePath());
        QCOMPARE(second.fileName(), second.currentFile());
        // Taking a file name also clears the modified flag set above.
        QVERIFY(!second.modified());
        QVERIFY(second.deleteOldTmpFile(path));
        // The second call finds no file to delete and reports false.
        QVERIFY(!second.deleteOldTmpFile(path));
    }

    void countsOfALoad() {
        QuorModel model;
        QuorInfo* info = model.loadJsonQuor(R"({"title":"H","pid":"-1","children":[
            {"title":"A","pid":"-1"},
            {"title":"B","pid":"-1","children":[{"title":"B1","pid":"-1"},{"title":"B2","pid":"-1"},{"title":"B3","pid":"-1"}]}]})");
        QCOMPARE(info->nodeCount(), 6);
        // All six nodes have the pid "-1", but the count of a load starts at -1, which takes the
        // head out: 6 - 1 = 5.
        QCOMPARE(info->noParentNodeCount(), 5);
        const TreeItem* head = info->treeItem()->childAtIndex(0);
        QCOMPARE(head->childAtIndex(1)->childAtIndex(2)->title(), QStringLiteral("B3"));

        info = model.loadJsonQuor(
            R"({"title":"H","pid":"x","children":[{"pid":"h"},{"pid":""},{"title":"C"}]})");
        QCOMPARE(info->nodeCount(), 4);
        QCOMPARE(info->noParentNodeCount(), 1); // starts at -1: "" and the absent pid count
        info->treeItem()->childAtIndex(0)->childAtIndex(0)->setPid(QStringLiteral("-1"));
        info->updateNoParentNodeCount();
        // The recount gives the plain number of matching nodes: the first child with its new "-1",
        // the one with an empty pid and C without one make 3. The start at -1 that a load uses
        // does not apply here.
        QCOMPARE(info->noParentNodeCount(), 3);

        // A document that never loaded has no tree to count, so the stored value has to stay as it
        // is.
        QuorInfo never;
        never.setNoParentNodeCount(7);
        never.updateNoParentNodeCount(); // no head: unchanged
        QCOMPARE(never.noParentNodeCount(), 7);
    }

    void historyKeepsFourDistinctNodes() {
        QuorModel model;
        QuorModel other;
        QuorInfo* info = model.loadJsonQuor(R"({"title":"H","uuid":"h","children":[{"uuid":"1"},{"uuid":"2"},
            {"uuid":"3"},{"uuid":"4"},{"uuid":"5"}]})");
        QVERIFY(other.loadJsonQuor(R"({"title":"O","uuid":"o","children":[{"uuid":"x"}]})"));
        const QModelIndex head = model.index(0, 0);
        // Rows 0 to 3 carry the uuids 1 to 4 and fill the history to its limit.
        for (int r = 0; r < 4; ++r)
            QVERIFY(info->addQuorToHistory(model.index(r, 0, head)));
        QVERIFY(info->addQuorToHistory(model.index(4, 0, head)));
        // The fifth entry pushes out the oldest: 1, 2, 3, 4 becomes 2, 3, 4, 5.
        QCOMPARE(info->quorHistorys(), (QStringList{"2", "3", "4", "5"}));
        QVERIFY(!info->addQuorToHistory(model.index(4, 0, head)));
        QVERIFY(!info->addQuorToHistory(head));
        QVERIFY(!info->addQuorToHistory(QModelIndex()));
        // This index has the same row and column as the node with uuid 1, which is no longer in
        // the history, so neither position nor the duplicate check would refuse it. Only its
        // belonging to another model does.
        QVERIFY(!info->addQuorToHistory(other.index(0, 0, other.index(0, 0))));
        QCOMPARE(info->quorHistorys(), (QStringList{"2", "3", "4", "5"}));
        QuorInfo unloaded;
        QVERIFY(!unloaded.addQuorToHistory(model.index(0, 0, head)));
    }

    void savedFileReloadsToTheSameFile() {
        QuorModel model;
        QCOMPARE(model.loadQuorFromFile(QFINDTESTDATA("data/plan.json")), MODEL_SUCCESS);
        QuorInfo* info = model.quorList().first();
        info->setModified(true);
        QVERIFY(info->saveFile(tmp(QStringLiteral("once.json"))));
        // saveFile() just writes to the given path. The document stays modified, so callers that
        // mean a real save must update its state themselves.
        QVERIFY(info->modified());
        QuorModel again;
        QCOMPARE(again.loadQuorFromFile(tmp(QStringLiteral("once.json"))), MODEL_SUCCESS);
        QVERIFY(again.quorList().first()->saveFile(tmp(QStringLiteral("twice.json"))));
        const QByteArray once = readQuorFile(tmp(QStringLiteral("once.json")));
        // Byte equality after a second round shows that reading and writing lose nothing the first
        // save wrote and that the order of keys is stable.
        QCOMPARE(readQuorFile(tmp(QStringLiteral("twice.json"))), once);

        const QJsonObject head = QJsonDocument::fromJson(once).object();
        QCOMPARE(head.value("title").toString(), QStringLiteral("Plan"));
        const QJsonArray kids = head.value("children").toArray();
        QCOMPARE(kids.size(), 3);
        const QJsonObject alpha = kids.at(0).toObject();
        // Both followers come out as strings, the 7 included, while textCount below stays a
        // number.
        QCOMPARE(alpha.value("children").toArray().at(0).toObject().value("followers"),
                 QJsonValue(QJsonArray{"u1", "7"}));
        QCOMPARE(alpha.value("children")
                     .toArray()
                     .at(1)
                     .toObject()
                     .value("spearstyle")
                     .toObject()
                     .value("textCount"),
                 QJsonValue(3));
        // Too large for 32 bits, so it must travel as a 64-bit or double value; a double holds
        // whole numbers of this size exactly.
        QCOMPARE(alpha.value("createdate"), QJsonValue(1710504000000.0));
        QVERIFY(!kids.at(1).toObject().contains("ismovable"));
        QCOMPARE(kids.at(2).toObject().value("url"), QJsonValue("http://127.0.0.1/x"));
        // Indented, so people can read and diff the files.
        QVERIFY(once.contains("\n    \"children\""));
    }

    void saveFileRefusals() {
        QuorInfo unloaded;
        QVERIFY(!unloaded.saveFile(tmp(QStringLiteral("never.json"))));
        // A refused save must not leave an empty file behind.
        QVERIFY(!QFile::exists(tmp(QStringLiteral("never.json"))));
        QuorModel model;
        QuorInfo* info = model.loadJsonQuor(R"({"title":"H"})");
        // Missing folders are not created; the save fails.
        QVERIFY(!info->saveFile(tmp(QStringLiteral("no/such/folder/x.json"))));
    }

    void depthTheReaderCanLoadBack() {
        QuorModel model;
        const QString path = tmp(QStringLiteral("deep.json"));
        // Each further level adds a children array and an object. 512 levels nest 512 objects in
        // 511 arrays, 1023 deep; 513 levels nest 1025 deep, beyond the 1024 Qt's JSON parser
        // accepts.
        QVERIFY(chain(model, 512)->saveFile(path));
        QuorModel reloaded;
        QCOMPARE(reloaded.loadQuorFromFile(path), MODEL_SUCCESS);
        QCOMPARE(depthOf(reloaded.getQuorHeadTreeItem()), 512);

        const QByteArray before = readQuorFile(path);
        // Has to precede the call that warns. It also serves as a check, as Qt Test fails the case
        // if the announced message does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("too deep to save"));
        QVERIFY(!chain(model, 513)->saveFile(path));
        // The refusal must come before the target is touched: the earlier, loadable file is still
        // there byte for byte.
        QCOMPARE(readQuorFile(path), before);
        // A style on the deepest node nests further than the node itself.
        QuorInfo* styled = chain(model, 512);
        TreeItem* tip = styled->treeItem();
        while (tip->childCount())
            tip = tip->childAtIndex(0);
        // The style nests object, array, object, object: four levels more than its node, so 1023
        // becomes 1027. The limit must therefore be checked on the JSON nesting, not on the number
        // of tree levels.
        tip->setSpearStyle(
            QJsonObject{{"spearStates", QJsonArray{QJsonObject{{"textColor", QJsonObject{{"r", 1}}}}}}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("too deep to save"));
        QVERIFY(!styled->saveFile(path));
        QCOMPARE(readQuorFile(path), before);
    }

    void killedWriterKeepsTheOldFile() {
        const QString path = tmp(QStringLiteral("killed.json"));
        QuorModel model;
        // There must be a complete file first, otherwise the killed writer would have nothing to
        // spoil.
        QVERIFY(model.loadJsonQuor(R"({"title":"old","uuid":"o"})")->saveFile(path));
        const QByteArray old = readQuorFile(path);
        QProcess child;
        // About 20 MB, a second or two of writing.
        child.start(QStringLiteral(QV_BUILD_DIR "/tests/quor_save_child"), {path, QStringLiteral("30000")});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // Each read empties the pipe, so the output is collected across polls; a marker split
        // between two reads is still found.
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("saving"), 10000);
        // Gives the child time to get into the write after announcing it, so that the kill lands
        // in the middle.
        QTest::qWait(100);
        child.kill();
        QVERIFY(child.waitForFinished(5000));
        said += child.readAllStandardOutput();
        // Guards the case itself: if the child had finished, an intact old file would no longer be
        // the expected result and the kill would prove nothing.
        QVERIFY2(!said.contains("saved"), "the writer finished before it was killed");
        QCOMPARE(readQuorFile(path), old);
        QCOMPARE(model.loadQuorFromFile(path), MODEL_SUCCESS);
    }

    void dialogsGoThroughThePrompt() {
        QuorModel model;
        QuorInfo* info = model.loadJsonQuor(R"({"title":"H"})");
        const QString name = info->userFriendlyCurrentFile();
        QVERIFY(info->maybeSave());
        // An unmodified document is let through without any question.
        QVERIFY(m_prompt.asked.isEmpty());

        info->setModified(true);
        m_prompt.answer = QuorPrompt::Cancel;
        QVERIFY(!info->maybeSave());
        QCOMPARE(m_prompt.asked, (QStringList{"QuorInfo|'" + name +
                                              "' has been modified.\nDo you want to save your changes?"}));
        m_prompt.answer = QuorPrompt::Discard;
        // true means the caller may go on, for instance to close. Discard allows that without
        // saving, Cancel does not.
        QVERIFY(info->maybeSave());

        // Untitled: save asks for a path, starting in the documents folder, even after an
        // autosave gave the document a file path.
        QVERIFY(info->saveTmpFile());
        m_prompt.asked.clear();
        m_prompt.answer = QuorPrompt::Save;
        m_prompt.path = tmp(QStringLiteral("chosen.json"));
        // The question comes again only because the document is still modified: neither Discard
        // nor the autosave may have cleared the flag.
        QVERIFY(info->maybeSave());
        QCOMPARE(m_prompt.asked.last(), "Save As|" + SystemHelper::documentsLocation() + "/" + name);
        QVERIFY(QFile::exists(m_prompt.path));
        m_prompt.path.clear();
        QVERIFY(!info->saveAs());

        // Titled: saves to its own file without asking.
        info->setCurrentFile(tmp(QStringLiteral("chosen.json")));
        m_prompt.asked.clear();
        QFile::remove(tmp(QStringLiteral("chosen.json")));
        QVERIFY(info->save()); // the canonical name was taken while the file existed
        QVERIFY(m_prompt.asked.isEmpty());
    }

    // The stem is what remains of the title once separators and leading dots are gone: "../x"
    // becomes x and ".plan" becomes plan. If nothing remains, as for ".", the head's uuid takes
    // its place.
    void autosaveTargets_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << "Plan"
                               << "u"
                               << "Plan";
        QTest::newRow("parent folder") << "../x"
                                       << "u"
                                       << "x";
        QTest::newRow("separator") << "a/b"
                                   << "u"
                                   << "ab";
        QTest::newRow("backslash") << "a\\b"
                                   << "u"
                                   << "ab";
        QTest::newRow("dot") << "."
                             << "head-uuid"
                             << "head-uuid";
        QTest::newRow("empty") << ""
                               << "head-uuid"
                               << "head-uuid";
        QTest::newRow("hidden") << ".plan"
                                << "u"
                                << "plan";
        // Title and uuid both reduce to nothing, so the name of the document itself is the last
        // resort. The empty stem tells the case to work that name out at run time.
        QTest::newRow("nothing left at all") << "/"
                                             << "../"
                                             << "";
    }
    void autosaveTargets() {
        QFETCH(QString, title);
        QFETCH(QString, uuid);
        QFETCH(QString, stem);
        QuorModel model;
        QuorInfo* info =
            model.loadJsonQuor(QJsonDocument(QJsonObject{{"title", title}, {"uuid", uuid}}).toJson());
        info->setModified(true);
        // Must be read before the autosave, which gives the document a new path.
        // completeBaseName() cuts the last suffix, so quor7.json would give quor7.
        const QString expectedStem =
            stem.isEmpty() ? QFileInfo(info->currentFile()).completeBaseName() : stem;
        // The file's suffix is a time in milliseconds; one taken just before the save is its lower
        // bound.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(info->saveTmpFile());
        const QFileInfo target(info->fileName());
        // The file must lie directly in the autosave folder, which a title such as "../x" would
        // otherwise leave. absolutePath() has no trailing slash, hence the added one.
        QCOMPARE(target.absolutePath() + "/", QuorInfo::autosaveFolder());
        QVERIFY(QuorInfo::autosaveFolder().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)));
        // The stem is escaped because titles may hold characters with a meaning in patterns, and
        // both ends are anchored so that no stray part of the title goes unnoticed.
        const QRegularExpressionMatch m =
            QRegularExpression("^" + QRegularExpression::escape(expectedStem) + "\\.(\\d+)$")
                .match(target.fileName());
        QVERIFY2(m.hasMatch(), qPrintable(target.fileName()));
        QVERIFY(m.captured(1).toLongLong() >= before);
        QVERIFY(target.exists());
        // Later autosaves keep that file.
        const QString first = info->fileName();
        // Lets the clock move on: a second file would now get a different suffix, so an equal name
        // proves that the first was reused.
        QTest::qWait(2);
        QVERIFY(info->saveTmpFile());
        QCOMPARE(info->fileName(), first);
        QFile::remove(first);
    }

    // The opened file keeps what the user saved, so "不保存" still discards; the changes wait in
    // the autosave folder, and nothing is written while nothing changed.
    void autosaveOfALoadedDiagramLeavesItsFile() {
        const QString path = tmp(QStringLiteral("loaded.json"));
        // Works on a copy, so the test data stays unchanged even if the autosave were to write to
        // the opened file.
        QVERIFY(QFile::copy(QFINDTESTDATA("data/second.json"), path));
        const QByteArray original = readQuorFile(path);
        // Files left by earlier cases would spoil the counts below.
        QDir(QuorInfo::autosaveFolder()).removeRecursively();
        QuorModel model;
        QCOMPARE(model.loadQuorFromFile(path), MODEL_SUCCESS);
        QuorInfo* info = model.quorList().first();
        // Nothing to save counts as success, but no file may appear.
        QVERIFY(info->saveTmpFile());
        QVERIFY(QDir(QuorInfo::autosaveFolder()).entryList(QDir::Files).isEmpty());

        info->treeItem()->childAtIndex(0)->setTitle(QStringLiteral("Edited"));
        // saveTmpFile() writes only when this flag is set, so the edit above would otherwise stay
        // in memory.
        info->setModified(true);
        QVERIFY(info->saveTmpFile());
        // An untitled document takes over the path of its autosave; one opened from a file keeps
        // its own, so that a later save goes there.
        QCOMPARE(info->fileName(), path);
        // The autosave does not count as the user's save, so closing must still ask.
        QVERIFY(info->modified());
        QCOMPARE(readQuorFile(path), original);
        const QStringList saved = QDir(QuorInfo::autosaveFolder()).entryList(QDir::Files);
        QCOMPARE(saved.size(), 1);
        const QString autosave = QuorInfo::autosaveFolder() + saved.first();
        QCOMPARE(QJsonDocument::fromJson(readQuorFile(autosave)).object().value("title").toString(),
                 QStringLiteral("Edited"));
        QVERIFY(info->saveTmpFile()); // the same autosave file again
        QCOMPARE(QDir(QuorInfo::autosaveFolder()).entryList(QDir::Files), saved);
        QFile::remove(autosave);

        QuorInfo unloaded;
        unloaded.setModified(true);
        // Modified but without a tree: there is nothing to write, so the call fails and the
        // document gets no path.
        QVERIFY(!unloaded.saveTmpFile());
        QVERIFY(unloaded.fileName().isEmpty());
    }
};

// Slots run in order of declaration within one process, which the numbering case relies on.
QTEST_MAIN(tst_QuorInfo)
#include "tst_QuorInfo.moc"
