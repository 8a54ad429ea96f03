#include "personal/OtherPersonInformation.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "org/DBOrg.h"
#include "org/OrgPersonStore.h"
#include "personal/ViewPermissionsWidget.h"
#include "platform/ScreenGeometry.h"
#include "storage/UserStoreSource.h"
#include "tools/DialogPrompts.h"
#include "ui/frame/RoundImageWidget.h"

void OtherPersonForm::setupUi(QWidget* card) {
    card->setObjectName(QStringLiteral("OtherPersonInformation"));
    m_pMainVLayout = new QVBoxLayout(card);
    m_pMainVLayout->setSpacing(0);
    m_pMainVLayout->setContentsMargins(10, 10, 10, 10);
    m_pMainFrame = new QFrame(card);
    m_pMainFrame->setObjectName(QStringLiteral("m_pMainFrame"));
    m_pMainVLayout->addWidget(m_pMainFrame);
    auto* stack = new QVBoxLayout(m_pMainFrame);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_pSimpleInfoFrame = new QFrame(m_pMainFrame);
    m_pSimpleInfoFrame->setObjectName(QStringLiteral("m_pSimpleInfoFrame"));
    auto* top = new QVBoxLayout(m_pSimpleInfoFrame);
    top->setContentsMargins(10, 6, 10, 10);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    m_pClossPBtn = new QPushButton(m_pSimpleInfoFrame);
    m_pClossPBtn->setObjectName(QStringLiteral("m_pClossPBtn"));
    m_pClossPBtn->setCursor(Qt::PointingHandCursor);
    m_pClossPBtn->setIconSize(QSize(17, 17));
    m_pClossPBtn->setFixedSize(17, 17);
    closeRow->addWidget(m_pClossPBtn);
    top->addLayout(closeRow);
    m_pHeadImageFrame = new QFrame(m_pSimpleInfoFrame);
    m_pHeadImageFrame->setObjectName(QStringLiteral("m_pHeadImageFrame"));
    m_pHeadImageFrame->setFixedSize(90, 90);
    m_pHeadImageVLayout = new QVBoxLayout(m_pHeadImageFrame);
    m_pHeadImageVLayout->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_pHeadImageFrame, 0, Qt::AlignHCenter);
    auto* nameRow = new QHBoxLayout;
    nameRow->addStretch(1);
    m_pNameLabel = new QLabel(m_pSimpleInfoFrame);
    m_pNameLabel->setObjectName(QStringLiteral("m_pNameLabel"));
    QFont nameFont = m_pNameLabel->font();
    nameFont.setPointSize(12);
    nameFont.setWeight(75);
    m_pNameLabel->setFont(nameFont);
    m_pNameLabel->setCursor(Qt::IBeamCursor);
    m_pNameLabel->setAlignment(Qt::AlignCenter);
    m_pSexLabel = new QLabel(m_pSimpleInfoFrame);
    m_pSexLabel->setObjectName(QStringLiteral("m_pSexLabel"));
    m_pSexLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pSexLabel->setFixedSize(16, 16);
    nameRow->addWidget(m_pNameLabel);
    nameRow->addWidget(m_pSexLabel);
    nameRow->addStretch(1);
    top->addLayout(nameRow);
    m_pSignatureTEdit = new QTextEdit(m_pSimpleInfoFrame);
    m_pSignatureTEdit->setObjectName(QStringLiteral("m_pSignatureTEdit"));
    m_pSignatureTEdit->setMinimumHeight(29);
    m_pSignatureTEdit->setMaximumHeight(29);
    m_pSignatureTEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pSignatureTEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pSignatureTEdit->setToolTip(QStringLiteral("滑动滚轮查看更多..."));
    top->addWidget(m_pSignatureTEdit);
    stack->addWidget(m_pSimpleInfoFrame);

    m_pDetailedInfoFrame = new QFrame(m_pMainFrame);
    m_pDetailedInfoFrame->setObjectName(QStringLiteral("m_pDetailedInfoFrame"));
    auto* grid = new QGridLayout(m_pDetailedInfoFrame);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(40, 20, 30, 20);
    QWidget* d = m_pDetailedInfoFrame;
    const auto label = [d](const char* name, const QString& text = QString()) {
        auto* l = new QLabel(text, d);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto row = [&](int r, QLabel* prompt, QWidget* value) {
        grid->addWidget(prompt, r, 0);
        grid->addWidget(value, r, 1);
    };
    m_pLoginIdLabel = label("m_pLoginIdLabel");
    row(0, label("m_pLoginIdPromptLabel", QStringLiteral("账号：")), m_pLoginIdLabel);
    m_pJobNumLabel = label("m_pJobNumLabel");
    row(1, label("m_pJobNumberPromptLabel", QStringLiteral("工号：")), m_pJobNumLabel);
    m_pCellPhoneLabel = label("m_pCellPhoneLabel");
    row(2, label("m_pCellPhonePromptLabel", QStringLiteral("手机：")), m_pCellPhoneLabel);
    m_pTelePhoneLabel = label("m_pTelePhoneLabel");
    row(3, label("m_pTelePhonePromptLabel", QStringLiteral("电话：")), m_pTelePhoneLabel);
    m_pMailBoxLabel = label("m_pMailBoxLabel");
    row(4, label("m_pMailBoxPtomptLabel", QStringLiteral("邮箱：")), m_pMailBoxLabel);
    grid->addItem(new QSpacerItem(20, 30), 5, 0);
    m_pJobNameLabel = label("m_pJobNameLabel");
    m_pLeaderLabel = label("m_pLeaderLabel");
    row(6, label("m_pJobNamePromptLabel", QStringLiteral("职务：")), m_pJobNameLabel);
    grid->addWidget(label("m_pLeaderPromptLabel", QStringLiteral("上级领导：")), 6, 2);
    grid->addWidget(m_pLeaderLabel, 6, 3);
    m_pDepartmentLabel = label("m_pDepartmentLabel");
    m_pDatasEmployedLabe = label("m_pDatasEmployedLabe");
    row(7, label("m_pDepartmentPromptLabel", QStringLiteral("部门：")), m_pDepartmentLabel);
    grid->addWidget(label("m_pDatasEmployedPromptLabe", QStringLiteral("入职时间：")), 7, 2);
    grid->addWidget(m_pDatasEmployedLabe, 7, 3);
    m_pPermissionsPBtn = new QPushButton(QStringLiteral("普通权限"), d);
    m_pPermissionsPBtn->setObjectName(QStringLiteral("m_pPermissionsPBtn"));
    row(8, label("m_pPermissionsPromptLabel", QStringLiteral("权限：")), m_pPermissionsPBtn);
    grid->addItem(new QSpacerItem(20, 5), 9, 0);
    m_pSummaryTEdit = new QTextEdit(d);
    m_pSummaryTEdit->setObjectName(QStringLiteral("m_pSummaryTEdit"));
    m_pSummaryTEdit->setMaximumSize(348, 29);
    m_pSummaryTEdit->setToolTip(QStringLiteral("滑动滚轮查看更多..."));
    grid->addWidget(label("m_pSummaryPromptLabel", QStringLiteral("简介：")), 10, 0);
    grid->addWidget(m_pSummaryTEdit, 10, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    stack->addWidget(m_pDetailedInfoFrame, 1);
}

int OtherPersonInformation::shadowAlpha(int n) { return qMax(0, int(150 - 60 * std::sqrt(double(10 - n)))); }

OtherPersonInformation::OtherPersonInformation(const QString& userId, UserStoreSource& stores,
                                               IconDownloads* icons, QWidget* parent)
    : QWidget(parent), m_ui(new OtherPersonForm), m_userId(userId), m_stores(stores), m_icons(icons) {
    connect(this, &OtherPersonInformation::sigCloseOtherPersonInfoWidget, windowNotifier(),
            &StandaloneWindowNotifier::closed);
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("他人信息"));
    const QString sheet = readTextFile(QStringLiteral(":/qss/qss/personalinformation.qss"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(472, 560);
    setStyleSheet(sheet);
    setAttribute(Qt::WA_TranslucentBackground);
    for (QTextEdit* e : {m_ui->m_pSignatureTEdit, m_ui->m_pSummaryTEdit}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    m_ui->m_pNameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* l : m_ui->m_pDetailedInfoFrame->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_ui->m_pClossPBtn, &QPushButton::clicked, this, &OtherPersonInformation::slotCloseWidget);
    connect(m_ui->m_pPermissionsPBtn, &QPushButton::clicked, this,
            &OtherPersonInformation::slotClickedViewPermissionsPBtn);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &OtherPersonInformation::slotUpdateUserInfo);
        connect(hub, &Qv_PublicSignal::sigDeptInfoUpdate, this, &OtherPersonInformation::slotUpdateDeptInfo);
    }
    if (Im_UserListManager* contacts = Im_UserListManager::instance())
        connect(contacts, &Im_UserListManager::sigOrgReloadFinish, this,
                &OtherPersonInformation::slotFinishOrgReload);
    refresh();
}

