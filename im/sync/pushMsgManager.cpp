#include "im/sync/pushMsgManager.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <memory>

#include "app/ChatTextHelpers.h"
#include "app/CommonTypes.h"
#include "app/DirectoryLookup.h"
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/OrgPushParam.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/sync/NoticePopup.h"
#include "im/sync/PushNotice.h"
#include "im/sync/PushOps.h"
#include "mail/storage/DbInBoxContact.h"
#include "storage/UserStoreSource.h"
#include "task/store/DBTask.h"
#include "zul/ZulCommands.h"
#include "zul/ZulMessage.h"
#include "zul/ZulMsgManager.h"
#include "zul/ZulRecord.h"

namespace {

pushMsgManager* g_pushMsgManager = nullptr;

QString text(const ZulRecord& r, const char* key) { return r.value(QString::fromLatin1(key)).toString(); }

// A burst of pushes (thousands after a bulk change) asks for one task synchronisation per push;
// they are gathered over this long.
constexpr int kTaskSyncGateMs = 500;

// The at sign and the service's own mail domain: mail from there names a colleague.
QString ownMailSuffix() {
    return QLatin1Char('@') +
           InstallSettings::text(QStringLiteral("server/mailDomain"), QStringLiteral("quorvane.com"));
}

} // namespace

pushMsgManager::pushMsgManager(UserStoreSource& stores, QObject* parent, ZulMsgManager* engine, PushOps* ops,
                               DirectoryLookup* directory)
    : QObject(parent), m_engine(engine ? engine : ZulMsgManager::instance()), m_stores(stores), m_ops(ops),
      m_directory(directory) {
    if (m_engine) {
        connect(m_engine.data(), &ZulMsgManager::sigNewPushNotify, this, &pushMsgManager::slotNewPushNotify);
        // Pushes the engine queued before this manager was made (the program makes it at
        // sign-in, when the engine has been running for the login window) are taken too. One
        // counted twice, queued as this connected, finds the queue empty.
        m_pendingCount = m_engine->pushQueueSize();
    }
    if (m_ops)
        m_ops->whenContactsLoaded(this, [this] { on_Start(); });
    else
        // No contacts hub to wait for: start once the caller's start-up step is done.
        QMetaObject::invokeMethod(this, &pushMsgManager::on_Start, Qt::QueuedConnection);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigOpenTaskOrPostDetail, this, &pushMsgManager::onNoticeWidget);
    m_taskSyncGate.setSingleShot(true);
    m_taskSyncGate.setInterval(kTaskSyncGateMs);
    connect(&m_taskSyncGate, &QTimer::timeout, this, &pushMsgManager::taskSyncGateOpened);
    g_pushMsgManager = this;
}

pushMsgManager::~pushMsgManager() {
    if (m_engine && m_started)
        m_engine->setPushConsumerAttached(false);
    // Deleting a notice takes it out of m_notices: iterate over a copy.
    const QSet<NoticePopup*> notices = m_notices;
    m_notices.clear();
    qDeleteAll(notices);
    if (g_pushMsgManager == this)
        g_pushMsgManager = nullptr;
}

pushMsgManager* pushMsgManager::instance() { return g_pushMsgManager; }

bool pushMsgManager::findUser(const QString& userId, DirectoryItem* out) const {
    return m_ops && !userId.isEmpty() && m_ops->findUser(userId, out);
}

void pushMsgManager::slotNewPushNotify() {
    if (!m_started) {
        ++m_pendingCount;
        return;
    }
    ZulMsgManager* engine = m_engine;
    if (!engine)
        return;
    const std::unique_ptr<ZulMessage> item(engine->takePushNotify());
    if (!item)
        return;
    handlePush(quint32(item->command), item->record());
}

void pushMsgManager::on_Start() {
    if (!m_started && m_engine)
        m_engine->setPushConsumerAttached(true);
    m_started = true;
    while (m_pendingCount > 0) {
        --m_pendingCount;
        slotNewPushNotify();
    }
}

