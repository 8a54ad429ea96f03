/*
 * Takes requests that a page sends as JSON text, logs them with secret values masked and routes
 * them by name. notify() is the path through it: logText() makes the masked copy, apiCode() turns
 * the apiName into a number, and dispatch() passes that number and the params to dispatchLinks()
 * or dispatchTask(), or drops the request. The numbers are positions in the name list of
 * apiTable(), so that list and the switch in dispatch() must stay in step. HTTP agents and uploads
 * are kept in two containers, each under its own lock, which the destructor empties.
 */
#include "pages/WorkHtmlJS.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QUrlQuery>
#include <QVariantMap>

#include "app/FileLogger.h"
#include "app/UserPaths.h"
#include "pages/PageServices.h"
#include "transfer/ActWebviewUploadAgent.h"
#include "web/PageRequests.h"

namespace {

// Matches by substring and without regard to case, so "userToken" and "OLD_PWD" count as secret.
// The same four words stand in the pattern of maskText(); a word added to one belongs in the
// other.
bool isSecretKey(const QString& key) {
    const QString k = key.toLower();
    return k.contains(QLatin1String("password")) || k.contains(QLatin1String("passwd")) ||
           k.contains(QLatin1String("pwd")) || k.contains(QLatin1String("token"));
}

const QString kMask = QStringLiteral("***");

QJsonValue maskValue(const QJsonValue& v);

// A secret key loses its whole value, nested or not: {"pwd": {"a": 1}} becomes {"pwd": "***"}.
// Other values are searched further down.
QJsonObject maskObject(const QJsonObject& o) {
    QJsonObject out;
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key(), isSecretKey(it.key()) ? QJsonValue(kMask) : maskValue(it.value()));
    return out;
}

// Recurses together with maskObject(), hence the declaration ahead of both. Secrecy is judged by
// the key, so a plain string, number, boolean or null comes back as it is.
QJsonValue maskValue(const QJsonValue& v) {
    if (v.isObject())
        return maskObject(v.toObject());
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue& e : v.toArray())
            out.append(maskValue(e));
        return out;
    }
    return v;
}