OtherPersonInformation::~OtherPersonInformation() {
    delete m_ui;
    if (m_headImage)
        m_headImage->deleteLater();
    if (m_permissions)
        m_permissions->deleteLater();
}

void OtherPersonInformation::refresh() {
    m_ui->m_pPermissionsPBtn->setEnabled(false);
    m_ui->m_pPermissionsPBtn->setText(QStringLiteral("普通权限"));
    m_ui->m_pPermissionsPBtn->setCursor(Qt::ArrowCursor);
    auto* auth = new ActAuthUserAuth;
    auth->setUserId(m_userId);
    connect(auth, &ActAuthUserAuth::sigGetHttpResult, this, &OtherPersonInformation::slotGetUserAuth);
    auth->setAutoDelete(true);
    auth->start();
    // It deletes itself and may outlive the card: it has a person store of its own.
    auto* people = new OrgPersonStore(m_stores);
    auto* get = new ActUserGet(m_userId, *people, m_icons);
    people->deleteWith(get);
    connect(get, &ActUserGet::sigGetHttpResult, this, &OtherPersonInformation::slotSetInfoToWgt);
    get->setAutoDelete(true);
    get->start(2);
}

void OtherPersonInformation::slotUpdateUserInfo(QString uId) {
    if (uId == m_userId)
        refresh();
}