void pushMsgManager::handlePush(quint32 command, const ZulRecord& r) {
    switch (command) {
    case ZulCmd::ETaskPushNotify:
        handleTaskPush(r);
        break;
    case ZulCmd::ECommentPushNotify:
        handleCommentPush(r);
        break;
    case ZulCmd::EUserPushNotify:
        handleUserPush(r);
        break;
    case ZulCmd::ETaskSimpReadPushNotify:
        handleTaskSimpReadPush(r);
        break;
    case ZulCmd::ETaskSortReadPushNorify:
        handleTaskSortReadPush(r);
        break;
    case ZulCmd::EReportPushNotify:
        handleReportPush(r);
        break;
    case ZulCmd::EHopeWordPushNotify:
        handleHopeWordPush(r);
        break;
    case ZulCmd::EPostPushNotify:
        handlePostPush(r);
        break;
    case ZulCmd::EGroupPushNotify:
        handleGroupPush(r);
        break;
    case ZulCmd::EGroupRelPushNotify:
        handleGroupRelPush(r);
        break;
    case ZulCmd::EDeptPushNotify:
        handleDeptPush(r);
        break;
    case ZulCmd::EDeptUserRelPushNotify:
        handleDeptUserRelPush(r);
        break;
    case ZulCmd::EBatchImportPushNotify:
        handleBatchImportPush(r);
        break;
    case ZulCmd::ECompanyPushNotify:
        handleCompanyPush(r);
        break;
    case ZulCmd::ESpecialPushNotify:
        handleSpecialPush(r);
        break;
    case ZulCmd::ERecverReadPushNotify:
        handleRecverReadPush(r);
        break;
    case ZulCmd::EPraisePushNotify:
        handlePraisePush(r);
        break;
    case ZulCmd::EMailPushNotify:
        handleMailPush(r);
        break;
    case ZulCmd::ESessionSettingNotify:
        handleSessionSettingPush(r);
        break;
    default: // PostNoAtPushNotify and anything else: nothing to do
        break;
    }
}

// ---- notices ----

void pushMsgManager::askTaskSync(bool withComment, bool withUnread) {
    if (!m_taskSyncGate.isActive()) {
        if (m_ops)
            m_ops->startTaskSync(withComment, withUnread);
        m_taskSyncGate.start();
        return;
    }
    m_taskSyncPending = true;
    m_taskSyncComment = m_taskSyncComment || withComment;
    m_taskSyncUnread = m_taskSyncUnread || withUnread;
}

void pushMsgManager::taskSyncGateOpened() {
    if (!m_taskSyncPending)
        return;
    const bool comment = m_taskSyncComment;
    const bool unread = m_taskSyncUnread;
    m_taskSyncPending = m_taskSyncComment = m_taskSyncUnread = false;
    askTaskSync(comment, unread);
}

// One pop-up at a time: while it is open, a new notice replaces its text and the title counts
// the notices it has announced. Thousands of pushes open one window, not thousands.
void pushMsgManager::showNotice(const PushNotice& notice, bool withTimer) {
    const int disappearMs = withTimer ? getDisappearSecs() * 1000 : 0;
    if (!m_ops)
        return;
    if (m_reusedNotice) {
        ++m_reusedCount;
        PushNotice counted = notice;
        counted.title = QStringLiteral("%1（共%2条通知）").arg(notice.title).arg(m_reusedCount);
        m_ops->updateNotice(m_reusedNotice.data(), counted, disappearMs);
        return;
    }
    NoticePopup* w = m_ops->showNotice(notice, disappearMs);
    if (!w)
        return;
    m_reusedNotice = w;
    m_reusedCount = 1;
    m_notices.insert(w);
    connect(w, &QObject::destroyed, this, [this, w] { m_notices.remove(w); });
    connect(w, &NoticePopup::releaseSelf, this, &pushMsgManager::closeMessageNotice);
    connect(w, &NoticePopup::sig_mnWidgetClick, this, &pushMsgManager::onNoticeWidget);
}

void pushMsgManager::closeMessageNotice() {
    auto* s = qobject_cast<NoticePopup*>(sender());
    if (s && m_notices.contains(s)) {
        if (s == m_reusedNotice)
            m_reusedNotice.clear(); // the next notice opens a new pop-up
        s->deleteLater();
    }
}

