#include "personal/ViewPermissionsWidget.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "tools/DialogPrompts.h"

ViewPermissionsWidget::ViewPermissionsWidget(const QString& userId, QWidget* parent)
    : ComDialog(parent), m_userId(userId) {
    QWidget* content = centralWidget();
    content->setObjectName(QStringLiteral("ViewPermissionsWidget"));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("m_pScrollAreaWidgetContents"));
    auto* innerLayout = new QVBoxLayout(inner);
    auto* panel = new QFrame(inner);
    panel->setObjectName(QStringLiteral("m_pViewPermissonFrame"));
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(0);
    auto* groupPrompt = new QLabel(QStringLiteral("分组"), panel);
    groupPrompt->setObjectName(QStringLiteral("m_pGroupPromptLabel"));
    groupPrompt->setAlignment(Qt::AlignCenter);
    auto* authPrompt = new QLabel(QStringLiteral("权限"), panel);
    authPrompt->setObjectName(QStringLiteral("m_pPermissonPromptLabel"));
    m_list = new QListWidget(panel);
    m_list->setObjectName(QStringLiteral("m_pPermissonGroupListWgt"));
    m_list->setMinimumWidth(150);
    m_table = new QTableWidget(panel);
    m_table->setObjectName(QStringLiteral("m_pViewPermissionTbWgt"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setDefaultSectionSize(120);
    m_table->verticalHeader()->setDefaultSectionSize(60);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->addWidget(groupPrompt, 0, 0);
    grid->addWidget(authPrompt, 0, 1);
    grid->addWidget(m_list, 1, 0, Qt::AlignTop);
    grid->addWidget(m_table, 1, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    innerLayout->addWidget(panel);
    innerLayout->addStretch(1);
    scroll->setWidget(inner);
    v->addWidget(scroll);
    setWinTitle(QStringLiteral("权限查看"));
    initWidget();
    requestAllGroups();
}

ViewPermissionsWidget::~ViewPermissionsWidget() = default;

void ViewPermissionsWidget::initWidget() {
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/personalinformation.qss")));
    setMinVisible(false);
    setMaxVisible(false);
    setFixedSize(680, 456);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ViewPermissionsWidget::requestAllGroups() {
    auto* act = new ActGetAllAuthorGroup;
    connect(act, &ActGetAllAuthorGroup::sigGetHttpResult, this,
            &ViewPermissionsWidget::slotSetUserAllPermissionGroupToListWgt);
    act->setAutoDelete(true);
    act->start();
}

void ViewPermissionsWidget::requestUserAuthorities() {
    auto* act = new ActAuthUserAuth;
    act->setUserId(m_userId);
    connect(act, &ActAuthUserAuth::sigGetHttpResult, this,
            &ViewPermissionsWidget::slotSetUserPermissionToTbWgt);
    act->setAutoDelete(true);
    act->start();
}

void ViewPermissionsWidget::slotSetUserAllPermissionGroupToListWgt(ActGetAllAuthorGroupRsp actRsp) {
    if (!actRsp.isSucced) {
        DialogPrompts::show(DialogPrompts::CloseBox, nullptr, QStringLiteral("提示"),
                            QStringLiteral("个人权限分组获取失败"));
        return;
    }
    m_codes.clear();
    int widest = 0;
    for (const AuthorityGroup& g : qAsConst(actRsp.list)) {
        auto* item = new QListWidgetItem(g.model_name);
        item->setSizeHint(QSize(150, 60));
        item->setTextAlignment(Qt::AlignCenter);
        m_list->addItem(item);
        m_codes << g.model;
        widest = qMax(widest, int(g.list.size()));
    }
    const int rows = int(actRsp.list.size());
    m_table->setColumnCount(widest);
    m_table->setRowCount(rows);
    m_list->setMinimumSize(150, 60 * rows);
    m_table->setMinimumSize(120 * widest, 60 * rows);
    requestUserAuthorities();
}

void ViewPermissionsWidget::slotSetUserPermissionToTbWgt(ActAuthUserAuthRsp actRsp) {
    if (actRsp.header.error != 0) {
        DialogPrompts::show(DialogPrompts::CloseBox, nullptr, QStringLiteral("提示"),
                            QStringLiteral("个人权限获取失败"));
        return;
    }
    for (int r = 0; r < m_table->rowCount(); ++r) {
        auto* first = new QTableWidgetItem(QStringLiteral("无"));
        first->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(r, 0, first);
        int column = 0;
        for (const AuthorityRecord& a : qAsConst(actRsp.list)) {
            if (a.model != m_codes.value(r))
                continue;
            if (column == 0) {
                first->setText(a.summary);
            } else if (column < m_table->columnCount()) {
                auto* item = new QTableWidgetItem(a.summary);
                item->setTextAlignment(Qt::AlignCenter);
                m_table->setItem(r, column, item);
            }
            ++column;
        }
    }
}

void ViewPermissionsWidget::closeEvent(QCloseEvent* event) {
    emit sigCloseWidget();
    ComDialog::closeEvent(event);
}
