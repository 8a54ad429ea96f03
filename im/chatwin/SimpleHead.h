#pragma once
// The own head image with a presence dot at the top of the chat window's action bar: a press on
// the head asks for the personal information, a press on the dot opens the presence menu.

#include "app/SessionValues.h"

#include <QWidget>

class QLabel;
class RoundImageWidget;
class UserStatusMenu;

class SimpleHead : public QWidget {
    Q_OBJECT
public:
    explicit SimpleHead(QWidget* parent = nullptr);
    ~SimpleHead() override;

    RoundImageWidget* head() const { return m_head; }
    QLabel* statusDot() const { return m_status; }

signals:
    void sigOwnHeadPressed();

public slots:
    void slotUserStatusChange(UserStatus stat);
    void slotUserInfoUpdate(QString uid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RoundImageWidget* m_head = nullptr;
    QLabel* m_status = nullptr;
    UserStatusMenu* m_statusMenu = nullptr;
};
