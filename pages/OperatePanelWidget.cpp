#include "pages/OperatePanelWidget.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStyleOption>
#include <QVBoxLayout>

#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserListManager.h"
#include "pages/AuthorityManager.h"
#include "pages/CollapseOperatePanelWidget.h"
#include "pages/FunctionDelegate.h"
#include "pages/FunctionTreeItem.h"
#include "pages/FunctionTreeModel.h"
#include "pages/FunctionTreeWidget.h"
#include "pages/IndexWidgetItem.h"
#include "pages/MainIM.h"
#include "pages/MainSplitLine.h"
#include "pages/OperatePanelSplitLines.h"
#include "pages/PanelOps.h"
#include "ui/frame/PopupPlacement.h"

namespace {
OperatePanelWidget* g_operatePanelWidgetInstance = nullptr;
const char kOrderKey[] = "OperatePanelItemOrder";
constexpr int kAdminAuthority = 100001;
const QString kRootName = QStringLiteral("root");

void setCollapsedVisible(CheckType type, bool visible) {
    if (CollapseOperatePanelWidget* c = CollapseOperatePanelWidget::instance())
        c->setItemVisible(type, visible);
}
} // namespace

OperatePanelWidget::OperatePanelWidget(PanelOps* ops, QWidget* parent) : QWidget(parent), m_ops(ops) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OperatePanelWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(200, 511);
    setMinimumSize(200, 0);
    setMouseTracking(true);

    auto* bottom = new QHBoxLayout(this);
    bottom->setObjectName(QStringLiteral("bottomLayout"));
    bottom->setSpacing(0);
    bottom->setContentsMargins(0, 0, 0, 0);
    m_styleFrame = new QFrame(this);
    m_styleFrame->setObjectName(QStringLiteral("or_style_frame"));
    m_styleFrame->setFocusPolicy(Qt::ClickFocus);
    m_styleFrame->setMouseTracking(true);
    m_styleFrame->setFrameShape(QFrame::NoFrame);
    m_styleFrame->setFrameShadow(QFrame::Raised);
    bottom->addWidget(m_styleFrame);
    auto* split = new MainSplitLine(this);
    split->setFixedWidth(1);
    bottom->insertWidget(1, split);

    auto* main = new QVBoxLayout(m_styleFrame);
    main->setObjectName(QStringLiteral("opw_mainLayout"));
    main->setSpacing(14);
    main->setContentsMargins(0, 0, 0, 0);
    auto* creat = new QHBoxLayout;
    creat->setObjectName(QStringLiteral("creatLayout"));
    // Clear of the title strip above it.
    creat->setContentsMargins(0, 10, 0, 0);
    m_createButton = new QPushButton(tr("新建任务"), m_styleFrame);
    m_createButton->setObjectName(QStringLiteral("createNewTaskPb"));
    m_createButton->setFixedSize(120, 30);
    creat->addWidget(m_createButton);
    main->addLayout(creat);
    auto* treeBox = new QVBoxLayout;
    treeBox->setContentsMargins(0, 0, 0, 0);
    treeBox->setSpacing(4);
    m_treeFrame = new QFrame(m_styleFrame);
    auto* treeLayout = new QHBoxLayout(m_treeFrame);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    treeBox->addWidget(m_treeFrame);
    auto* lines = new OperatePanelSplitLines(m_styleFrame);
    lines->setFixedHeight(5);
    treeBox->addWidget(lines);
    main->addLayout(treeBox);
    m_mainIM = new MainIM(this);
    m_mainIM->setCursor(Qt::ArrowCursor);
    main->addWidget(m_mainIM);
    connect(m_createButton, &QPushButton::clicked, this, &OperatePanelWidget::sigCreateNewTask);

    g_operatePanelWidgetInstance = this;
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/desktop.qss")));

    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(hub, &Qv_PublicSignal::sigSyncStatusChange, this, &OperatePanelWidget::slotSyncStatusChange);
        connect(hub, &Qv_PublicSignal::sigTaskUnreadNumUpdated, this,
                &OperatePanelWidget::slotFlushTaskUnreadFlag);
        connect(hub, &Qv_PublicSignal::sigSetNavigateItemUnReadFlagVisible, this,
                &OperatePanelWidget::slotSetNavigateItemUnReadFlagVisible);
        connect(hub, &Qv_PublicSignal::sigUpdateMainNavigationManage, this,
                &OperatePanelWidget::slotUpdateItemVisible);
        connect(hub, &Qv_PublicSignal::sigSetOperPanelItemSelected, this,
                &OperatePanelWidget::slotSetItemSelect);
    }
}

