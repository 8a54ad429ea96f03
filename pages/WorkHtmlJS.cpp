#include "pages/WorkHtmlJS.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QVariantMap>

#include "app/FileLogger.h"
#include "app/UserPaths.h"

namespace {
QString text(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toString(); }
} // namespace

WorkHtmlJS::WorkHtmlJS(QObject* parent)
    : QObject(parent)
{
}

WorkHtmlJS::~WorkHtmlJS()
{
    for (ActWebviewHttpAgent* agent : qAsConst(m_agents)) {
        agent->setCallback(nullptr, nullptr);
        agent->deleteLater();
    }
}

QString WorkHtmlJS::cacheFilePath() { return currentUserDir() + QStringLiteral("cacheData") + QStringLiteral(".ini"); }

ActWebviewHttpAgentReq WorkHtmlJS::agentRequest(const QVariantMap& p)
{
    ActWebviewHttpAgentReq req;
    req.url = text(p, "url");
    req.reqType = text(p, "type").toUpper();
    req.param = text(p, "param");
    req.action = text(p, "action");
    req.pageType = text(p, "page");
    req.taskId = text(p, "taskid");
    req.pId = text(p, "pid");
    req.httpHeader = p.value(QStringLiteral("httpHeader")).toMap();
    return req;
}

QList<AttachItemInfo> WorkHtmlJS::attachList(const QVariant& files)
{
    QList<AttachItemInfo> list;
    for (const QVariant& v : files.toList()) {
        const QVariantMap m = v.toMap();
        AttachItemInfo a;
        a.id = text(m, "id");
        a.name = text(m, "name");
        a.fileSize = m.value(QStringLiteral("fileSize")).toString().toLongLong();
        a.localPath = text(m, "localPath");
        a.path = text(m, "path");
        list.append(a);
    }
    return list;
}

QJsonObject WorkHtmlJS::agentReply(const ActWebviewHttpAgentRsp& rsp)
{
    if (rsp.isSucced)
        return QJsonDocument::fromJson(rsp.msg.toUtf8()).object();
    QJsonObject reply;
    reply.insert(QStringLiteral("result"), 1);
    reply.insert(QStringLiteral("msg"), rsp.msg);
    return reply;
}

void WorkHtmlJS::saveCacheData(const QVariantMap& data)
{
    QSettings ini(cacheFilePath(), QSettings::IniFormat);
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        ini.setValue(it.key(), it.value());
    ini.sync();
}

QJsonObject WorkHtmlJS::readCacheData(const QStringList& keys)
{
    QSettings ini(cacheFilePath(), QSettings::IniFormat);
    QJsonObject answer;
    for (const QString& key : keys)
        answer.insert(key, ini.value(key).toString());
    return answer;
}

bool WorkHtmlJS::notify(const QString& str)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(str.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return true;
    const QVariantMap request = doc.object().toVariantMap();
    const QString api = request.value(QStringLiteral("apiName")).toString();
    const QVariantMap p = request.value(QStringLiteral("params")).toMap();

    if (api == QLatin1String("show_right_menu")) {
        emit sigRightClickedInEditor(p.value(QStringLiteral("hashtml")).toInt() != 0,
                                     p.value(QStringLiteral("hasselected")).toInt() != 0, text(p, "editor"));
    } else if (api == QLatin1String("right_copyimage")) {
        emit sigRightClicked(text(p, "imagesrc"));
    } else if (api == QLatin1String("addAttachFile")) {
        const FileFilterE type = text(p, "type") == QLatin1String("image") ? FileFilterImages : FileFilterAll;
        QList<AttachItemInfo> files = attachList(p.value(QStringLiteral("files")));
        emit sigAddAttachFile(text(p, "taskid"), files, type, text(p, "number").toInt());
    } else if (api == QLatin1String("getCacheData")) {
        emit sigGetCacheData(p.value(QStringLiteral("data")).toStringList());
    } else if (api == QLatin1String("saveCacheData")) {
        saveCacheData(p.value(QStringLiteral("data")).toMap());
    } else if (api == QLatin1String("login")) {
        emit sigLogin(text(p, "id"));
    } else if (api == QLatin1String("loginAfterReg")) {
        emit sigLoginAfterReg(text(p, "id"), text(p, "password"));
    } else if (api == QLatin1String("download_template")) {
        emit sigDownloadTemplete(text(p, "href"));
    } else if (api == QLatin1String("member_account_list")) {
        emit sigDownloadAccountList(text(p, "href"));
    } else if (api == QLatin1String("close_win") || api == QLatin1String("close_post_detail")
               || api == QLatin1String("postItem_close")) {
        emit sigCloseWin();
    } else if (api == QLatin1String("client_http_agent")) {
        auto* agent = new ActWebviewHttpAgent(nullptr);
        agent->setCallback(&WorkHtmlJS::agentCallback, this);
        m_agents.append(agent);
        agent->startAsync(agentRequest(p));
    } else {
        return false;
    }
    return true;
}

void WorkHtmlJS::agentCallback(ActWebviewHttpAgentRsp* rsp, void* self)
{
    if (rsp && self)
        static_cast<WorkHtmlJS*>(self)->agentFinished(*rsp);
}

void WorkHtmlJS::agentFinished(const ActWebviewHttpAgentRsp& rsp)
{
    for (int i = 0; i < m_agents.size(); ++i) {
        if (m_agents.at(i)->agentId() == rsp.agentId) {
            m_agents.takeAt(i)->deleteLater();
            break;
        }
    }
    emit sigHttpAgentFinished(rsp);
}
