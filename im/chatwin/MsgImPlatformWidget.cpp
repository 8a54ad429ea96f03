/*
 * Builds a panel with four stacked pages, fills each with a list view borrowed from the
 * Im_UserListManager hub, and maps action bar types to pages and back. The page index is the
 * shared key: the order in which the constructor adds pages must match the numbers in actBarSwitch
 * and currentBarType. The current type is not stored but read from the stack. The destructor tells
 * the hub to release its views before the pages go.
 */
#include "im/chatwin/MsgImPlatformWidget.h"

#include "contacts/ChatLatelyListView.h"
#include "contacts/Im_ContactsListView.h"
#include "contacts/Im_GroupListView.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/Im_UserOrgTreeView.h"

#include <QFrame>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The stack owns the page and the page owns the returned layout. Each call appends, so the order
// of calls decides the page index.
QVBoxLayout* addPage(QStackedWidget* stack, const char* name, const char* layoutName) {
    auto* page = new QWidget(stack);
    page->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(page);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(page);
    return layout;
}
} // namespace

MsgImPlatformWidget::MsgImPlatformWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MsgImPlatformWidget"));
    resize(356, 563);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mipw_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(frame);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    column->addWidget(m_stack);
    QVBoxLayout* lately = addPage(m_stack, "latelypage", "lately_layout");
    QVBoxLayout* org = addPage(m_stack, "orgpage", "org_layout");
    QVBoxLayout* group = addPage(m_stack, "grouppage", "group_layout");
    QVBoxLayout* con = addPage(m_stack, "conpage", "con_layout");
    m_stack->setCurrentIndex(0);
    // Without a hub the four pages stay empty, but switching between them still works.
    if (Im_UserListManager* hub = Im_UserListManager::instance()) {
        lately->addWidget(hub->chatLatelyListView());
        org->addWidget(hub->orgTreeView());
        group->addWidget(hub->groupListView());
        con->addWidget(hub->contactsListView());
    }
}

// This body runs before the QWidget destructor deletes the child pages along with whatever widgets
// still sit in them, so the hub gets its call while its views still exist.
MsgImPlatformWidget::~MsgImPlatformWidget() {
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        hub->releaseListViews();
}

void MsgImPlatformWidget::actBarSwitch(ImChat_ActBarType type) {
    switch (type) {
    case ACTBAR_CONTACTS:
        m_stack->setCurrentIndex(3);
        break;
    case ACTBAR_GROUPS:
        m_stack->setCurrentIndex(2);
        break;
    case ACTBAR_LATELY:
        m_stack->setCurrentIndex(0);
        break;
    case ACTBAR_ORG:
        m_stack->setCurrentIndex(1);
        break;
    }
}

// The inverse of actBarSwitch: ACTBAR_GROUPS selects index 2, and index 2 reads back as
// ACTBAR_GROUPS. Index 0 falls to the default.
ImChat_ActBarType MsgImPlatformWidget::currentBarType() const {
    switch (m_stack->currentIndex()) {
    case 1:
        return ACTBAR_ORG;
    case 2:
        return ACTBAR_GROUPS;
    case 3:
        return ACTBAR_CONTACTS;
    default:
        return ACTBAR_LATELY;
    }
}
