#include "login/UserWidgetList.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/UserPaths.h"
#include "login/LoginPrompts.h"
#include "storage/DBManager.h"
#include "ui/frame/RoundImageWidget.h"

void Login_UserCell_Frame::enterEvent(QEvent* event) {
    emit sigHover();
    QFrame::enterEvent(event);
}

void Login_UserCell_Frame::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit sig_clicked();
}

// ---- Userwidget ----

Userwidget::Userwidget(const DBUserInfo& info, QWidget* parent) : QWidget(parent), m_info(info) {
    setObjectName(QStringLiteral("Userwidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(180, 40);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_cell = new Login_UserCell_Frame(this);
    m_cell->setObjectName(QStringLiteral("uw_background_frame"));
    m_cell->setFrameShape(QFrame::NoFrame);
    m_cell->setFrameShadow(QFrame::Raised);
    m_cell->setFocusPolicy(Qt::ClickFocus);
    outer->addWidget(m_cell);

    auto* row = new QHBoxLayout(m_cell);
    row->setContentsMargins(1, 1, 9, 1);
    m_iconLayout = new QHBoxLayout;
    m_iconLayout->setObjectName(QStringLiteral("iconlayout"));
    row->addLayout(m_iconLayout);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    labels->setContentsMargins(0, 0, 0, 0);
    m_name = new QLabel(m_cell);
    m_name->setObjectName(QStringLiteral("name_label"));
    m_account = new QLabel(m_cell);
    m_account->setObjectName(QStringLiteral("account_label"));
    QFont font = m_name->font();
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    m_name->setFont(font);
    m_account->setFont(font);
    labels->addWidget(m_name);
    labels->addWidget(m_account);
    column->addLayout(labels);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    row->addLayout(column);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_delete = new QPushButton(m_cell);
    m_delete->setObjectName(QStringLiteral("uw_delete_pushButton"));
    m_delete->setFixedSize(16, 16);
    row->addWidget(m_delete);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/login.qss")));

    connect(m_cell, &Login_UserCell_Frame::sigHover, this, &Userwidget::on_getHoverSig);
    connect(m_cell, &Login_UserCell_Frame::sig_clicked, this, &Userwidget::on_getClickedSig);
    connect(m_delete, &QPushButton::clicked, this, &Userwidget::on_getDelPbtClickedSig);

    const QString image = isFileEmpty(m_info.userIcon) ? defaultManHead() : m_info.userIcon;
    m_head = new RoundImageWidget(30, 30, image, m_info.name);
    m_iconLayout->addWidget(m_head);

    setNameText(m_info.name);
    m_name->show();
    setLoginIdText(m_info.loginId);
    m_account->hide();
    m_delete->hide();
}

Userwidget::~Userwidget() {
    delete m_timer;
    delete m_head;
}

void Userwidget::setItemHeight(int h) {
    setFixedHeight(h);
    m_head->setFixedSize(h - 4, h - 4);
}

void Userwidget::setNameText(const QString& text) {
    m_name->setText(m_name->fontMetrics().elidedText(text, Qt::ElideRight, m_name->width()));
}

void Userwidget::setLoginIdText(const QString& text) {
    m_account->setText(m_account->fontMetrics().elidedText(text, Qt::ElideRight, m_account->width()));
}

void Userwidget::applyHoverLook(const QString& hoveredUserId) {
    m_name->setStyleSheet(QStringLiteral("QLabel{color: #535353;}"));
    m_name->show();
    if (hoveredUserId == m_info.userId) {
        m_account->setStyleSheet(QStringLiteral("QLabel{color: #939393;}"));
        m_account->show();
        m_delete->show();
        m_cell->setFocus(Qt::OtherFocusReason);
    } else {
        m_account->setStyleSheet(QStringLiteral("QLabel{color: #535353;}"));
        m_account->hide();
        m_delete->hide();
        m_cell->clearFocus();
    }
}

void Userwidget::animateToHeight(const QString& hoveredUserId, int target) {
    applyHoverLook(hoveredUserId);
    m_target = target;
    m_current = height();
    m_growing = m_current < m_target;
    delete m_timer;
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &Userwidget::on_resizeWidget);
    m_timer->start(15);
}

void Userwidget::on_resizeWidget() {
    m_current += m_growing ? 1 : -1;
    if ((m_growing && m_current > m_target) || (!m_growing && m_current < m_target)) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
        return;
    }
    setFixedSize(width(), m_current);
    m_head->setFixedSize(m_current - 4, m_current - 4);
}

void Userwidget::on_getHoverSig() { emit sig_hover(m_info.userId); }

void Userwidget::on_getClickedSig() { emit sig_getClick(m_info); }

