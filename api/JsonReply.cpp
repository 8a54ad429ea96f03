/*
 * Judges a task-API reply by its "result" code and picks the message to show. parseHeader fills a
 * result record and checkResult gives a plain yes or no; both read the code through resultCode and
 * hand failures to announce, which signals the two client-wide codes. No state is kept, so a reply
 * read twice is signalled twice.
 */
#include "api/JsonReply.h"

#include "api/JsonValues.h"
#include "app/Qv_PublicSignal.h"

namespace {
void announce(int code) {
    // The hub is missing only in tests and tools that never built a main window.
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (!hub)
        return;
    if (code == JsonReply::kTokenExpired)
        emit hub->sigTokenExpired();
    else if (code == JsonReply::kForceUpdate)
        emit hub->sigForceUpdate();
}
} // namespace

QString networkFailureText() { return QStringLiteral("哎呀，好像出错了！网络异常或者超时，请稍后重试。"); }

int JsonReply::resultCode(const QJsonObject& reply) {
    const QJsonValue v = reply.value(QStringLiteral("result"));
    if (!v.isDouble())
        return 1;
    // wholeNumber gives 0 for 0.5 or 1e10, which would pass as success; comparing it with the
    // number itself turns both into 1.
    const double d = v.toDouble();
    // A fractional or out-of-range code is no valid code either.
    if (d != double(JsonValue::wholeNumber(v)))
        return 1;
    return JsonValue::wholeNumber(v);
}

void JsonReply::parseHeader(const QJsonObject& reply, const QString& failText, ActRspHeader& header) const {
    header.errorNo = resultCode(reply);
    if (header.errorNo == 0) {
        header.error = 0;
    } else if (header.errorNo == kTokenExpired) {
        announce(kTokenExpired);
        header.error = 2;
    } else {
        announce(header.errorNo);
        // An empty reply has code 1 and ends here too: error 1 is not set by this method.
        header.error = 999;
    }
    const QJsonValue msg = reply.value(QStringLiteral("msg"));
    header.msg = msg.isString() ? msg.toString() : failText;
    const QJsonValue ex = reply.value(QStringLiteral("ex"));
    if (ex.isObject() && !ex.toObject().isEmpty())
        header.innerMsg = JsonValue::text(ex.toObject().value(QStringLiteral("msg")));
}

bool JsonReply::checkResult(const QJsonObject& reply, const QString& failText, QString& msg) const {
    // Set before the first return, so an empty reply still leaves with a text.
    msg = failText;
    if (reply.isEmpty())
        return false;
    const int code = resultCode(reply);
    announce(code);
    const QJsonValue m = reply.value(QStringLiteral("msg"));
    if (m.isString())
        msg = m.toString();
    return code == 0;
}