OperatePanelWidget::~OperatePanelWidget() {
    m_mainIM->deleteLater();
    if (m_ownRoot) {
        // A departed user's folder may be gone already: writing would create it again.
        const bool signedIn = !m_settingsUser.isEmpty() && getUserId() == m_settingsUser && m_settings &&
                              QFileInfo(m_settings->fileName()).absoluteDir().exists();
        if (signedIn)
            m_settings->setValue(QLatin1String(kOrderKey), orderText());
        delete m_ownRoot;
        delete m_subRoot;
        m_ownRoot = m_subRoot = nullptr;
        delete m_ownModel;
        delete m_subModel;
    }
    delete m_settings;
    if (g_operatePanelWidgetInstance == this)
        g_operatePanelWidgetInstance = nullptr;
}

OperatePanelWidget* OperatePanelWidget::instance() { return g_operatePanelWidgetInstance; }

QString OperatePanelWidget::itemText(CheckType type) {
    switch (type) {
    case CheckTask:
        return tr("任务");
    case CheckDocuCenter:
        return tr("文档中心");
    case CheckWorkAttendance:
        return tr("人事行政");
    case CheckSystemManage:
        return tr("系统管理");
    case CheckWorkSummary:
        return tr("工作总结");
    case CheckPostBar:
        return tr("同事圈");
    case CheckExaminationManage:
        return tr("考核管理");
    case CheckEmailBox:
        return tr("简邮 [Beta]");
    case CheckProject:
        return tr("项目");
    case CheckReimburse:
        return tr("财务审批");
    case CheckCRM:
        return tr("CRM [Beta]");
    case CheckContacts:
        return tr("联系人");
    default:
        return QString();
    }
}

int OperatePanelWidget::pageOf(CheckType type) {
    switch (type) {
    case CheckTask:
        return 0;
    case CheckDocuCenter:
        return 1;
    case CheckWorkAttendance:
        return 7;
    case CheckSystemManage:
        return 6;
    case CheckWorkSummary:
        return 2;
    case CheckPostBar:
        return 4;
    case CheckExaminationManage:
        return 3;
    case CheckEmailBox:
        return 5;
    case CheckProject:
        return 8;
    case CheckReimburse:
        return 9;
    case CheckCRM:
        return 10;
    default:
        return -1;
    }
}

QString OperatePanelWidget::orderText() const {
    QString text;
    if (m_ownRoot)
        for (FunctionTreeItem* c : m_ownRoot->childItems())
            text += QString::number(int(c->type())) + QLatin1Char(' ');
    return text;
}

