#pragma once
// What the transcript's message menu hands to other subsystems: the colleague selector and the
// chat manager for forwarding, the new-task window and the free-SMS dialog. The subsystem that
// provides one installs it at start-up; while a hook is empty the step is logged and skipped.
// The boxes and the save dialog default to the real modal ones; tests install answers.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct ForwardChoice {
    int employeeType = 0; // 0 person, 1 chat group, 2 custom list, 3 department, 4 company, 5 mail
    QString id;
};

struct ChatMenuHooks {
    // Opens a selector of forward targets; `chosen` once confirmed, `released` when closed
    // without a choice. Either may be called at most once.
    std::function<void(std::function<void(const QList<ForwardChoice>&)> chosen,
                       std::function<void()> released)>
        openForwardSelector;
    std::function<void(const QString& msgId, int sourceKind, int targetKind, const QString& targetId)>
        forwardMsg;
    std::function<void(const QString& title, const QString& content, int source)> showCreateTaskFromText;
    std::function<void(const QString& receiverId, const QString& text)> showSendSms;

    std::function<void(const QString& title, const QString& text)> closeBox;
    std::function<void(const QString& title, const QString& text)> warningBox;
    // Empty when cancelled.
    std::function<QString(const QString& caption, const QString& suggested, const QString& filter)>
        saveFileName;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static ChatMenuHooks& instance();
    void restorePrompts();
};
