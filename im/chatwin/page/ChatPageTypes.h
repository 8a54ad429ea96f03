#pragma once
// Values every conversation page shares: the input font and the send-key mode.

#include "app/MsgRecords.h"

#include <QMetaType>

// The input font of a page is the font record a message carries.
using MsgFontStyle = MsgFontInfo;

// 0: Enter sends, Ctrl+Enter breaks the line. 1: Ctrl+Enter sends, Enter breaks the line.
enum ESendShortcutKeyType : qint32 {
    SEND_KEY_ENTER = 0,
    SEND_KEY_CTRL_ENTER = 1,
};
Q_DECLARE_METATYPE(ESendShortcutKeyType)

// Texts of the tip bar that more than one page shows.
namespace ChatPageTips {
inline QString ownOffline() { return QStringLiteral("您现在离线,无法发送消息,请上线后再次尝试。"); }
} // namespace ChatPageTips
