/*
 * Two popup widgets, each owning a menu whose actions carry a number as their data. A chosen
 * action reaches slotTriggered(), which turns that number into a call on the public signal hub or
 * into a signal. The texts are translated once, at construction.
 */
#include "ui/frame/UserMenus.h"

#include "app/Qv_PublicSignal.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

UserStatusMenu::UserStatusMenu(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::Popup);
    m_menu = new QMenu(this);
    struct Entry {
        const char* text;
        const char* icon;
    };
    static const Entry entries[4] = {{"在线", ":/public/Online12.png"},
                                     {"离开", ":/public/Leave12.png"},
                                     {"忙碌", ":/public/Busy12.png"},
                                     {"离线", ":/public/Offline12.png"}};
    for (int i = 0; i < 4; ++i) {
        QAction* a = m_menu->addAction(QIcon(QString::fromUtf8(entries[i].icon)),
                                       QCoreApplication::translate("UserStatusMenu", entries[i].text));
        // The stored number is the position in the table, and statusForEntry() depends on it:
        // reordering the entries means changing that switch as well.
        a->setData(i);
    }
    connect(m_menu, &QMenu::triggered, this, &UserStatusMenu::slotTriggered);
}

UserStatusMenu::~UserStatusMenu() { m_menu->deleteLater(); }

// Menu positions and status values differ: the third entry, 忙碌, has position 2 and gives status 3.
// Any position outside 0 to 3 gives -1, which slotTriggered() drops before the cast to UserStatus.
int UserStatusMenu::statusForEntry(int entry) {
    switch (entry) {
    case 0:
        return 1;
    case 1:
        return 4;
    case 2:
        return 3;
    case 3:
        return 0;
    default:
        return -1;
    }
}

void UserStatusMenu::slotTriggered(QAction* action) {
    if (!action)
        return;
    const int status = statusForEntry(action->data().toInt());
    if (status < 0)
        return;
    // A plain call, not a signal: the hub records, announces and sends the status itself.
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        hub->on_setUserStatus(static_cast<UserStatus>(status));
}

UserOperMenu::UserOperMenu(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::Popup);
    m_menu = new QMenu(this);
    struct Entry {
        const char* text;
        int data;
    };
    // Here the numbers are identifiers matched by the cases in slotTriggered(), not positions, so
    // the entries can be reordered freely as long as each keeps its number.
    static const Entry entries[3] = {{"个人设置", 5}, {"设置头像", 6}, {"切换账号", 4}};
    for (const Entry& e : entries)
        m_menu->addAction(QCoreApplication::translate("UserOperMenu", e.text))->setData(e.data);
    connect(m_menu, &QMenu::triggered, this, &UserOperMenu::slotTriggered);
}

UserOperMenu::~UserOperMenu() { m_menu->deleteLater(); }

void UserOperMenu::slotTriggered(QAction* action) {
    if (!action)
        return;
    // 5 and 6 leave as signals of this widget, for whoever holds the menu to connect; 4 is emitted
    // on the hub instead and is dropped when there is no hub.
    switch (action->data().toInt()) {
    case 5:
        emit sigShowProinfoPage();
        break;
    case 6:
        emit sigShowSetHeadImg();
        break;
    case 4:
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigChangeUserLogin();
        break;
    default:
        break;
    }
}
