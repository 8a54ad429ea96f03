#pragma once
// The chat window's narrow left bar: the own head, four switches (recent chats, organisation,
// groups, contacts; exactly one pressed in) and a menu of further operations.

#include "im/chatwin/ChatWinTypes.h"

#include <QWidget>

class QAction;
class QMenu;
class QPushButton;
class SimpleHead;

class MsgActionBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit MsgActionBarWidget(QWidget* parent = nullptr);
    ~MsgActionBarWidget() override;

    void selectBar(ImChat_ActBarType type);

    QPushButton* latelyButton() const { return m_latelyPb; }
    QPushButton* orgButton() const { return m_orgPb; }
    QPushButton* groupButton() const { return m_groupPb; }
    QPushButton* contactButton() const { return m_contactPb; }
    QMenu* moreMenu() const { return m_moreMenu; }
    SimpleHead* simpleHead() const { return m_head; }

signals:
    void sigMsgActBarSwitch(ImChat_ActBarType type);

public slots:
    void slotActBarSwitch();
    void slotMoreactPbClicked();
    void slotTriggered(QAction* action);
    void slotGroupOperateFinished(bool isSucceed, QString grpId);

private:
    QPushButton* makeSwitch(const char* name);
    void createMoreMenu();

    QPushButton* m_latelyPb = nullptr;
    QPushButton* m_orgPb = nullptr;
    QPushButton* m_groupPb = nullptr;
    QPushButton* m_contactPb = nullptr;
    QPushButton* m_moreactPb = nullptr;
    QMenu* m_moreMenu = nullptr;
    SimpleHead* m_head = nullptr;
};
