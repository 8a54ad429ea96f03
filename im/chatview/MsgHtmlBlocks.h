#pragma once
// The markup of every transcript block, built from a display record. The display content is
// written as the conversion made it (already cut to the allow-list); every other value from the
// record is escaped here. Main thread (reads the signed-in user's id).

#include <QDateTime>
#include <QString>

struct MsgInformation;

class MsgHtmlBlocks {
public:
    static QString ownBubble(const MsgInformation& msg, const QDateTime& previousTime);
    static QString peerBubble(const MsgInformation& msg, const QDateTime& previousTime);
    static QString ownPlain(const MsgInformation& msg, int timeMode);
    static QString peerPlain(const MsgInformation& msg, int timeMode);
    static QString sysTip(const MsgInformation& msg);
    // Empty for a type other than 100, 101 and 102.
    static QString sysNotice(const MsgInformation& msg);
    static QString centerNotice(const MsgInformation& msg);
    static QString tipLine(const QString& text);

    static QString buildMsgEnvelope(const MsgInformation& msg);
    static QString buildMsgDivOpen(const MsgInformation& msg);
    struct VoiceParts {
        QString icon;
        QString bar;
        QString prompt;
    };
    static VoiceParts buildVoiceHtml(const MsgInformation& msg);
    static QString buildPlainBody(const QString& lineOpening, const MsgInformation& msg, int timeMode);
    static QString buildUnreadMark(const MsgInformation& msg);

    // Base64 of the compact JSON, the form the page bridge decodes.
    static QString envelope(const class QJsonObject& object);
    // The head image as a page address: built-in defaults as qrc:, local files as file:///.
    static QString headAddress(const MsgInformation& msg);
    // "HH:mm:ss" for today, else "yyyy-MM-dd HH:mm:ss".
    static QString timeText(const QDateTime& time);
    // A font family the style attribute may carry; anything else is the default family.
    static QString safeFontFamily(const QString& family);

private:
    static QString bubble(const MsgInformation& msg, const QDateTime& previousTime, bool own);
};