void OperatePanelWidget::initFunctionTree() {
    delete m_settings;
    m_settings = new QSettings(userFilePath(1), QSettings::IniFormat);
    m_settingsUser = getUserId();
    m_mainIM->initUserList();
    initItems();

    m_ownView = new FunctionTreeWidget(m_ownRoot, this);
    m_ownModel = new FunctionTreeModel(m_ownRoot);
    m_subView = new FunctionTreeWidget(m_subRoot, this);
    m_subModel = new FunctionTreeModel(m_subRoot);
    m_ownView->setCursor(Qt::ArrowCursor);
    m_subView->setCursor(Qt::ArrowCursor);
    m_ownDelegate = new FunctionDelegate(m_ownView);
    m_subDelegate = new FunctionDelegate(m_subView);
    m_ownView->setItemDelegate(m_ownDelegate);
    m_subView->setItemDelegate(m_subDelegate);
    m_ownView->setModel(m_ownModel);
    m_subView->setModel(m_subModel);
    m_ownView->setIndentation(0);
    m_subView->setIndentation(0);

    FunctionTreeWidget::attachItemWidgets(m_ownView, m_ownRoot);
    FunctionTreeWidget::attachItemWidgets(m_subView, m_subRoot);
    FunctionTreeWidget::expandItems(m_ownRoot);
    FunctionTreeWidget::expandItems(m_subRoot);

    m_ownView->setActive(true);
    m_ownView->show();
    m_subView->setActive(false);
    m_subView->hide();

    setSubordinatesButtons(hasSubordinates());

    AuthorityManager* auth = AuthorityManager::instance();
    if (auth && auth->hasAuthorityType(kAdminAuthority)) {
        m_ownView->showItem(CheckSystemManage);
    } else {
        m_ownView->hideItem(CheckSystemManage);
        setCollapsedVisible(CheckSystemManage, false);
    }
    m_subView->selectItem(CheckTask);

    connect(m_ownView, &FunctionTreeWidget::sigShowSubordinatesList, this,
            &OperatePanelWidget::showSubordinateMenu);
    connect(m_subView, &FunctionTreeWidget::sigShowSubordinatesList, this,
            &OperatePanelWidget::showSubordinateMenu);
    if (auth) {
        connect(auth, &AuthorityManager::sigGetGrantUserFinish, this,
                &OperatePanelWidget::slotSetShowSubordinatesPushButton);
        connect(auth, &AuthorityManager::authGetFinish, this,
                &OperatePanelWidget::slotHaveAdministrationAuthority);
    }
    if (Im_UserListManager* hub = Im_UserListManager::instance()) {
        connect(hub, &Im_UserListManager::sigInitFinish, this,
                &OperatePanelWidget::slotSetShowSubordinatesPushButton);
        connect(hub, &Im_UserListManager::sigOrgReloadFinish, this,
                &OperatePanelWidget::slotSetShowSubordinatesPushButton);
        connect(hub, &Im_UserListManager::sigcompanyTotalAndOnlineNum, this,
                &OperatePanelWidget::slotSetTotalAndOnLineNum);
    }
    connect(m_ownView, &QAbstractItemView::clicked, this, &OperatePanelWidget::slotCheck);
    connect(m_ownView, &FunctionTreeWidget::sigItemPositionChange, this,
            &OperatePanelWidget::slotItemPositionChange);
    connect(m_subView, &QAbstractItemView::clicked, this, &OperatePanelWidget::slotCheck);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigViewOtherTask, this, &OperatePanelWidget::slotChangeToSubordinate);

    m_treeFrame->layout()->addWidget(m_ownView);
    m_treeFrame->layout()->addWidget(m_subView);
    slotUpdateItemVisible();
}

void OperatePanelWidget::initItems() {
    const QString stored =
        m_settings ? m_settings->value(QLatin1String(kOrderKey), QString()).toString() : QString();

    m_ownRoot = new FunctionTreeItem(kRootName, CheckNewTask, nullptr, 0);
    const CheckType creation[] = {
        CheckSystemManage,   CheckTask,       CheckWorkSummary, CheckExaminationManage,
        CheckWorkAttendance, CheckDocuCenter, CheckPostBar,     CheckEmailBox,
        CheckProject,        CheckReimburse,  CheckCRM,         CheckContacts};
    QList<FunctionTreeItem*> pool;
    for (CheckType t : creation)
        pool << new FunctionTreeItem(itemText(t), t, m_ownRoot, 1);
    if (!m_unselectable.contains(CheckContacts))
        m_unselectable << CheckContacts;

    QList<FunctionTreeItem*>& children = m_ownRoot->childItems();
    if (!stored.isEmpty()) {
        for (const QString& part : stored.split(QLatin1Char(' '))) {
            const int type = part.toInt();
            for (int i = 0; i < pool.size(); ++i) {
                if (int(pool.at(i)->type()) == type) {
                    children << pool.takeAt(i);
                    break;
                }
            }
        }
        children << pool;
        for (int i = 0; i < children.size(); ++i) {
            if (children.at(i)->type() == CheckContacts) {
                children << children.takeAt(i);
                break;
            }
        }
    } else {
        const CheckType order[] = {CheckTask,           CheckWorkSummary,  CheckExaminationManage,
                                   CheckWorkAttendance, CheckReimburse,    CheckDocuCenter,
                                   CheckProject,        CheckSystemManage, CheckEmailBox,
                                   CheckPostBar,        CheckCRM,          CheckContacts};
        for (CheckType t : order)
            for (FunctionTreeItem* item : pool)
                if (item->type() == t)
                    children << item;
    }

    m_subRoot = new FunctionTreeItem(kRootName, CheckNewTask, nullptr, 0);
    m_subRoot->childItems() << new FunctionTreeItem(QStringLiteral("任务"), CheckTask, m_subRoot, 1)
                            << new FunctionTreeItem(QStringLiteral("联系人"), CheckContacts, m_subRoot, 1);
}

