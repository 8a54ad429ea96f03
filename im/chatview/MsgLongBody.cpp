#include "im/chatview/MsgLongBody.h"

#include "im/chatview/MsgHtmlBlocks.h"

#include <QJsonObject>

QString MsgLongBody::control(const QString& msgId) {
    // The id travels in an envelope: an id is text from the server, never script.
    const QString envelope = MsgHtmlBlocks::envelope(QJsonObject{{QStringLiteral("msgId"), msgId}});
    return QLatin1String("<span class=\"msg_showrest\" onclick=\"jsobject.showRestOfMessage('") + envelope +
           // An embedding of its own, left to right: a direction override the sender left open in
           // the body ends before the control and does not turn it round.
           QLatin1String(
               "');\" style=\"color:dodgerblue;cursor:pointer;unicode-bidi:embed;direction:ltr;\">") +
           QStringLiteral("……") + LongBody::showRestText() + QLatin1String("</span>");
}
