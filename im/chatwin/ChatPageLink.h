#pragma once
// The chat window's handle on a conversation page of the page library: a child of the page
// widget that names the conversation, gives the page's faces by concern and relays the page's
// signals in the window's terms. The page implements its faces itself; the window never
// includes a page class past making it.

#include "im/chatwin/page/ChatPageInput.h"
#include "im/chatwin/page/ChatPagePeople.h"
#include "im/chatwin/page/ChatPageTranscript.h"

#include <QObject>
#include <QString>

class QWidget;

class ChatPageLink : public QObject {
    Q_OBJECT
public:
    // The faces belong to the page and live as long as it does.
    struct Faces {
        ChatPageTranscript& transcript;
        ChatPagePeople& people;
        ChatPageInput& input;
    };

    ChatPageLink(QWidget* page, int chatType, const QString& chatId, const Faces& faces);
    ~ChatPageLink() override;

    QWidget* page() const { return m_page; }
    // The link of a page widget, or null for a widget that is not a conversation page.
    static ChatPageLink* of(QWidget* page);

    int chatType() const { return m_chatType; }
    QString chatObjId() const { return m_chatId; }
    ChatPageTranscript* transcript() const { return &m_faces.transcript; }
    ChatPagePeople* people() const { return &m_faces.people; }
    ChatPageInput* input() const { return &m_faces.input; }

signals:
    void sigCloseBtnClick(int chatType, QString chatId);
    void sigUserItemClicked(QString uid);
    void sigEmoticonBtnClicked(bool checked);
    void sigShakeWidget();
    void sigChatBtmSendkeyChanged(int mode);

private:
    QWidget* m_page;
    const int m_chatType;
    const QString m_chatId;
    const Faces m_faces;
};