void pushMsgManager::onNoticeWidget(QString id, int) {
    const QChar lf = QLatin1Char('\n');
    const int kindEnd = id.indexOf(lf);
    const QString kind = id.left(kindEnd);
    const QString rest = id.mid(kindEnd + 1);
    const int idEnd = rest.indexOf(lf);
    const QString noticeId = rest.left(idEnd);
    const QString title = rest.mid(idEnd + 1);
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (kind == QLatin1String("TASK")) {
        if (hub)
            emit hub->link_to(title, noticeId, QStringLiteral("detail"));
    } else if (kind == QLatin1String("POST")) {
        if (hub)
            emit hub->link_to(title, noticeId, QStringLiteral("culturalwall_detail"));
        auto* s = qobject_cast<NoticePopup*>(sender());
        if (s && m_notices.contains(s)) {
            // The post notice has no timer of its own: it goes 3 seconds after the click.
            s->hide();
            s->startDisappearTimer(3000);
        }
    } else if (kind == QLatin1String("MAIL")) {
        if (hub)
            emit hub->sigSetOperPanelItemSelected(CheckType(9));
        if (m_ops)
            m_ops->openMailDetail(noticeId, title);
    }
}

// ---- handlers ----

void pushMsgManager::handleTaskPush(const ZulRecord& r) {
    askTaskSync(false, false);
    if (text(r, "operator_id") == getUserId() || !getTaskUpdateNotice())
        return;
    if (text(r, "operation") == QLatin1String("change_progress_percent") &&
        r.value(QStringLiteral("task_prg_percent")).toUInt() != 100) {
        DBTask* store = m_stores.taskDb();
        if (!store || !store->isNeedToDisplayNotice(text(r, "task_uuid")))
            return;
    }
    DirectoryItem p;
    const bool known = findUser(text(r, "operator_id"), &p);
    PushNotice n;
    n.title = known ? p.name : QStringLiteral("阔文小助手");
    n.photo = known ? p.headImage : QStringLiteral(":/public/unknownPerson.png");
    n.firstLine = text(r, "descrip");
    n.secondLine = QStringLiteral("[%1]%2").arg(text(r, "task_show_id"), text(r, "task_name"));
    n.id = QStringLiteral("TASK\n%1\n%2").arg(text(r, "task_uuid"), text(r, "task_name"));
    showNotice(n, true);
}

void pushMsgManager::handleCommentPush(const ZulRecord& r) {
    bool allowed = true;
    if (text(r, "res_type") == QLatin1String("TASK")) {
        askTaskSync(true, false);
        DBTask* store = m_stores.taskDb();
        TaskDetailInfo task;
        if (store && store->getTaskDetailByTaskId(text(r, "res_uuid"), task))
            allowed = task.creatorId == getUserId() || task.managerId == getUserId();
    }
    if (text(r, "operator_id") == getUserId() || !getTaskUpdateNotice() || !allowed)
        return;
    DirectoryItem p;
    findUser(text(r, "operator_id"), &p);
    PushNotice n;
    n.title = p.name;
    n.photo = p.headImage;
    n.firstLine = text(r, "descrip");
    n.secondLine = QStringLiteral("主题：%1").arg(text(r, "res_name"));
    n.id = QStringLiteral("%1\n%2\n%3").arg(text(r, "res_type"), text(r, "res_uuid"), text(r, "res_name"));
    showNotice(n, true);
}

void pushMsgManager::handlePraisePush(const ZulRecord& r) {
    const QString resType = text(r, "res_type");
    if (resType == QLatin1String("TASK"))
        askTaskSync(false, false);
    else if (resType == QLatin1String("COMMENT"))
        askTaskSync(true, false);
    const QString me = getUserId();
    if (text(r, "operator_id") == me || !r.value(QStringLiteral("liked")).toBool() ||
        text(r, "res_owner_id") != me || !getTaskUpdateNotice())
        return;
    DirectoryItem p;
    PushNotice n;
    if (findUser(text(r, "operator_id"), &p)) {
        n.title = p.name;
        n.photo = p.headImage;
        n.firstLine = p.name + QLatin1Char(':') + text(r, "descrip");
    } else {
        n.title = text(r, "operator_name");
        n.firstLine = text(r, "descrip");
    }
    const QString target = text(r, "target_name");
    n.secondLine = QStringLiteral("主题：") + htmlToPlainSummary(target);
    n.id = QStringLiteral("%1\n%2\n%3").arg(text(r, "target_type"), text(r, "target_id"), target);
    showNotice(n, true);
}

