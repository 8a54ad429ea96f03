// The login window's reaction to each server status, the input checks, cancel and late
// replies, the engine's answer, and the refusal of an account another running client holds.

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LoginTestEnv.h"
#include "app/SessionValues.h"
#include "login/Login.h"
#include "login/LoginWebWindows.h"
#include "login/RunningAccount.h"
#include "login/Userframe.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tests/support/FakeLoginPrompts.h"
#include "tests/support/FakeProcessList.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/QvMessageBox.h"
#include "ui/frame/VerifyCode.h"

namespace {
// How the starting client sees the record of another.
enum View { SameIpc, OtherIpc, KeyFileGone, OlderClient };

// The segments in this process's view made by `pid`.
int segmentsMadeBy(qint64 pid) {
    QFile f(QStringLiteral("/proc/sysvipc/shm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    f.readLine();
    int n = 0;
    while (!f.atEnd()) {
        const QList<QByteArray> cols = f.readLine().simplified().split(' ');
        n += cols.size() > 4 && cols.at(4).toLongLong() == pid ? 1 : 0;
    }
    return n;
}

const QString kLoginPath = QStringLiteral("/qtask/proxy/user/login.json");
const QByteArray kOk =
    R"({"result":0,"token":"t1","user":{"uuid":"u-1","nick_name":"甲","login_name":"jia"},"comp":{"uuid":"c-1","full_name":"公司甲"}})";

// Plain windows standing in for the web pages, with the callbacks the login window gave.
class LoginFlowWebPagesFake : public LoginWebWindows {
public:
    QWidget* makeRegistrationWindow(std::function<void(const QString&)> closed) override {
        registrationClosed = std::move(closed);
        ++registrations;
        registration = new QWidget;
        registration->setAttribute(Qt::WA_DeleteOnClose);
        return registration;
    }
    QWidget* makePasswordWindow(const QString& url, std::function<void(const QString&)> signIn) override {
        passwordUrls << url;
        passwordSignIn = std::move(signIn);
        password = new QWidget;
        password->setAttribute(Qt::WA_DeleteOnClose);
        return password;
    }

    int registrations = 0;
    std::function<void(const QString&)> registrationClosed;
    QPointer<QWidget> registration;
    QStringList passwordUrls;
    std::function<void(const QString&)> passwordSignIn;
    QPointer<QWidget> password;
};
} // namespace

class tst_LoginFlow : public QObject {
    Q_OBJECT
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    FakeLoginPrompts m_prompts;
    FakeProcessList m_processes;

    void type(Login& w, const QString& account, const QString& password) {
        w.form().login_account->setAccountText(account);
        w.form().login_passwd->setText(password);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
    }
    void init() {
        m_prompts.notices.clear();
        m_prompts.noticeOverShownWindow.clear();
        m_prompts.started.clear();
        m_server.clear();
        m_processes.ids.clear();
        clearSession();
        DBManager::instance()->userDb()->deleteAllUsers();
    }

    void inputChecks_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no account") << "  "
                                    << "pw"
                                    << "请输入用户名后再登录！";
        QTest::newRow("blank password") << "a"
                                        << "   "
                                        << "请您输入密码后再登录！";
    }
    void inputChecks() {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, notice);
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        type(w, account, password);
        w.on_login_button_clicked();
        QCOMPARE(m_prompts.notices, QStringList{notice});
        QVERIFY(!w.isShowingProgress());
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(), 0);
    }

    void reactionToStatus_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<bool>("codeShown");
        QTest::addColumn<bool>("failedListed");
        QTest::newRow("refused 2") << QByteArray(R"({"result":-20002,"msg":"密码错误"})")
                                   << QStringList{"密码错误"} << false << false;
        QTest::newRow("refused 3") << QByteArray(R"({"result":-20001,"msg":"需要验证码"})")
                                   << QStringList{"需要验证码"} << true << true;
        QTest::newRow("code 4, first")
            << QByteArray(R"({"result":-20009,"msg":"验证码错误"})") << QStringList() << true << true;
        QTest::newRow("resigned") << QByteArray(R"({"result":-20005,"msg":"x"})")
                                  << QStringList{"该账号当前为离职状态"} << false << false;
        QTest::newRow("other") << QByteArray(R"({"result":-3,"msg":"其他"})") << QStringList{"其他"} << false
                               << false;
        // A success without the token or the user: refused with its message, nothing opens.
        QTest::newRow("success without a token")
            << QByteArray(
                   R"({"result":0,"msg":"ok","user":{"uuid":"u-77","nick_name":"赵六"},"comp":{"uuid":"c-5"}})")
            << QStringList{ActLogin::incompleteReplyText()} << false << false;
        QTest::newRow("success without a user")
            << QByteArray(R"({"result":0,"msg":"ok","token":"tok-1","user":null,"comp":{"uuid":"c-5"}})")
            << QStringList{ActLogin::incompleteReplyText()} << false << false;
    }
    void reactionToStatus() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, notices);
        QFETCH(bool, codeShown);
        QFETCH(bool, failedListed);
        m_server.script(kLoginPath, HttpTestReply::json(body));
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        type(w, QStringLiteral(" acc1 "), QStringLiteral("pw"));
        w.on_login_button_clicked();
        QVERIFY(w.isShowingProgress());
        QTRY_VERIFY(!w.isShowingProgress());
        QCOMPARE(m_prompts.notices, notices);
        QCOMPARE(!w.verifyCode()->isHidden(), codeShown);
        QCOMPARE(w.failedAccounts().contains(QStringLiteral(" acc1 ")), failedListed);
        QCOMPARE(m_server.requestsTo(kLoginPath).value(0).formValue(QStringLiteral("identify")),
                 QStringLiteral("acc1"));
        QVERIFY(apiToken().isEmpty());
        QVERIFY(getUserId().isEmpty());
    }

    void codeRefusedTwiceShowsMessageSecondTime() {
        m_server.script(kLoginPath, HttpTestReply::json(R"({"result":-20009,"msg":"验证码错误"})"));
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        type(w, QStringLiteral("acc"), QStringLiteral("pw"));
        w.on_login_button_clicked();
        QTRY_VERIFY(!w.isShowingProgress());
        QVERIFY(m_prompts.notices.isEmpty());
        w.on_login_button_clicked();
        QTRY_VERIFY(!w.isShowingProgress());
        QCOMPARE(m_prompts.notices, QStringList{QStringLiteral("验证码错误")});
        QCOMPARE(w.failedAccounts(), QStringList{QStringLiteral("acc")});
    }

    void updateStartsUpdaterByFullPath_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("dismissed") << false;
    }
    void updateStartsUpdaterByFullPath() {
        QFETCH(bool, accept);
        m_prompts.updateAnswer = accept;
        m_server.script(kLoginPath, HttpTestReply::json(R"({"result":-10100})"));
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        QSignalSpy quit(&w, &Login::sigMainQuit);
        type(w, QStringLiteral("acc"), QStringLiteral("pw"));
        w.on_login_button_clicked();
        if (accept) {
            QTRY_COMPARE(m_prompts.started.size(), 1);
            QCOMPARE(m_prompts.started.first(),
                     QCoreApplication::applicationDirPath() + QStringLiteral("/QuorVane-upd http"));
            QVERIFY(quit.wait(2000)); // after the closing fade
        } else {
            QTRY_VERIFY(!w.isShowingProgress());
            QVERIFY(m_prompts.started.isEmpty());
        }
    }

    void successStoresSessionWithoutEngine() {
        m_server.script(kLoginPath, HttpTestReply::json(kOk));
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        type(w, QStringLiteral("jia"), QStringLiteral("pw"));
        w.on_leaveAction();
        w.on_login_button_clicked();
        QTRY_COMPARE(getUserId(), QStringLiteral("u-1"));
        QCOMPARE(getUserName(), QStringLiteral("甲"));
        QCOMPARE(getCompanyName(), QStringLiteral("公司甲"));
        QCOMPARE(getLoginName(), QStringLiteral("jia"));
        QVERIFY(w.isShowingProgress()); // waits for the engine
        DBUserInfo saved;
        QVERIFY(DBManager::instance()->userDb()->getUserById(QStringLiteral("u-1"), saved));
        QCOMPARE(saved.loginState, 4);
    }

    void engineAnswer() {
        m_server.script(kLoginPath, HttpTestReply::json(kOk));
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        QSignalSpy success(&w, &Login::loginsuccess);
        // An engine answer before any login is not ours.
        w.zulLoginStat(0, ONLINE, QString());
        QCOMPARE(success.count(), 0);
        type(w, QStringLiteral("jia"), QStringLiteral("pw"));
        w.on_login_button_clicked();
        QTRY_COMPARE(getUserId(), QStringLiteral("u-1"));
        // There is no engine here, so nothing waits for its answer either.
        w.zulLoginStat(0, BUSY, QString());
        QCOMPARE(success.count(), 0);
    }

    void cancelDropsLateReply() {
        HttpTestReply slow = HttpTestReply::json(kOk);
        slow.delayMs = 300;
        m_server.script(kLoginPath, slow);
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        type(w, QStringLiteral("jia"), QStringLiteral("pw"));
        w.on_login_button_clicked();
        QVERIFY(m_server.waitForRequests(1));
        w.slotCancelButtonClicked();
        QVERIFY(!w.isShowingProgress());
        QTest::qWait(500);
        QVERIFY(getUserId().isEmpty());
        QVERIFY(m_prompts.notices.isEmpty());
        // A new attempt starts cleanly.
        m_server.script(kLoginPath, HttpTestReply::json(kOk));
        w.on_login_button_clicked();
        QTRY_COMPARE(getUserId(), QStringLiteral("u-1"));
    }

    void replyOfAnOlderAttemptIsIgnored() {
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        type(w, QStringLiteral("jia"), QStringLiteral("pw"));
        HttpTestReply slow = HttpTestReply::json(R"({"result":-20002,"msg":"late"})");
        slow.delayMs = 2000;
        m_server.script(kLoginPath, slow);
        w.on_login_button_clicked();
        QVERIFY(m_server.waitForRequests(1));
        ActLoginRsp stale;
        stale.status = 2;
        stale.msg = QStringLiteral("stale");
        stale.attempt = 0; // not the running attempt
        w.loginResult(stale);
        QVERIFY(m_prompts.notices.isEmpty());
        QVERIFY(w.isShowingProgress());
        w.slotCancelButtonClicked();
    }

    void accountHeldByAnotherClientIsRefused() {
        // Another client (a process id that is not ours) holds "jia".
        // Keys of System V segments come from the key file's inode, so a key can already be taken
        // by a segment of another test running beside this one: the next process id is tried.
        const QByteArray record = RunningAccount::encodeRecord(QStringLiteral("jia"));
        QSharedMemory other;
        qint64 otherPid = QCoreApplication::applicationPid() + 100000;
        for (int tries = 0; tries < 64; ++tries, ++otherPid) {
            other.setKey(RunningAccount::segmentKey(otherPid));
            if (other.create(record.size()))
                break;
        }
        QVERIFY2(other.isAttached(), qPrintable(other.errorString()));
        memcpy(other.data(), record.constData(), size_t(record.size()));
        QSharedMemory own;
        Login w(&own, nullptr, nullptr, m_processes, nullptr);

        // Not running (only a left-over segment): the login goes ahead.
        QVERIFY(!w.isAccountRunning(QStringLiteral("jia")));
        m_processes.ids = {QCoreApplication::applicationPid(), otherPid};
        QVERIFY(w.isAccountRunning(QStringLiteral("jia")));
        QVERIFY(!w.isAccountRunning(QStringLiteral("JIA")));
        QVERIFY(!w.isAccountRunning(QStringLiteral("yi")));

        type(w, QStringLiteral(" jia "), QStringLiteral("pw"));
        w.on_login_button_clicked();
        QCOMPARE(m_prompts.notices, QStringList{QStringLiteral("用户已经登录！")});
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(), 0);
    }

    // What a client's record leaves on disk and in the kernel goes only when its process is gone,
    // whether or not the segment can be seen from here.
    void recordsGoOnlyWithTheirClient_data() {
        QTest::addColumn<bool>("killed");
        QTest::addColumn<int>("view");
        QTest::newRow("client killed") << true << int(SameIpc);
        QTest::newRow("client still running") << false << int(SameIpc);
        QTest::newRow("running in another IPC namespace") << false << int(OtherIpc);
        QTest::newRow("killed in another IPC namespace") << true << int(OtherIpc);
        QTest::newRow("killed, its key file gone") << true << int(KeyFileGone);
        // An older client's key file names no PID namespace: judged by its process id alone.
        QTest::newRow("an older client's, killed") << true << int(OlderClient);
        QTest::newRow("an older client's, still running") << false << int(OlderClient);
    }
    void recordsGoOnlyWithTheirClient() {
        QFETCH(bool, killed);
        QFETCH(int, view);
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            char ok = 'n';
            QSharedMemory segment; // held until the process ends
            if (view != OtherIpc || ::unshare(CLONE_NEWIPC) == 0)
                ok = RunningAccount::write(&segment, QStringLiteral("left@x.cn")) ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            if (killed || ok != '1')
                ::raise(SIGKILL);
            for (;;)
                ::pause();
        }
        QVERIFY(child > 0);
        auto reap = qScopeGuard([child] {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        });
        char ok = 0;
        QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);
        if (ok == 'n')
            QSKIP("no IPC namespace of its own for the child here");
        QCOMPARE(ok, '1');
        if (killed)
            QCOMPARE(::waitpid(child, nullptr, 0), child);
        QSharedMemory probe;
        probe.setKey(RunningAccount::segmentKey(child));
        const QString keyFile = probe.nativeKey();
        QString semaphoreFile = keyFile;
        semaphoreFile.replace(QStringLiteral("qipc_sharedmemory_"), QStringLiteral("qipc_systemsem_"));
        QVERIFY(QFile::exists(keyFile));
        QVERIFY(QFile::exists(semaphoreFile));
        // A client signed in long ago.
        QFile key(keyFile);
        QVERIFY(key.open(QIODevice::ReadWrite));
        QVERIFY(
            key.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
        key.close();
        if (view == KeyFileGone)
            QVERIFY(QFile::remove(keyFile));
        if (view == OlderClient)
            QVERIFY(QFile(keyFile).resize(0));
        QCOMPARE(segmentsMadeBy(child), view == OtherIpc ? 0 : 1);

        const int removed = RunningAccount::removeLeftovers();
        QCOMPARE(removed > 0, killed);
        QCOMPARE(QFile::exists(keyFile), !killed && view != KeyFileGone);
        QCOMPARE(QFile::exists(semaphoreFile), !killed);
        QCOMPARE(segmentsMadeBy(child), killed || view == OtherIpc ? 0 : 1);
        if (!killed) {
            // Gone once its process is.
            ::kill(child, SIGKILL);
            QCOMPARE(::waitpid(child, nullptr, 0), child);
            QVERIFY(RunningAccount::removeLeftovers() > 0);
            QVERIFY(!QFile::exists(keyFile));
            QVERIFY(!QFile::exists(semaphoreFile));
            QCOMPARE(segmentsMadeBy(child), 0);
        }
    }

    // A client in another PID namespace (a container sharing the temporary folder) records a
    // process id that names another process here, or none: its record and lock stay, whether
    // it runs or not, as nothing here can tell.
    void recordsOfAnotherPidNamespaceStay_data() {
        QTest::addColumn<bool>("killed");
        QTest::newRow("running") << false;
        QTest::newRow("killed") << true;
    }
    void recordsOfAnotherPidNamespaceStay() {
        QFETCH(bool, killed);
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::setpgid(0, 0);
            qint64 said = 0; // the writer's id in its namespace; 0: none
            if (::unshare(CLONE_NEWPID) != 0) {
                (void)!::write(ready[1], &said, sizeof said);
                ::_exit(0);
            }
            // The first process of the namespace stays while its last one runs.
            const pid_t first = ::fork();
            if (first != 0) {
                ::waitpid(first, nullptr, 0);
                ::_exit(0);
            }
            for (;;) {
                const pid_t writer = ::fork();
                if (writer == 0) {
                    // An id that no process has in the test's namespace (its /proc is still here).
                    if (QFileInfo::exists(QStringLiteral("/proc/%1").arg(::getpid())))
                        ::_exit(3);
                    QSharedMemory segment;
                    said = RunningAccount::write(&segment, QStringLiteral("far@x.cn")) ? ::getpid() : -1;
                    (void)!::write(ready[1], &said, sizeof said);
                    if (killed)
                        ::raise(SIGKILL);
                    for (;;)
                        ::pause();
                }
                int status = 0;
                ::waitpid(writer, &status, 0);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 3)
                    for (;;)
                        ::pause();
            }
        }
        QVERIFY(child > 0);
        qint64 said = 0;
        const bool read = ::read(ready[0], &said, sizeof said) == ssize_t(sizeof said);
        ::close(ready[0]);
        ::close(ready[1]);
        QSharedMemory probe;
        probe.setKey(RunningAccount::segmentKey(said));
        const QString keyFile = probe.nativeKey();
        QString semaphoreFile = keyFile;
        semaphoreFile.replace(QStringLiteral("qipc_sharedmemory_"), QStringLiteral("qipc_systemsem_"));
        auto reap = qScopeGuard([child, said, keyFile, semaphoreFile] {
            ::kill(-child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            if (said > 0) {
                QSharedMemory leftover;
                leftover.setKey(RunningAccount::segmentKey(said));
                if (leftover.attach())
                    leftover.detach();
                QFile::remove(keyFile);
                QFile::remove(semaphoreFile);
            }
        });
        QVERIFY(read);
        if (said == 0)
            QSKIP("no PID namespace of its own for the child here");
        QVERIFY(said > 0);
        QVERIFY(QFile::exists(keyFile));
        QVERIFY(QFile::exists(semaphoreFile));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(said)));
        RunningAccount::removeLeftovers();
        QVERIFY(QFile::exists(keyFile));
        QVERIFY(QFile::exists(semaphoreFile));
    }

    // The check of an account signed in elsewhere, made from another IPC namespace, cannot see
    // the running client's record: it says no and leaves the client's lock and key file.
    void aCheckFromAnotherIpcNamespaceLeavesTheClientsFiles() {
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t client = ::fork();
        if (client == 0) {
            QSharedMemory segment;
            const char ok = RunningAccount::write(&segment, QStringLiteral("near@x.cn")) ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        QVERIFY(client > 0);
        auto reap = qScopeGuard([client] {
            ::kill(client, SIGKILL);
            ::waitpid(client, nullptr, 0);
            RunningAccount::removeLeftovers();
        });
        char ok = 0;
        QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
        QCOMPARE(ok, '1');
        QSharedMemory probe;
        probe.setKey(RunningAccount::segmentKey(client));
        const QString keyFile = probe.nativeKey();
        QString semaphoreFile = keyFile;
        semaphoreFile.replace(QStringLiteral("qipc_sharedmemory_"), QStringLiteral("qipc_systemsem_"));
        QVERIFY(QFile::exists(semaphoreFile));
        const pid_t checker = ::fork();
        if (checker == 0) {
            char said = 'n';
            if (::unshare(CLONE_NEWIPC) == 0) {
                QSharedMemory segment; // gone before the answer, as the login window's goes
                said = RunningAccount::isInProcess(&segment, QString::number(client),
                                                   QStringLiteral("near@x.cn"))
                           ? 'y'
                           : '-';
            }
            (void)!::write(ready[1], &said, 1);
            ::_exit(0);
        }
        QVERIFY(checker > 0);
        char said = 0;
        QCOMPARE(::read(ready[0], &said, 1), ssize_t(1));
        ::waitpid(checker, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        if (said == 'n')
            QSKIP("no IPC namespace of its own for the checker here");
        QCOMPARE(said, '-');
        QVERIFY(QFile::exists(keyFile));
        QVERIFY(QFile::exists(semaphoreFile));
        // Seen from here, the client holds it still.
        QVERIFY(RunningAccount::isInProcess(&probe, QString::number(client), QStringLiteral("near@x.cn")));
    }

    void damagedAccountsFileIsSaidOnce() {
        DBUsers* db = DBManager::instance()->userDb();
        DBUserInfo u;
        u.userId = QStringLiteral("u-damaged");
        u.loginId = QStringLiteral("damaged");
        QVERIFY(db->saveUser(u));
        SqliteHelperV2::closeThreadConnections();
        {
            QFile f(db->dbPath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(4096, '\0'));
        }
        QCOMPARE(db->checkFile(), DBUsers::FileCheck::Reset);
        {
            Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
            QTRY_COMPARE(m_prompts.notices.size(), 1);
            QVERIFY2(m_prompts.notices.first().contains(QStringLiteral("已重置")),
                     qPrintable(m_prompts.notices.first()));
        }
        Login again(nullptr, nullptr, nullptr, m_processes, nullptr);
        QTest::qWait(50);
        QCOMPARE(m_prompts.notices.size(), 1);
        QVERIFY(db->saveUser(u));
    }

    void successRecordsOwnAccount() {
        m_server.script(kLoginPath, HttpTestReply::json(kOk));
        {
            // A segment left by a killed run that had this process's id would be reused at its
            // own size, and a longer record then fit: the last to detach it removes it.
            QSharedMemory stale(RunningAccount::segmentKey(QCoreApplication::applicationPid()));
            if (stale.attach())
                stale.detach();
        }
        QSharedMemory own;
        Login w(&own, nullptr, nullptr, m_processes, nullptr);
        type(w, QStringLiteral("jia"), QStringLiteral("pw"));
        w.on_login_button_clicked();
        QTRY_COMPARE(getUserId(), QStringLiteral("u-1"));
        QCOMPARE(own.key(), RunningAccount::segmentKey(QCoreApplication::applicationPid()));
        QSharedMemory reader(own.key());
        QVERIFY(reader.attach(QSharedMemory::ReadOnly));
        QCOMPARE(QByteArray(static_cast<const char*>(reader.constData()),
                            RunningAccount::encodeRecord("jia").size()),
                 RunningAccount::encodeRecord(QStringLiteral("jia")));
        // A longer record cannot go into a segment another process still holds: nothing is written
        // past its fixed size.
        const QString longer = QStringLiteral("a-much-longer-account@example.com");
        QVERIFY(!RunningAccount::write(&own, longer));
        QCOMPARE(QByteArray(static_cast<const char*>(reader.constData()),
                            RunningAccount::encodeRecord("jia").size()),
                 RunningAccount::encodeRecord(QStringLiteral("jia")));
        // Once released, the next login's record is written anew.
        reader.detach();
        QVERIFY(RunningAccount::write(&own, longer));
    }

    void rememberedAccountShownAndAutoLogin() {
        DBUserInfo u;
        u.loginId = QStringLiteral("bing");
        u.userId = QStringLiteral("u-3");
        u.name = QStringLiteral("丙");
        u.company = QStringLiteral("公司丙");
        u.isAutoLogin = true;
        u.isSavePassword = false;
        u.loginTime = QDateTime::currentDateTime().toString(Qt::TextDate);
        DBManager::instance()->userDb()->saveUser(u);
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        // Auto-login without a saved password (none saved, or one the replaced protection key can
        // no longer read) stops at once, with the login window behind its notice.
        QCOMPARE(m_prompts.notices, QStringList{QStringLiteral("请您输入密码后再登录！")});
        QCOMPARE(m_prompts.noticeOverShownWindow, QList<bool>{true});
        QCOMPARE(w.form().username->text(), QStringLiteral("丙"));
        QCOMPARE(w.form().company_name->text(), QStringLiteral("公司丙"));
        QCOMPARE(w.form().login_account->accountText(), QStringLiteral("bing"));
        QCOMPARE(w.currentAccount().loginState, 1); // a stored 0 is shown online
        QVERIFY(w.form().login_passwd->text().isEmpty());
    }

    // A home where nothing can be saved is said at start, in a box on the login window. With
    // auto-login on, the sign-in ends while that box is up and the window that holds it goes, as
    // the main window lets it go once signed in: the box goes with it, once, and nothing crashes.
    void unsavableHomeNoticeGoesWithTheWindowAutoLoginCloses() {
        DBUserInfo u;
        u.loginId = QStringLiteral("jia");
        u.userId = QStringLiteral("u-1");
        u.name = QStringLiteral("甲");
        u.isAutoLogin = true;
        u.isSavePassword = true;
        u.password = QStringLiteral("pw");
        u.loginTime = QDateTime::currentDateTime().toString(Qt::TextDate);
        QVERIFY(DBManager::instance()->userDb()->saveUser(u));
        m_server.script(kLoginPath, HttpTestReply::json(kOk));

        // Another home whose users' folder is a plain file (as good as a full or read-only disk,
        // even for the super-user); the remembered accounts stay in the store already open.
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath("Documents/Quorvane")));
        QFile blocker(home.filePath("Documents/Quorvane/Users"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray ownHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", ownHome); });

        // The real box this time.
        struct BoxShowingPrompts : FakeLoginPrompts {
            void notice(QWidget* parent, const QString& title, const QString& text) override {
                FakeLoginPrompts::notice(parent, title, text);
                execOkBox(parent, title, text, 1);
            }
        } prompts;

        QPointer<Login> w = new Login(nullptr, nullptr, nullptr, m_processes, nullptr);
        QString shown;
        QTimer signedIn;
        signedIn.setInterval(5);
        connect(&signedIn, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!w || !box || getUserId() != QStringLiteral("u-1"))
                return;
            for (QLabel* l : box->findChildren<QLabel*>())
                shown += l->text();
            signedIn.stop();
            w->hide();
            w->deleteLater();
        });
        signedIn.start();
        // Ends the box should the window never go, so a failure does not hang.
        ModalBoxAnswerer fallback(QString(), "QvMessageBox", 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
        QVERIFY2(shown.contains(QStringLiteral("无法在")), qPrintable(shown));
        QCOMPARE(prompts.notices.size(), 1);
        QCOMPARE(fallback.count(), 0);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QvMessageBox*>(top));
    }

    void noRememberedAccountShowsDefaults() {
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        QCOMPARE(w.form().username->text(), QStringLiteral("员工姓名"));
        QCOMPARE(w.form().company_name->text(), QStringLiteral("公司名称"));
        QVERIFY(w.form().checkBox_autologin->isChecked());
        QVERIFY(w.form().checkBox_remeberpasswd->isChecked());
        QCOMPARE(w.form().statuspb->property("statusIcon").toInt(), 1);
        QVERIFY(m_prompts.notices.isEmpty()); // no login id: no auto-login
    }

    void checkBoxesFollowEachOther() {
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr);
        w.form().checkBox_autologin->setChecked(false);
        w.form().checkBox_remeberpasswd->setChecked(false);
        QTest::mouseClick(w.form().checkBox_autologin, Qt::LeftButton);
        QVERIFY(w.form().checkBox_remeberpasswd->isChecked());
        QTest::mouseClick(w.form().checkBox_remeberpasswd, Qt::LeftButton);
        QVERIFY(!w.form().checkBox_autologin->isChecked());
    }

    // The pages come from the maker the window was given; without one the buttons open nothing.
    void webPagesComeFromTheirMaker() {
        {
            Login plain(nullptr, nullptr, nullptr, m_processes, nullptr);
            plain.show();
            QTest::mouseClick(plain.form().register_account, Qt::LeftButton);
            QTest::mouseClick(plain.form().retrieve_passwd, Qt::LeftButton);
            QVERIFY(plain.isVisible());
            QVERIFY(!plain.findPasswordWindow());
        }
        LoginFlowWebPagesFake pages;
        Login w(nullptr, nullptr, nullptr, m_processes, nullptr, &pages);
        w.show();
        QTest::mouseClick(w.form().register_account, Qt::LeftButton);
        QCOMPARE(pages.registrations, 1);
        QVERIFY(pages.registration && pages.registration->isVisible());
        QVERIFY(!w.isVisible());
        pages.registrationClosed(QStringLiteral("newco"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.currentAccount().loginId, QStringLiteral("newco"));
        QVERIFY(w.form().checkBox_autologin->isChecked());
        pages.registration->close();

        // The password window is made once and raised on a second click.
        QTest::mouseClick(w.form().retrieve_passwd, Qt::LeftButton);
        QTest::mouseClick(w.form().retrieve_passwd, Qt::LeftButton);
        QCOMPARE(pages.passwordUrls, QStringList{apiUrls().passwordPageUrl});
        QCOMPARE(w.findPasswordWindow(), pages.password.data());
        QVERIFY(pages.password->isVisible());
        pages.passwordSignIn(QStringLiteral("lina"));
        QCOMPARE(w.form().login_account->accountText(), QStringLiteral("lina"));
        QTRY_VERIFY(!pages.password);
        QVERIFY(!w.findPasswordWindow());
    }

    // A page that closes after its login window went reaches nothing.
    void pageClosingAfterTheWindowWentIsHarmless() {
        LoginFlowWebPagesFake pages;
        auto* w = new Login(nullptr, nullptr, nullptr, m_processes, nullptr, &pages);
        w->show();
        QTest::mouseClick(w->form().register_account, Qt::LeftButton);
        QTest::mouseClick(w->form().retrieve_passwd, Qt::LeftButton);
        delete w;
        pages.registrationClosed(QStringLiteral("newco"));
        pages.passwordSignIn(QStringLiteral("lina"));
        delete pages.registration.data();
        QTRY_VERIFY(!pages.password);
    }
};

QTEST_MAIN(tst_LoginFlow)
#include "tst_LoginFlow.moc"
