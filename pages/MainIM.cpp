#include "pages/MainIM.h"

#include "app/CommonUtils.h"
#include "contacts/Im_LatelyListView.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/OrgTreeErrorPromptFrame.h"

#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

MainIM::MainIM(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MainIM"));
    resize(134, 446);
    setWindowOpacity(1.0);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_latelyLayout = new QVBoxLayout;
    m_latelyLayout->setObjectName(QStringLiteral("latelyLayout"));
    outer->addLayout(m_latelyLayout);
    m_prompt = new OrgTreeErrorPromptFrame(this);
    m_prompt->setObjectName(QStringLiteral("latelypromptframe"));
    m_prompt->setFrameShape(QFrame::NoFrame);
    m_prompt->showLoading();
    connect(m_prompt, &OrgTreeErrorPromptFrame::sigReLoadClick, this, &MainIM::slotReload);
    m_latelyLayout->addWidget(m_prompt);
    // The look comes from the operate panel's sheet (the only parent): a copy here would be
    // parsed and kept once more.
}

MainIM::~MainIM() = default;

void MainIM::initUserList() {
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (!m_list && hub && (m_list = hub->latelyListView()))
        m_latelyLayout->addWidget(m_list);
    if (hub && hub->isDataLoaded()) {
        slotLatelyTreeSuccess();
    } else {
        m_prompt->showLoading();
        m_prompt->show();
    }
    if (!hub)
        return;
    connect(hub, &Im_UserListManager::sigInitFinish, this, &MainIM::slotLatelyTreeSuccess,
            Qt::UniqueConnection);
    connect(hub, &Im_UserListManager::sigInitFailed, this, &MainIM::slotLatelyTreeFailed,
            Qt::UniqueConnection);
}

void MainIM::slotLatelyTreeFailed() {
    m_prompt->showError();
    m_prompt->show();
}

void MainIM::slotReload() {
    m_prompt->showLoading();
    // Only the parts of the first load that failed are asked again.
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        hub->loadInitialData();
}

void MainIM::slotLatelyTreeSuccess() {
    m_prompt->hide();
    if (m_list)
        m_list->show();
}

void MainIM::paintEvent(QPaintEvent* event) {
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    QWidget::paintEvent(event);
}