void Userwidget::on_getDelPbtClickedSig() {
    if (!LoginPrompts::current().confirmDeleteAccount())
        return;
    const QString dir = userDirFor(m_info.userId);
    if (!dir.isEmpty() && QFileInfo::exists(dir))
        QDir(dir).removeRecursively();
    emit sig_deleteClick(m_info);
}

// ---- UserWidgetList ----

DBUserInfo UserWidgetList::makeDefaultRecord() {
    DBUserInfo d;
    d.name = QStringLiteral("员工姓名");
    d.userIcon = QStringLiteral(":/defaultHeadImg/UnknownPerson.png");
    d.company = QStringLiteral("公司名称");
    d.companyIcon = QStringLiteral(":/public/DefaultLogo.png");
    d.loginState = 1;
    d.isSavePassword = true;
    d.isAutoLogin = true;
    return d;
}

UserWidgetList::UserWidgetList(QWidget* parent) : QWidget(parent), m_default(makeDefaultRecord()) {
    setWindowTitle(QStringLiteral("Form"));
    resize(173, 78);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->setSpacing(0);
    inFrame->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(frame);
    m_scroll->setObjectName(QStringLiteral("uf_scrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::ClickFocus);
    inFrame->addWidget(m_scroll);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("uf_scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 172, 77);
    auto* contentLayout = new QVBoxLayout(contents);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(1, 1, 0, 1);
    m_rows = new QVBoxLayout;
    m_rows->setObjectName(QStringLiteral("userlist_verticalLayout"));
    m_rows->setSpacing(0);
    contentLayout->addLayout(m_rows);
    contentLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_scroll->setWidget(contents);
    m_scroll->setFixedHeight(40);
    setFixedHeight(m_scroll->height() + 2);
}

UserWidgetList::~UserWidgetList() = default;

void UserWidgetList::updateHeights() {
    const int h = m_contentHeight + 14 < kMaxScrollHeight ? m_contentHeight + 15 : kMaxScrollHeight;
    m_scroll->setFixedHeight(h);
    setFixedHeight(h + 2);
}

void UserWidgetList::addUser(const DBUserInfo& info) {
    Entry e;
    e.info = info;
    e.row = new Userwidget(info, this);
    connect(e.row, &Userwidget::sig_hover, this, &UserWidgetList::slotUserWidgetHover);
    connect(e.row, &Userwidget::sig_getClick, this, &UserWidgetList::sigUserWidgetClicked);
    connect(e.row, &Userwidget::sig_deleteClick, this, &UserWidgetList::onUserWidgetDelete);
    const int before = m_entries.size();
    const int h = before == 0 ? 40 : (before == 1 ? 33 : 26);
    e.row->setItemHeight(h);
    m_entries.append(e);
    m_rows->addWidget(e.row);
    m_contentHeight += h;
    updateHeights();
}

void UserWidgetList::clearUsers() {
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        m_entries[i].row->hide();
        delete m_entries[i].row;
    }
    m_entries.clear();
    m_contentHeight = 0;
}

void UserWidgetList::slotUserWidgetHover(QString userId) {
    int index = -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].info.userId == userId) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    for (int i = 0; i < m_entries.size(); ++i) {
        const int distance = qAbs(i - index);
        const int target = distance == 0 ? 40 : (distance == 1 ? 33 : 26);
        m_entries[i].row->animateToHeight(userId, target);
    }
}

void UserWidgetList::highlightUser(const QString& userId) {
    for (const Entry& e : qAsConst(m_entries))
        e.row->applyHoverLook(userId);
}

void UserWidgetList::slotUserTextEdited(QString text) {
    if (!text.isEmpty()) {
        for (const Entry& e : qAsConst(m_entries)) {
            if (e.info.mail == text || e.info.userId == text || e.info.loginId == text) {
                emit sigUserSelectChange(e.info);
                return;
            }
        }
    }
    emit sigUserSelectChange(m_default);
}

void UserWidgetList::onUserWidgetDelete(const DBUserInfo& info) {
    int index = -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].info.userId == info.userId) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    if (DBUsers* db = DBManager::instance()->userDb())
        db->deleteUser(info.userId);
    m_contentHeight -= 25;
    updateHeights();
    Entry gone = m_entries.takeAt(index);
    gone.row->hide();
    // The row is the sender of this call; it goes once its signal has returned.
    gone.row->deleteLater();
    if (m_entries.isEmpty()) {
        DBUserInfo d = m_default;
        emit sigUserAllDeleted(d);
        return;
    }
    DBUserInfo deleted = gone.info;
    DBUserInfo first = m_entries.first().info;
    emit sigUserWidgetDelete(deleted, first);
}
