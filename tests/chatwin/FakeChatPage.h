/*
 * Turns the calls a chat window makes on a page into lines of text in a list that the test owns.
 * Pages given the same list write into it in call order, so a test can check the sequence across
 * several conversations. The two public fields set what the page answers, and those two queries
 * leave no line in the list. The relay methods work in the other direction and emit the page's
 * close signal to the window.
 */
#pragma once
// A conversation page stand-in: a plain widget whose link is its own transcript, people and
// input face and records every call the window makes, loaded or still loading as the test says.

#include <QStringList>
#include <QWidget>

#include "im/chatwin/ChatPageLink.h"

// The faces come first among the bases: they are whole before the link is given them.
class FakeChatPage : public ChatPageTranscript,
                     public ChatPagePeople,
                     public ChatPageInput,
                     public ChatPageLink {
public:
    // The link gets this one object three times, once for each face. `log` is kept as a bare
    // pointer and written to without a check, so it must be non-null and outlive the page.
    FakeChatPage(int type, const QString& id, QStringList* log)
        : ChatPageLink(new QWidget, type, id, {*this, *this, *this}), m_type(type), m_id(id), m_log(log) {}

    // Set to false to have the window treat the page as still loading.
    bool loaded = true;
    QPoint toolBar{0, 300};

    bool isContentLoaded() const override { return loaded; }
    void setFocusReset() override { note(QStringLiteral("focus")); }
    void queueRecord(const MsgInformation& m) override { note(QStringLiteral("queue ") + m.msgId); }
    void showChatRecord(const MsgInformation& m) override { note(QStringLiteral("record ") + m.msgId); }
    void showCenterNotice(const MsgInformation& m) override { note(QStringLiteral("center ") + m.msgId); }
    void showSendFailed(const MsgInformation& m) override { note(QStringLiteral("failed ") + m.msgId); }
    void showSendAck(const MsgInformation& m) override { note(QStringLiteral("ack ") + m.msgId); }
    void showSysTip(const MsgInformation& m) override { note(QStringLiteral("tip ") + m.msgId); }
    void showSysNotice(const MsgInformation& m) override { note(QStringLiteral("notice ") + m.msgId); }
    void refreshUnreadNum() override { note(QStringLiteral("unread")); }
    void changeUserStatus(int state, int device, QString uid) override {
        // The user comes first in the line although it is the last parameter: state 1 and device 2
        // of "li" give "status li 1 2".
        note(QStringLiteral("status %1 %2 %3").arg(uid).arg(state).arg(device));
    }
    void currentUserOffline() override { note(QStringLiteral("offline")); }
    void changeUserHeadImage(QString path, QString uid) override {
        note(QStringLiteral("head ") + uid + QLatin1Char(' ') + path);
    }
    void setHeadSignText(const QString& t) override { note(QStringLiteral("sign ") + t); }
    void setHeadChatName(const QString& n) override { note(QStringLiteral("name ") + n); }
    void updateMemberInfo(MsgChatUserInfo u) override { note(QStringLiteral("member ") + u.userId); }
    void updateGroupInfo(MsgGroupChatInfo g) override {
        // Only the name and the number of members are kept, so two updates that differ in who the
        // members are give the same line.
        note(QStringLiteral("group %1 %2").arg(g.name).arg(g.members.size()));
    }
    void pasteScreenshot() override { note(QStringLiteral("paste")); }
    void insertEmoticon(const QString& p) override { note(QStringLiteral("emoticon ") + p); }
    void setSendKeyMode(ESendShortcutKeyType mode) override {
        note(QStringLiteral("sendkey %1").arg(int(mode)));
    }
    void clearChatRecord() override { note(QStringLiteral("clear")); }
    void showSenderHead(const QString& path, const QString& uid) override {
        // Logged as "bubbles" to keep it apart from the "head" line of changeUserHeadImage, which
        // has the same two values.
        note(QStringLiteral("bubbles ") + uid + QLatin1Char(' ') + path);
    }
    QPoint toolBarPos() const override { return toolBar; }

    void relayClose() { emit sigCloseBtnClick(m_type, m_id); }
    // Takes any type and id, so a test can send a close for a conversation other than this page's
    // own.
    void relay(int type, const QString& id) { emit sigCloseBtnClick(type, id); }

private:
    // Puts the page's id in front: queueRecord of message "m7" on page "g1" appends "g1: queue
    // m7".
    void note(const QString& what) { m_log->append(m_id + QLatin1String(": ") + what); }

    int m_type;
    QString m_id;
    QStringList* m_log;
};