void OperatePanelWidget::slotCheck(QModelIndex index) {
    FunctionTreeItem* item =
        index.isValid() ? static_cast<FunctionTreeItem*>(index.internalPointer()) : nullptr;
    if (!item)
        return;
    const CheckType type = item->type();
    if (type >= CheckTask && type <= CheckCRM) {
        emit sigCurTabChanged(pageOf(type));
    } else if (type == CheckContacts) {
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            emit hub->sigOpenImChat();
    }
    if (m_unselectable.contains(type))
        return;
    if (m_ownRoot)
        for (FunctionTreeItem* c : m_ownRoot->childItems())
            c->itemWidget()->setItemStyle(int(c->type()), 1);
    item->itemWidget()->setItemStyle(int(type), 0);
    if (m_ownView && m_ownView->isActive())
        m_ownView->setCurrentItem(index);
    CollapseOperatePanelWidget* collapsed = CollapseOperatePanelWidget::instance();
    if (collapsed && !collapsed->isVisible())
        collapsed->setSelectItem(type);
}

void OperatePanelWidget::slotSetItemSelect(CheckType type) { selectModule(type); }

void OperatePanelWidget::selectModule(CheckType type) {
    if (type == CheckNone || type < CheckTask || !m_ownView)
        return;
    const QModelIndex index = m_ownView->indexOfType(type);
    if (!index.isValid() || m_ownView->isItemHidden(type))
        return;
    FunctionTreeItem* current = m_ownView->currentItem();
    if (current && current->type() == type)
        return;
    slotCheck(index);
}

void OperatePanelWidget::setUnreadFlagVisible(CheckType type, bool visible) {
    if (m_ownView)
        m_ownView->setUnreadFlagVisible(type, visible);
}

FunctionTreeItem* OperatePanelWidget::firstShownItem() const {
    if (m_ownRoot)
        for (FunctionTreeItem* c : m_ownRoot->childItems())
            if (!m_ownView->isItemHidden(c->type()))
                return c;
    return nullptr;
}

void OperatePanelWidget::slotUpdateItemVisible() {
    if (!m_ownView)
        return;
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    for (FunctionTreeItem* c : m_ownRoot->childItems()) {
        const CheckType type = c->type();
        if (type == 0 || type == CheckNewTask || type == CheckSystemManage || type == CheckContacts ||
            type == CheckNone)
            continue;
        const bool shown = settings.value(appTypeName(type), true).toBool();
        if (shown)
            m_ownView->showItem(type);
        else
            m_ownView->hideItem(type);
        if (type == CheckTask) {
            m_createButton->setVisible(shown);
            setCollapsedVisible(CheckNewTask, shown);
        }
        setCollapsedVisible(type, shown);
    }
    updateFunctionTreeHeight();
    if (m_ownView->isActive()) {
        FunctionTreeItem* current = m_ownView->currentItem();
        if (!current || m_ownView->isItemHidden(current->type()))
            if (FunctionTreeItem* first = firstShownItem())
                selectModule(first->type());
    }
}

void OperatePanelWidget::slotHaveAdministrationAuthority() {
    AuthorityManager* auth = AuthorityManager::instance();
    if (auth && auth->hasAuthorityType(kAdminAuthority) && m_ownView) {
        m_ownView->showItem(CheckSystemManage);
        setCollapsedVisible(CheckSystemManage, true);
    }
    updateFunctionTreeHeight();
}

void OperatePanelWidget::updateFunctionTreeHeight() {
    int rows = 0;
    if (m_ownView && m_ownView->isActive())
        rows = m_ownView->itemCount() - m_ownView->hiddenCount();
    else if (m_subView && m_subView->isActive())
        rows = m_subView->itemCount();
    m_treeFrame->setFixedHeight(FunctionDelegate::kRowHeight * rows);
}

bool OperatePanelWidget::hasSubordinates() const {
    if (const Im_UserListManager* hub = Im_UserListManager::instance()) {
        QList<Im_UserItemData*> managed;
        hub->usersManagedBy(getUserId(), managed);
        if (!managed.isEmpty())
            return true;
    }
    const AuthorityManager* auth = AuthorityManager::instance();
    return auth && !auth->authorizedUsers().isEmpty();
}

void OperatePanelWidget::setSubordinatesButtons(bool visible) {
    for (FunctionTreeWidget* view : {m_ownView, m_subView})
        if (view)
            if (FunctionTreeItem* task = FunctionTreeWidget::findItem(view->root(), CheckTask))
                task->itemWidget()->setSubordinatesButtonVisible(visible);
}

void OperatePanelWidget::slotSetShowSubordinatesPushButton() { setSubordinatesButtons(hasSubordinates()); }

void OperatePanelWidget::runMailCommand(int command) {
    if (m_ops)
        m_ops->mailCommand(command);
    else
        qvLog()->print(3, "[OperatePanelWidget] no mail controller for command %d", command);
}