void pushMsgManager::handleMailPush(const ZulRecord& r) {
    if (text(r, "operation") != QLatin1String("create"))
        return;
    const QString from = text(r, "from");
    if (from == getUserEmail())
        return;
    if (m_ops)
        m_ops->syncInBox();
    QString subject = text(r, "summary");
    if (subject.isEmpty())
        subject = QStringLiteral("（无主题）");
    QString sender = from;
    const QString nickName = DbInBoxContact::signedInNickName(m_stores, from);
    QString colleague;
    if (!nickName.isEmpty())
        sender = nickName;
    else if (from.endsWith(ownMailSuffix()) && m_directory &&
             m_directory->findUserByMail(from, nullptr, &colleague))
        sender = colleague;
    PushNotice n;
    n.title = QStringLiteral("新邮件");
    n.photo = QStringLiteral(":/public/mail.png");
    n.firstLine = QStringLiteral("发件人：") + sender;
    n.secondLine = QStringLiteral("主题：") + subject;
    n.id = QStringLiteral("MAIL\n%1\n%2").arg(text(r, "mail_id"), subject);
    showNotice(n, true);
}

void pushMsgManager::handlePostPush(const ZulRecord& r) {
    DirectoryItem p;
    findUser(text(r, "operator_id"), &p);
    PushNotice n;
    n.title = p.name;
    n.photo = p.headImage;
    n.firstLine = QStringLiteral("新发布一个同事圈");
    n.secondLine = QStringLiteral("%1").arg(text(r, "post_name"));
    n.id = QStringLiteral("POST\n%1\n%2").arg(text(r, "post_uuid"), text(r, "post_name"));
    showNotice(n, false);
}

void pushMsgManager::raiseOrgPush(int kind, const QStringList& texts, const QStringList& userIds) {
    OrgPushParam p;
    p.companyId = texts.value(0);
    p.sourceId = texts.value(1);
    p.targetId = texts.value(2);
    p.sourceType = texts.value(3);
    p.targetType = texts.value(4);
    p.userId = texts.value(5);
    p.userIds = userIds;
    p.operation = kind;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigPushOrgTOperate(p);
}

void pushMsgManager::handleUserPush(const ZulRecord& r) {
    const QString op = text(r, "operation");
    const QString user = text(r, "user_uuid");
    const QStringList sixth{QString(), QString(), QString(), QString(), QString(), user};
    if (op == QLatin1String("UPDATE")) {
        if (r.value(QStringLiteral("user_status")).toInt() == 1 && user == getUserId()) {
            emit sigNotifyEPersonStatus();
            return;
        }
        raiseOrgPush(1, sixth);
    } else if (op == QLatin1String("UPDATE_MANAGER")) {
        raiseOrgPush(3, sixth);
    } else if (op == QLatin1String("UPDATE_DEPT")) {
        raiseOrgPush(2, sixth);
    } else if (op == QLatin1String("ADD")) {
        raiseOrgPush(0, sixth);
    }
}

void pushMsgManager::handleDeptPush(const ZulRecord& r) {
    const QString op = text(r, "operation");
    const QStringList third{QString(), QString(), text(r, "dept_uuid")};
    if (op == QLatin1String("UPDATE"))
        raiseOrgPush(6, third);
    else if (op == QLatin1String("ADD"))
        raiseOrgPush(4, third);
    else if (op == QLatin1String("DEL"))
        raiseOrgPush(5, third);
}

void pushMsgManager::handleDeptUserRelPush(const ZulRecord& r) {
    raiseOrgPush(7,
                 {text(r, "comp_id"), text(r, "source_uuid"), text(r, "dest_uuid"), text(r, "source_type"),
                  text(r, "dest_type")},
                 r.value(QStringLiteral("user_ids")).toStringList());
}

