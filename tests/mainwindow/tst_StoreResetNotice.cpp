// Damaged stores found in one start, from the main thread and from a worker: each is set aside and
// made anew, and the user gets one box naming them all, not one box per store.
#include <QtTest>

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include "mainwindow/StoreResetNotice.h"
#include "storage/DBManager.h"
#include "storage/SqliteHelperV2.h"
#include "storage/StoreDamage.h"
#include "ui/frame/PlainMessageBox.h"

namespace {

class SmallStore : public SqliteHelperV2 {
public:
    SmallStore(const QString& prefix, const QString& path)
        : SqliteHelperV2(prefix, path, QStringLiteral("pw"), 1) {}
    void createTables(QSqlDatabase& db) override {
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T(A TEXT)"));
    }
    void upgradeTables(QSqlDatabase&, int, int) override {}
};

// Uses the store at `path` as a start does: the damage shows at the open or at the first
// statement, and the next open finds a new file. True when the store works then.
bool openWorks(const QString& prefix, const QString& path) {
    SmallStore store(prefix, path);
    bool ok = false;
    for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
        const QString conn = store.open();
        if (conn.isEmpty())
            continue;
        ok = store.Update(conn, QStringLiteral("INSERT INTO T VALUES('x')"));
        SqliteHelperV2::close(conn);
    }
    SqliteHelperV2::closeThreadConnections();
    return ok;
}

QList<PlainMessageBox*> visibleBoxes() {
    QList<PlainMessageBox*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<PlainMessageBox*>(w); box && box->isVisible())
            out << box;
    return out;
}

QString boxText(QWidget* box) {
    QString text;
    for (QLabel* l : box->findChildren<QLabel*>())
        text += l->text();
    return text;
}

} // namespace

class tst_StoreResetNotice : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Given to the stores' manager for the whole run, as the sign-in gives it.
    StoreResetNotice m_notice;
    DBManager m_stores{&m_notice};

private slots:
    void severalDamagedStoresGiveOneNotice() {
        const QStringList names{"en_org.db", "en_task.db", "en_chatrecord.db"};
        for (const QString& name : names) {
            QFile f(m_dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'Z')); // not a database under any key
        }
        QVERIFY(openWorks("_org_", m_dir.filePath(names.at(0))));
        QVERIFY(openWorks("_task_", m_dir.filePath(names.at(1))));
        // Stores are opened on workers too; their notice still lands in the same box.
        bool workerOk = false;
        QThread* worker =
            QThread::create([&] { workerOk = openWorks("_chat_", m_dir.filePath(names.at(2))); });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        QVERIFY(workerOk);

        QTRY_COMPARE(visibleBoxes().size(), 1);
        QTest::qWait(100);
        const QList<PlainMessageBox*> boxes = visibleBoxes();
        QCOMPARE(boxes.size(), 1);
        const QString text = boxText(boxes.first());
        for (const QString& name : names)
            QVERIFY2(text.contains(name), qPrintable(text));
        QVERIFY2(!text.contains(m_dir.path()), qPrintable(text)); // names, not folders

        // Each damaged file is kept aside and a working store took its place.
        const QStringList aside = QDir(m_dir.path()).entryList({"*.damaged-*"}, QDir::Files);
        for (const QString& name : names) {
            QCOMPARE(aside.filter(QRegularExpression("^" + QRegularExpression::escape(name) + "\\.damaged-"))
                         .size(),
                     1);
            QVERIFY(openWorks("_again_" + name, m_dir.filePath(name)));
        }
        boxes.first()->close();
    }

    // A store damaged later in the run is said again, in a box of its own.
    void laterDamageIsSaidAgain() {
        QTRY_VERIFY(visibleBoxes().isEmpty());
        const QString path = m_dir.filePath("en_setting.db");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("plain text, not a store");
        }
        QVERIFY(openWorks("_setting_", path));
        QTRY_COMPARE(visibleBoxes().size(), 1);
        const QString text = boxText(visibleBoxes().first());
        QVERIFY2(text.contains("en_setting.db") && !text.contains("en_org.db"), qPrintable(text));
    }
};

QTEST_MAIN(tst_StoreResetNotice)
#include "tst_StoreResetNotice.moc"