void OtherPersonInformation::slotUpdateDeptInfo() { refresh(); }
void OtherPersonInformation::slotFinishOrgReload() { refresh(); }
void OtherPersonInformation::slotCloseWidget() { close(); }

void OtherPersonInformation::closeEvent(QCloseEvent* event) {
    emit sigCloseOtherPersonInfoWidget(m_userId);
    QWidget::closeEvent(event);
}

void OtherPersonInformation::slotGetUserAuth(ActAuthUserAuthRsp rsp) {
    if (rsp.header.error != 0) {
        DialogPrompts::show(DialogPrompts::OkBoxForObject, this, QStringLiteral("提示"),
                            QStringLiteral("获取用户权限信息失败: ") + rsp.header.msg);
        return;
    }
    if (!rsp.list.isEmpty()) {
        m_ui->m_pPermissionsPBtn->setText(QStringLiteral("查看权限"));
        m_ui->m_pPermissionsPBtn->setEnabled(true);
        m_ui->m_pPermissionsPBtn->setCursor(Qt::PointingHandCursor);
    }
}

void OtherPersonInformation::slotSetInfoToWgt(ActUserGetRsp rsp) {
    if (!rsp.isSucced) {
        DialogPrompts::show(DialogPrompts::OkBoxForObject, this, QStringLiteral("提示"),
                            QStringLiteral("获取用户信息失败: ") + rsp.msg);
        close();
        return;
    }
    const UserInfo& u = rsp.user;
    m_ui->m_pNameLabel->setText(u.nick_name);
    if (u.sex == 1)
        m_ui->m_pSexLabel->setStyleSheet(
            QStringLiteral("QLabel#m_pSexLabel{image: url(:/defaultHeadImg/sex_woman.png)}"));
    else if (u.sex == 2)
        m_ui->m_pSexLabel->setStyleSheet(
            QStringLiteral("QLabel#m_pSexLabel{image: url(:/defaultHeadImg/sex_man.png)}"));
    else
        m_ui->m_pSexLabel->setText(QString());
    m_ui->m_pSignatureTEdit->setPlainText(u.signature);
    if (QFontMetrics(m_ui->m_pSignatureTEdit->font()).horizontalAdvance(u.signature) <
        m_ui->m_pSignatureTEdit->width() - 8)
        m_ui->m_pSignatureTEdit->setAlignment(Qt::AlignCenter);
    m_ui->m_pLoginIdLabel->setText(u.id);
    m_ui->m_pJobNumLabel->setText(u.job_num);
    m_ui->m_pCellPhoneLabel->setText(u.mobile);
    m_ui->m_pTelePhoneLabel->setText(u.phone);
    m_ui->m_pMailBoxLabel->setText(u.email);
    m_ui->m_pJobNameLabel->setText(u.job_name);
    if (Im_UserListManager* contacts = Im_UserListManager::instance()) {
        const Im_UserItemData* leader = contacts->findUserItem(u.manager_id);
        m_ui->m_pLeaderLabel->setText(leader ? leader->name() : QString());
    }
    QList<DeptInfo> depts;
    if (DBOrg* org = m_stores.orgDb())
        org->getDeptsOfUser(u.uuid, depts);
    QStringList names;
    for (const DeptInfo& dept : qAsConst(depts))
        names << dept.name;
    m_ui->m_pDepartmentLabel->setText(names.join(QLatin1Char(';')));
    const bool hired = u.hire_date.isValid() && u.hire_date.toMSecsSinceEpoch() != 0;
    m_ui->m_pDatasEmployedLabe->setText(hired ? u.hire_date.toString(QStringLiteral("yyyy-MM-dd"))
                                              : QString());
    m_ui->m_pSummaryTEdit->setPlainText(u.summary);
    if (!m_headImage) {
        m_headImage = new RoundImageWidget(90, 90, u.ico_file, u.nick_name, this);
        m_ui->m_pHeadImageVLayout->addWidget(m_headImage);
    } else {
        m_headImage->setImage(u.ico_file, u.nick_name);
    }
}