void pushMsgManager::handleBatchImportPush(const ZulRecord& r) { raiseOrgPush(8, {text(r, "comp_id")}); }

void pushMsgManager::handleGroupPush(const ZulRecord& r) {
    const QString op = text(r, "operation");
    if (op != QLatin1String("UPDATE") && op != QLatin1String("ADD") && op != QLatin1String("DEL"))
        return;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigGroupChangeToUserListMgr(text(r, "group_uuid"));
}

void pushMsgManager::handleGroupRelPush(const ZulRecord& r) {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigGroupChangeToUserListMgr(text(r, "group_uuid"));
}

void pushMsgManager::handleCompanyPush(const ZulRecord& r) {
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (hub && text(r, "operation") == QLatin1String("UPDATE"))
        emit hub->sigUpdateCompanyInfo();
}

void pushMsgManager::handleTaskSimpReadPush(const ZulRecord& r) {
    if (text(r, "plat") == apiPlatform())
        return;
    const QStringList ids = r.value(QStringLiteral("task_ids")).toStringList();
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (hub && !ids.isEmpty())
        emit hub->sigTaskReadedPush(ids);
}

void pushMsgManager::handleTaskSortReadPush(const ZulRecord& r) {
    if (text(r, "plat") == apiPlatform())
        return;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigTaskListReadedPush(text(r, "sort_type"));
}

void pushMsgManager::handleReportPush(const ZulRecord& r) {
    emit sigAdditionalReportContent(text(r, "report_name"), text(r, "report_uuid"), tr("report_detail"));
}

void pushMsgManager::handleHopeWordPush(const ZulRecord& r) {
    emitHopewords(text(r, "hope_content"), text(r, "hope_speaker_name"), text(r, "hope_speaker_job"));
}

void pushMsgManager::emitHopewords(const QString& content, const QString& speaker, const QString& job) {
    const QString dash = QStringLiteral("\u2014\u2014");
    const bool hasSpeaker = !speaker.trimmed().isEmpty();
    const bool hasJob = !job.trimmed().isEmpty();
    QString line = content;
    if (hasSpeaker && hasJob)
        line += dash + speaker + QStringLiteral("\uFF0C") + job;
    else if (hasSpeaker)
        line += dash + speaker;
    else if (hasJob)
        line += dash + job;
    emit sigUpdateHopewords(line);
}

void pushMsgManager::handleSpecialPush(const ZulRecord& r) {
    if (text(r, "group") != QLatin1String("reminder"))
        return;
    const QString source =
        QJsonDocument::fromJson(text(r, "data").toUtf8()).object().value(QStringLiteral("source")).toString();
    static const QHash<QString, int> kinds{{QStringLiteral("hr"), 1},      {QStringLiteral("finance"), 2},
                                           {QStringLiteral("project"), 3}, {QStringLiteral("kpi"), 4},
                                           {QStringLiteral("contact"), 5}, {QStringLiteral("customer"), 5},
                                           {QStringLiteral("bbs"), 6}};
    const int kind = kinds.value(source, 0);
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (hub && kind != 0)
        emit hub->sigAppIsUpdated(EAppType(kind));
}

void pushMsgManager::handleRecverReadPush(const ZulRecord& r) {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigRefreshMsgUnreadNum(UserChatWidgetType(r.value(QStringLiteral("session_type")).toInt()),
                                         text(r, "contact_id"));
}

void pushMsgManager::handleSessionSettingPush(const ZulRecord& r) {
    const QString contactId = text(r, "contact_id");
    const int type = r.value(QStringLiteral("session_type")).toInt();
    // A conversation kind the client does not keep settings for has nothing to apply.
    const bool known = type == USER_CHAT_WIDGET || type == GROUP_CHAT_WIDGET || type == DEPT_CHAT_WIDGET ||
                       type == APP_CHAT_WIDGET;
    if (contactId.isEmpty() || !known) {
        qvLog(LogName::Info)
            ->print(3, "[push] session setting push without a known conversation: type %d", type);
        return;
    }
    emit sigSessionSettingPushed(contactId, type);
}
