#include "mainwindow/MainMenu.h"

#include "app/CommonUtils.h"
#include "app/CustomerService.h"
#include "app/Qv_PublicSignal.h"
#include "pages/AuthorityManager.h"

#include <QAction>
#include <QMenu>

MainMenu::MainMenu(QWidget* parent) : QWidget(parent) {
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/mainmenu.qss")));
    m_menu = new QMenu(this);
    const AuthorityManager* auth = AuthorityManager::instance();
    const auto has = [auth](int code) { return auth && auth->hasAuthorityType(code); };
    const bool admin = has(100001) || has(100009) || has(100003);
    if (admin) {
        QMenu* more = m_menu->addMenu(QStringLiteral("更多设置"));
        addEntry(more, "离职管理", SeparationMgr);
        if (has(100009))
            addEntry(more, "编辑考核模板", KpiTemplate);
        if (has(100003))
            addEntry(more, "修改文化寄语", PresidentWishes);
    } else {
        addEntry(m_menu, "离职管理", SeparationMgr);
    }
    addEntry(m_menu, "在线升级", OnlineUpgrade);
    QMenu* help = m_menu->addMenu(QStringLiteral("用户帮助"));
    addEntry(help, "产品博客", ProductBlog);
    addEntry(help, "在线客服", CustomerService);
    addEntry(help, "意见反馈", Advice);
    addEntry(m_menu, "关于阔文", About);
    addEntry(m_menu, "切换账号", ChangeUser);
    connect(m_menu, &QMenu::triggered, this, &MainMenu::slotTriggered);
}

QAction* MainMenu::addEntry(QMenu* menu, const char* text, int code) {
    QAction* action = menu->addAction(tr(text));
    action->setData(code);
    return action;
}

void MainMenu::slotTriggered(QAction* action) {
    if (!action)
        return;
    const int code = action->data().toInt();
    switch (code) {
    case ChangeUser:
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigChangeUserLogin();
        break;
    case CustomerService:
        ::CustomerService::openCustomerServiceChat();
        break;
    case OnlineUpgrade:
    case SeparationMgr:
    case KpiTemplate:
    case PresidentWishes:
    case ProductBlog:
    case Advice:
    case About:
        emit entryChosen(code);
        break;
    default:
        break;
    }
}
