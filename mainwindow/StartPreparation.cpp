#include "mainwindow/StartPreparation.h"

#include "api/ApiUrls.h"
#include "app/CommonTypes.h"
#include "app/CommonUtils.h"
#include "app/ConfigXml.h"
#include "app/DepartedUser.h"
#include "app/ImRecords.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "mainwindow/StartRules.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"

#include <QApplication>
#include <QThread>

void StartPreparation::prepareProcess() {
    // Every server action moves itself to this thread.
    *mainThreadHolder() = QThread::currentThread();

    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);

    // Queued signals between the engine's threads and the windows carry these.
    qRegisterMetaType<UserChatWidgetType>("UserChatWidgetType");
    qRegisterMetaType<UserChatMsgType>("UserChatMsgType");
    qRegisterMetaType<QList<QString>>("QList<QString>");
    qRegisterMetaType<MsgOriginProperty>("MsgOriginProperty");
    qRegisterMetaType<SyncStatus>("SyncStatus");
    qRegisterMetaType<UserStatus>("UserStatus");
    qRegisterMetaType<TaskUpdateType>("TaskUpdateType");
    qRegisterMetaType<CheckType>("CheckType");
    qRegisterMetaType<SettingContactInfo>("SettingContactInfo");
    qRegisterMetaType<DBUserInfo>("DBUserInfo");
    registerHubMetaTypes();

    // The build number precedes the endpoint table and the engine: every request carries it,
    // and the engine sends it as its version at log-in.
    setApiBuild(StartRules::buildNumberText(readConfigXmlElement(QStringLiteral("buildId"))));
    initApiUrls();

    setDepartedAccountDelete([](const QString& userId) {
        DBUsers* db = DBManager::instance()->userDb();
        return db && db->deleteUser(userId);
    });
}