void OperatePanelWidget::showSubordinateMenu(QPoint pt) {
    if (m_popup) {
        m_popup->deleteLater();
        m_popup = nullptr;
    }
    if (!hasSubordinates())
        return;
    if (!m_ops) {
        qvLog()->print(3, "[OperatePanelWidget] no subordinate selector");
        return;
    }
    QPointer<OperatePanelWidget> self(this);
    m_popup = m_ops->makeSubordinatePopup(this, [self](const QString& name, const QString& uid) {
        if (self)
            self->slotSelectSubordinateSelect(name, uid);
    });
    if (!m_popup)
        return;
    m_popup->setGeometry(keepPopupInside(QRect(pt, m_popup->size()), popupScreenArea(pt)));
    m_popup->show();
    m_popup->activateWindow();
}

void OperatePanelWidget::slotSelectSubordinateSelect(QString, QString uid) {
    if (m_popup)
        m_popup->hide();
    emit sigShowOtherPersonTask(uid);
    switchFunctionTree(uid);
    setNotFinishTaskNum(CheckTask, uid, 0);
}

void OperatePanelWidget::switchFunctionTree(const QString& uid) {
    if (!m_ownView)
        return;
    if (uid == getUserId()) {
        m_ownView->show();
        m_ownView->setActive(true);
        m_subView->hide();
        m_subView->setActive(false);
        m_ownView->selectTaskItem();
    } else {
        m_ownView->hide();
        m_ownView->setActive(false);
        m_subView->setActive(true);
        m_subView->show();
        m_subView->selectTaskItem();
    }
    updateFunctionTreeHeight();
    FunctionTreeItem* item = m_ownView->currentItem();
    if (!item || m_ownView->isItemHidden(item->type()))
        item = firstShownItem();
    if (item) {
        const QModelIndex index = m_ownView->indexOfType(item->type());
        if (index.isValid())
            slotCheck(index);
    }
}

void OperatePanelWidget::setNotFinishTaskNum(CheckType type, QString str, int num) {
    FunctionTreeWidget* view = str == getUserId() ? m_ownView : m_subView;
    if (view)
        view->SetNotFinishNum(str, type, num);
}

void OperatePanelWidget::slotItemPositionChange(CheckType oldPosition, CheckType newPosition) {
    CollapseOperatePanelWidget* collapsed = CollapseOperatePanelWidget::instance();
    if (collapsed && !collapsed->isVisible())
        collapsed->moveItem(oldPosition, newPosition);
    if (m_ownView && !m_ownView->isVisible())
        m_ownView->moveItem(oldPosition, newPosition);
}

void OperatePanelWidget::slotFlushTaskUnreadFlag(int unreadNum) {
    setUnreadFlagVisible(CheckTask, unreadNum != 0);
}

void OperatePanelWidget::slotSetNavigateItemUnReadFlagVisible(CheckType type, int nUnRead) {
    setUnreadFlagVisible(type, nUnRead != 0);
}

void OperatePanelWidget::slotSyncStatusChange(SyncStatus syncs) {
    if (!m_ownView || !m_ownView->isActive())
        return;
    auto widgetOf = [this](CheckType type) -> IndexWidgetItem* {
        FunctionTreeItem* item = FunctionTreeWidget::findItem(m_ownRoot, type);
        return item ? item->itemWidget() : nullptr;
    };
    IndexWidgetItem* w = nullptr;
    switch (int(syncs)) {
    case 0:
        if ((w = widgetOf(CheckTask)))
            w->startLoadingIcon();
        break;
    case 1:
        if ((w = widgetOf(CheckTask)))
            w->stopLoadingIcon();
        break;
    case 2:
        if ((w = widgetOf(CheckEmailBox)))
            w->startLoadingIcon();
        break;
    case 3:
        if ((w = widgetOf(CheckEmailBox)))
            w->stopLoadingIcon();
        break;
    default:
        break;
    }
}

void OperatePanelWidget::slotSetTotalAndOnLineNum(Im_DirItem* map) {
    if (!map || map->childCount() == 0 || !m_ownView)
        return;
    if (auto* dir = dynamic_cast<Im_DirItem*>(map->childAt(0)))
        m_ownView->setContactsCountText(dir->countText());
}

void OperatePanelWidget::slotChangeToSubordinate(QString uid) { emit sigShowOtherPersonTask(uid); }

void OperatePanelWidget::paintEvent(QPaintEvent* event) {
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    QWidget::paintEvent(event);
}