void OtherPersonInformation::slotClickedViewPermissionsPBtn() {
    if (!m_permissions) {
        m_permissions = new ViewPermissionsWidget(m_userId, nullptr);
        connect(m_permissions, &ViewPermissionsWidget::sigCloseWidget, this,
                &OtherPersonInformation::slotCloseViewPermissionsWidget);
    }
    m_permissions->show();
    m_permissions->raise();
    m_permissions->activateWindow();
}

void OtherPersonInformation::slotCloseViewPermissionsWidget() {
    if (m_permissions)
        m_permissions->deleteLater();
    m_permissions = nullptr;
}

void OtherPersonInformation::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressX = qRound(event->localPos().x());
        m_pressY = qRound(event->localPos().y());
        // Seeded with the press, so a first move off the work area holds the pointer here.
        m_lastX = qRound(event->screenPos().x());
        m_lastY = qRound(event->screenPos().y());
    }
    event->accept();
}

void OtherPersonInformation::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && event->buttons() == Qt::LeftButton) {
        const QPoint p(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
        ScreenGeometry* screen = ScreenGeometry::instance();
        const QRect area = screen->availableGeometry();
        if (area.contains(p)) {
            m_lastX = p.x();
            m_lastY = p.y();
            move(p.x() - m_pressX, p.y() - m_pressY);
        } else {
            screen->setCursorPos(QPoint(m_lastX, m_lastY));
        }
    }
    event->accept();
}

void OtherPersonInformation::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void OtherPersonInformation::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width(), h = height();
    for (int n = 10; n >= 1; --n) {
        QColor color(147, 147, 147, shadowAlpha(n));
        p.setPen(QPen(QBrush(color), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRect(n, n, w - 2 * n, h - 2 * n), 10, 10, Qt::AbsoluteSize);
    }
    QWidget::paintEvent(event);
}
