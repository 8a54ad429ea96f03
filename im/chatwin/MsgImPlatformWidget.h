#pragma once
// The panel beside the action bar: one page per switch, each holding one of the contacts hub's
// list views (recent chats, organisation, groups, external contacts).

#include "im/chatwin/ChatWinTypes.h"

#include <QWidget>

class QStackedWidget;

class MsgImPlatformWidget : public QWidget {
    Q_OBJECT
public:
    explicit MsgImPlatformWidget(QWidget* parent = nullptr);
    ~MsgImPlatformWidget() override;

    ImChat_ActBarType currentBarType() const;
    QStackedWidget* stack() const { return m_stack; }

public slots:
    void actBarSwitch(ImChat_ActBarType type);

private:
    QStackedWidget* m_stack = nullptr;
};