// Free text that may hold "key": "value" or key=value pairs.
QString maskText(const QString& text) {
    // Group 1 is the key with its separator and is kept; group 2 is the value and is replaced.
    // "pwd=abc&x=1" becomes "pwd=***&x=1". A quoted value is taken with its quotes and escaped
    // characters, and its closing quote is optional so that text cut off in mid-value is still
    // masked to its end. An unquoted value stops at a separator, a blank, a quote or a closing
    // brace.
    static const QRegularExpression pair(QStringLiteral("((?:password|passwd|pwd|token)[\\w.-]*\"?\\s*[:=]"
                                                        "\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"?|[^&,;}\\s\"]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(pair, QStringLiteral("\\1") + kMask);
    return out;
}

// The "param" text of a page request: a form ("a=1&b=2") or a JSON object.
QString maskParamText(const QString& param) {
    // Tried as JSON first, because splitting an object at "&" could cut through a string value.
    // Anything but an object is treated as a form.
    const QJsonDocument doc = QJsonDocument::fromJson(param.toUtf8());
    if (doc.isObject())
        return QString::fromUtf8(QJsonDocument(maskObject(doc.object())).toJson(QJsonDocument::Compact));
    QStringList parts = param.split(QLatin1Char('&'));
    for (QString& part : parts) {
        // The first "=" ends the key, so a value that holds more of them is masked whole:
        // "pwd=a=b" becomes "pwd=***".
        const int eq = part.indexOf(QLatin1Char('='));
        // The key is decoded for the test alone, so that "p%77d" is recognised as "pwd"; the
        // output keeps the page's own spelling.
        const QString key = QUrl::fromPercentEncoding((eq < 0 ? part : part.left(eq)).toUtf8());
        if (eq >= 0 && isSecretKey(key))
            part = part.left(eq + 1) + kMask;
    }
    // The second pass finds pairs nested inside the value of a harmless key. Values already masked
    // come out of it unchanged.
    return maskText(parts.join(QLatin1Char('&')));
}

QJsonValue maskParams(const QJsonValue& params) {
    if (!params.isObject())
        return maskValue(params);
    QJsonObject p = maskObject(params.toObject());
    // maskObject() leaves this member alone, since "param" is no secret key, yet its text can hold
    // a whole form or JSON object of its own.
    const QJsonValue param = p.value(QStringLiteral("param"));
    if (param.isString())
        p.insert(QStringLiteral("param"), maskParamText(param.toString()));
    return p;
}
} // namespace

WorkHtmlJS::WorkHtmlJS(QObject* parent) : PageRequestDispatcher(parent) {}

WorkHtmlJS::~WorkHtmlJS() {
    {
        QMutexLocker lock(&m_agentLock);
        for (ActWebviewHttpAgent* agent : qAsConst(m_agents)) {
            // deleteLater() destroys the agent only when its event loop gets to it, after this
            // object is gone, so the callback is taken away first.
            agent->setCallback(nullptr, nullptr);
            agent->deleteLater();
        }
        m_agents.clear();
    }
    // Taken after the agents' lock has been released, so the destructor never holds both at once.
    QMutexLocker lock(&m_uploadLock);
    for (ActWebviewUploadAgent* agent : qAsConst(m_uploads)) {
        agent->cancel(); // a cancelled upload never calls back
        agent->deleteLater();
    }
    m_uploads.clear();
}

// Built once, on the first call. A name's code is its place in the list counted from 1: "link_to"
// is 1 and "view_project_detail" is 58. New names go at the end, because one put in the middle
// would shift the codes after it away from the case labels in dispatch().
const QMap<QString, int>& WorkHtmlJS::apiTable() {
    static const QMap<QString, int> table = [] {
        const char* const names[] = {"link_to",
                                     "modify_task_members",
                                     "get_attachment",
                                     "apply_modify_taskdate",
                                     "change_parent_task_window",
                                     "clonetask",
                                     "apply_modify_task",
                                     "LaunchGroupChat",
                                     "right_copyimage",
                                     "view_source_image",
                                     "click_hyperlinks",
                                     "addAttachFile",
                                     "create_whisper_chat_window",
                                     "getTaskOperate",
                                     "client_http_agent",
                                     "transfer_manager",
                                     "CreateChildTask",
                                     "scroll_load_task",
                                     "refresh_task_tree",
                                     "refresh_task_history",
                                     "get_task_tree",
                                     "scroll_load_comment",
                                     "set_task_read",
                                     "get_search_result",
                                     "refresh_page",
                                     "refresh_task_detail",
                                     "open_task",
                                     "view_report_detail",
                                     "view_post_detail",
                                     "close_post_detail",
                                     "view_modify_detail",
                                     "send_post",
                                     "editor_focus",
                                     "save_box_height",
                                     "link_to_preview",
                                     "login",
                                     "loginAfterReg",
                                     "close_win",
                                     "view_service_terms",
                                     "download_template",
                                     "member_account_list",
                                     "show_right_menu",
                                     "postItem_close",
                                     "post_refresh",
                                     "get_task_children",
                                     "open_post_detail",
                                     "saveCacheData",
                                     "getCacheData",
                                     "create_new_task",
                                     "set_task_all_read",
                                     "sort_task_list",
                                     "create_new_post",
                                     "empl_transfer_task",
                                     "editor_blur",
                                     "uploadBatchFile",
                                     "switch_tab",
                                     "download_file",
                                     "view_project_detail"};
        QMap<QString, int> t;
        int code = 1;
        for (const char* name : names)
            t.insert(QString::fromLatin1(name), code++);
        return t;
    }();
    return table;
}

// 0 is free to mean an unknown name because the codes start at 1. The comparison is
// case-sensitive.
int WorkHtmlJS::apiCode(const QString& apiName) { return apiTable().value(apiName, 0); }

// Returns a masked copy for the log and leaves the request itself untouched. A JSON object is
// written anew in compact form, so spacing and key order can differ from what the page sent.
QString WorkHtmlJS::logText(const QString& request) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(request.toUtf8(), &error);
    // Broken JSON and JSON that is no object have no keys to walk, so they are masked as free
    // text.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return maskText(request);
    QJsonObject o = maskObject(doc.object());
    // Replaces the params already masked by maskObject() with a version whose "param" text is
    // masked as well.
    if (doc.object().contains(QStringLiteral("params")))
        o.insert(QStringLiteral("params"), maskParams(doc.object().value(QStringLiteral("params"))));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Tells which synchronisation a page action calls for. On a "detail" or "list" page a successful
// "COMMENT" gives TaskAndCommentSync and "FINISH" gives TaskSync; a failed action, another page
// type or an unlisted action gives NoSync. Names must match in case.
WorkHtmlJS::SyncKind WorkHtmlJS::syncFor(bool success, const QString& pageType, const QString& action) {
    if (!success || (pageType != QLatin1String("detail") && pageType != QLatin1String("list")))
        return NoSync;
    static const QStringList comments{QStringLiteral("COMMENT"), QStringLiteral("PRAISE_COMMENT"),
                                      QStringLiteral("CANCEL_PRAISE_COMMENT")};
    static const QStringList tasks{QStringLiteral("CANCEL"),
                                   QStringLiteral("POST_PONE"),
                                   QStringLiteral("FINISH"),
                                   QStringLiteral("MARK_FINISH"),
                                   QStringLiteral("SET_ATTENTION"),
                                   QStringLiteral("CANCEL_ATTENTION"),
                                   QStringLiteral("AGREE"),
                                   QStringLiteral("REJECT"),
                                   QStringLiteral("RESTART"),
                                   QStringLiteral("AGREE_MODIFY"),
                                   QStringLiteral("DISAGREE_MODIFY"),
                                   QStringLiteral("CHANGE_PROGRESS_AGREE"),
                                   QStringLiteral("CHANGE_PROGRESS"),
                                   QStringLiteral("PRAISE_TASK"),
                                   QStringLiteral("CANCEL_PRAISE_TASK"),
                                   QStringLiteral("TASK_TO_PROJECT"),
                                   QStringLiteral("FINISH_MULTI_PARENT"),
                                   QStringLiteral("CLOSE_MULTI_PARENT"),
                                   QStringLiteral("FINISH_MULTI_CHILD"),
                                   QStringLiteral("CLOSE_MULTI_CHILD"),
                                   QStringLiteral("OPERATE_RECYCLE"),
                                   QStringLiteral("OPERATE_RECYCLE_BATCH")};
    if (comments.contains(action))
        return TaskAndCommentSync;
    if (tasks.contains(action))
        return TaskSync;
    return NoSync;
}

int WorkHtmlJS::postKind(const QString& type) {
    if (type == QLatin1String("DEF"))
        return 0;
    if (type == QLatin1String("NOTICE"))
        return 1;
    if (type == QLatin1String("VOTE"))
        return 2;
    if (type == QLatin1String("ACTIVITY"))
        return 3;
    // An unknown or empty type gets the same kind as "VOTE".
    return 2;
}

// The count is a snapshot: it can be out of date as soon as the lock is released.
int WorkHtmlJS::pendingHttpAgentCount() const {
    QMutexLocker lock(&m_agentLock);
    return m_agents.size();
}

int WorkHtmlJS::pendingUploadCount() const {
    QMutexLocker lock(&m_uploadLock);
    return m_uploads.size();
}

// False means that no known apiName was found. True does not promise that anything was done: text
// that fails to parse and the codes that dispatch() drops also return true.
bool WorkHtmlJS::notify(const QString& str) {
    qvLog(LogName::Info)->print(3, "%s", logText(str).toUtf8().constData());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(str.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return true;
    // A document that is an array yields an empty map here, hence an empty name, code 0 and the
    // answer false.
    const QVariantMap request = doc.object().toVariantMap();
    const int code = apiCode(request.value(QStringLiteral("apiName")).toString());
    if (code == 0)
        return false;
    // Params that are missing or no object arrive as an empty map.
    dispatch(code, request.value(QStringLiteral("params")).toMap());
    return true;
}

// Sorts the codes into three groups: four that are accepted and ignored, a listed group for
// dispatchLinks(), and the rest for dispatchTask().
void WorkHtmlJS::dispatch(int code, const QVariantMap& p) {
    switch (code) {
    case 23: // set_task_read
    case 33: // editor_focus
    case 52: // create_new_post
    case 54: // editor_blur
        return;
    case 1:
    case 3:
    case 9:
    case 10:
    case 11:
    case 13:
    case 28:
    case 29:
    case 30:
    case 32:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 46:
    case 47:
    case 48:
    case 57:
        dispatchLinks(code, p);
        return;
    // A name newly added to apiTable() ends up here until it gets a case label above, so
    // dispatchTask() receives its code by default.
    default:
        dispatchTask(code, p);
        return;
    }
}
