#pragma once
// What the chat window's end-to-end tests on the demo service read off a page: its messages of a
// sender and whether one is in view.

#include "im/chatview/MsgContentWebView.h"
#include "im/chatwin/page/MsgChatBaseControl.h"
#include "im/chatwin/page/MsgContentWidget.h"

#include <QWebElement>
#include <QWebFrame>

// Records of the transcript sent by `sender` whose wire body or drawn text contains `text`.
inline QList<MsgInformation> demoDrawn(MsgChatBaseControl* page, const QString& sender, const QString& text) {
    QList<MsgInformation> out;
    for (const MsgInformation& m : page->contentWidget()->records())
        if (m.senderId == sender && (m.body.contains(text) || m.displayHtml.contains(text)))
            out << m;
    return out;
}

// The transcript's block of message `msgId`; null when it is not drawn.
inline QWebElement demoBlock(MsgChatBaseControl* page, const QString& msgId) {
    return page->contentWidget()->webView()->page()->mainFrame()->findFirstElement(
        QStringLiteral("div[id=\"%1\"]").arg(msgId));
}

// Whether the block of message `msgId` is wholly within the part of the page in view.
inline bool demoInView(MsgChatBaseControl* page, const QString& msgId) {
    QWebElement block = demoBlock(page, msgId);
    return !block.isNull() && block
                                  .evaluateJavaScript(QStringLiteral(
                                      "var r = this.getBoundingClientRect(); "
                                      "r.height > 0 && r.top >= 0 && r.bottom <= window.innerHeight"))
                                  .toBool();
}
