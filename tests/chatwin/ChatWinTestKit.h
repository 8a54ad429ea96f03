#pragma once
// Shared pieces of the chat-window tests: a contacts hub over a small organisation, the signal
// hub, hooks that record what the widgets ask for, and an answerer for modal message boxes.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "app/Qv_PublicSignal.h"
#include "im/chatwin/ChatWinHooks.h"
#include "tests/contacts/HubFixture.h"

// Answers the next modal box with the button of `buttonText` (empty: closes the box), and
// keeps the texts it showed.
class BoxAnswerer {
public:
    explicit BoxAnswerer(const QString& buttonText = QString()) : m_button(buttonText) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    int answered() const { return m_answered; }
    const QStringList& texts() const { return m_texts; }
    void setButton(const QString& text) { m_button = text; }

private:
    void poll() {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        QString shown;
        for (QLabel* l : box->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                shown += l->text() + QLatin1Char('|');
        m_texts << shown;
        ++m_answered;
        if (!m_button.isEmpty())
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->text() == m_button && b->isVisible()) {
                    b->click();
                    return;
                }
        box->close();
    }

    QString m_button;
    QTimer m_timer;
    int m_answered = 0;
    QStringList m_texts;
};

// The signal hub, a loaded contacts hub over a small organisation, and empty chat-window hooks.
//   company c1 "公司": d1 "研发" (me, zhang, li, wang), d2 "运营" (zhao, wang)
class ChatWinWorld {
public:
    ChatWinWorld() {
        ChatWinHooks::instance() = ChatWinHooks();
        ChatWinHooks::instance().orgStore = [this] { return hub.store.get(); };
    }
    ~ChatWinWorld() { ChatWinHooks::instance() = ChatWinHooks(); }

    bool load() {
        using namespace OrgTestData;
        QList<PersonInfo> persons{person("me", QStringLiteral("我")), person("zhang", QStringLiteral("张伟")),
                                  person("li", QStringLiteral("李娜")),
                                  person("wang", QStringLiteral("王强")),
                                  person("zhao", QStringLiteral("赵敏"))};
        QList<DeptMemInfo> mems{mem("me", "d1"),   mem("zhang", "d1"), mem("li", "d1"),
                                mem("wang", "d1"), mem("zhao", "d2"),  mem("wang", "d2", false)};
        if (!hub.write(
                batch({dept("d1", "c1", QStringLiteral("研发")), dept("d2", "c1", QStringLiteral("运营"))},
                      persons, mems)))
            return false;
        hub.loaded();
        return hub.hub && hub.hub->isInitFinished();
    }

    Im_UserListManager* contacts() const { return hub.hub.get(); }

    std::unique_ptr<Qv_PublicSignal> signalHub = std::make_unique<Qv_PublicSignal>();
    HubFixture hub;
};
