// What the workplace and its sign-in put in place for the subsystems (the services read through
// current(), the lower libraries' settings) is theirs while they live and what was there before
// once they have gone, so a test's fakes made earlier come back; a second workplace wires the
// task pages once, not twice. Against servers where nobody answers.
#include "app/AudioPlayManager.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "contacts/Dg_InnerSignal.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatmgr/MsgChatManager.h"
#include "im/history/HistoryWindowHost.h"
#include "im/sync/ZulInterfaceLayer.h"
#include "im/sync/pushMsgManager.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"
#include "pages/ItemMenuWidget.h"
#include "sync/ImSyncMngr.h"
#include "sync/OrgGroupStore.h"
#include "task/selectors/TaskSearchRelay.h"
#include "tests/support/http/HttpTestServer.h"
#include "transfer/Downloader.h"
#include "web/WebAppModule.h"
#include "workplace/Workplace.h"

#include <QDir>
#include <QSettings>
#include <QTcpServer>
#include <QTest>

#include <functional>
#include <typeinfo>
#include <vector>

namespace {

struct ConnectionCount : QObject {
    static int of(const QObject* sender, const char* signal) {
        return (sender->*(&ConnectionCount::receivers))(signal);
    }
};

// One service or setting: whether the test's own is in place, and whether the workplace's is.
struct Step {
    const char* name;
    std::function<bool()> isTests;
    std::function<bool()> isWorkplaces;
};

} // namespace

class tst_WorkplaceSteps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachStepIsTheWorkplacesWhileItLivesAndThePreviousAfter();
    void secondWorkplaceWiresTheTaskPagesOnce();

private:
    HttpTestServer m_server;
};

void tst_WorkplaceSteps::initTestCase() {
    // A port taken and closed again: the engine finds nobody there.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    QVERIFY(m_server.start());
    const QString settings = QDir::temp().filePath(QStringLiteral("qv-workplace-steps.ini"));
    QSettings s(settings, QSettings::IniFormat);
    s.setValue(QStringLiteral("server/apiHost"), m_server.hostAndPort());
    s.setValue(QStringLiteral("server/msgApiHost"), m_server.hostAndPort());
    s.setValue(QStringLiteral("server/msgHost"), QStringLiteral("127.0.0.1"));
    s.setValue(QStringLiteral("server/msgPort"), port);
    s.sync();
    InstallSettings::setFilePath(settings);
    setUseHttpsScheme(false);
}

void tst_WorkplaceSteps::eachStepIsTheWorkplacesWhileItLivesAndThePreviousAfter() {
    // Every manager the root makes and the lower layers reach through instance().
    const auto step = [](const char* name, auto instance) {
        return Step{name, [instance] { return !instance(); }, [instance] { return instance() != nullptr; }};
    };
    const std::vector<Step> steps{
        step("downloader", &Downloader::instance),
        step("organisation groups", &OrgGroupStore::instance),
        step("audio player", &AudioPlayManager::instance),
        step("task search relay", &TaskSearchRelay::instance),
        step("web applications", &WebAppModule::instance),
        step("discussion group signals", &Dg_InnerSignal::instance),
        step("standalone windows", &AlonePageManager::instance),
        step("history windows", &HistoryWindowHost::instance),
        step("authorities", &AuthorityManager::instance),
        step("chat sync", &ImSyncMngr::instance),
        step("contacts hub", &Im_UserListManager::instance),
        step("item menus", &ItemMenuWidget::instance),
        step("chat windows", &MsgChatManager::instance),
        step("group answers", &ZulInterfaceLayer::instance),
        step("pushes", &pushMsgManager::instance),
    };
    for (const Step& step : steps)
        QVERIFY2(step.isTests(), step.name);
    {
        Workplace workplace;
        for (const Step& step : steps)
            QVERIFY2(step.isWorkplaces(), step.name);
    }
    for (const Step& step : steps)
        QVERIFY2(step.isTests(), step.name);
}

void tst_WorkplaceSteps::secondWorkplaceWiresTheTaskPagesOnce() {
    // The task pages answer the relay of the workplace alive, once each time.
    const auto searches = [] {
        TaskSearchRelay* relay = TaskSearchRelay::instance();
        return relay ? ConnectionCount::of(relay, SIGNAL(sigOpenFullTaskSearch(QString))) : -1;
    };
    QCOMPARE(searches(), -1);
    {
        Workplace first;
        QCOMPARE(searches(), 1);
    }
    QCOMPARE(searches(), -1);
    Workplace second;
    QCOMPARE(searches(), 1);
}

QTEST_MAIN(tst_WorkplaceSteps)
#include "tst_WorkplaceSteps.moc"
