#pragma once
// Services of other subsystems that the frame widgets call but do not own. The subsystem that
// provides a service installs its function at start-up; while a hook is empty the widget skips
// the step, as it would with a manager that has not been made yet.

#include "app/CommonTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QWidget;
class QWebView;

struct FrameHooks {
    // User menu: the standalone windows' manager.
    std::function<void()> showProinfoPage;
    std::function<void()> showSetHeadImgWidget;
    // Main-window frame: the drop-down menu holder's menu, made once with the frame as parent.
    std::function<QMenu*(QWidget* parent)> makeMainMenu;
    std::function<void()> openCustomerServiceChat;
    // Title strip: the search box, the head area and the dash-board page.
    std::function<QWidget*(QWidget* parent)> makeSearchBox;
    std::function<QWidget*(QWidget* parent)> makeHead;
    std::function<void(QWidget* head, const QString&, const QString&, const QString&)> refreshHead;
    std::function<void()> openDashBoard;
    // The web view of WebViewDialog (the work view of the web pages); empty: a plain view.
    std::function<QWebView*()> makeWorkWebView;
    // Application event manager: answers 2 when the user keeps the conversation; empty hook = no
    // chat manager.
    std::function<int(const QString& id, UserChatWidgetType type)> closeChatItem;
    std::function<bool(const QString& id, UserChatWidgetType type)> deleteChatContact;
    std::function<void(const QString& id, UserChatWidgetType type)> removeLatelyNode;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static FrameHooks& instance();
};
