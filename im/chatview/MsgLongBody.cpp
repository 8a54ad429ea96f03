#include "im/chatview/MsgLongBody.h"

#include "im/chatview/MsgHtmlBlocks.h"

#include <QJsonObject>

QString MsgLongBody::control(const QString& msgId) {
    // The id travels in an envelope: an id is text from the server, never script.
    const QString envelope = MsgHtmlBlocks::envelope(QJsonObject{{QStringLiteral("msgId"), msgId}});
    return QLatin1String("<span class=\"msg_showrest\" onclick=\"jsobject.showRestOfMessage('") + envelope +
           QLatin1String("');\" style=\"color:dodgerblue;cursor:pointer;\">") + QStringLiteral("……") +
           LongBody::showRestText() + QLatin1String("</span>");
}
