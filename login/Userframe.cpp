#include "login/Userframe.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "login/UserWidgetList.h"

namespace {
const char* const kDownArrow =
    "QPushButton#sud_arrow_pushButton{border-image:url(:/public/dropdownicon.png)}";
const char* const kUpArrow = "QPushButton#sud_arrow_pushButton{border-image:url(:/public/entericon.png)}";

void applyLoginSheet(QWidget* w) {
    w->setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/login.qss")));
    w->setWindowFlags(w->windowFlags() | Qt::FramelessWindowHint);
    w->setAttribute(Qt::WA_TranslucentBackground);
}
} // namespace

// ---- UserName_LineEidt ----

void UserName_LineEidt::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (m_pressCount == 0) {
        // The first press selects the whole account so typing replaces it.
        setFocus(Qt::MouseFocusReason);
        selectAll();
        m_pressCount = 1;
        emit sig_simulationPbtClicked();
        return;
    }
    ++m_pressCount;
    QLineEdit::mousePressEvent(event);
}

bool UserName_LineEidt::event(QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        m_pressCount = 0;
        emit focusOut();
    }
    return QLineEdit::event(event);
}

// ---- Selectuserdisplay ----

Selectuserdisplay::Selectuserdisplay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Selectuserdisplay"));
    setWindowTitle(QStringLiteral("Form"));
    resize(243, 34);
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* border = new QFrame(this);
    border->setObjectName(QStringLiteral("sud_border_frame"));
    border->setFrameShape(QFrame::NoFrame);
    outer->addWidget(border);
    auto* row = new QHBoxLayout(border);
    row->setSpacing(4);
    row->setContentsMargins(7, 0, 6, 0);
    auto* image = new QFrame(border);
    image->setObjectName(QStringLiteral("sud_image_frame"));
    image->setFixedSize(17, 18);
    row->addWidget(image);
    auto* frame = new QFrame(border);
    frame->setObjectName(QStringLiteral("sud_frame"));
    row->addWidget(frame);
    auto* inner = new QHBoxLayout(frame);
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    m_edit = new UserName_LineEidt(frame);
    m_edit->setObjectName(QStringLiteral("sud_lineEdit"));
    m_edit->setFixedHeight(20);
    QFont font = m_edit->font();
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    m_edit->setFont(font);
    inner->addWidget(m_edit);
    m_arrow = new QPushButton(frame);
    m_arrow->setObjectName(QStringLiteral("sud_arrow_pushButton"));
    m_arrow->setFixedSize(15, 8);
    inner->addWidget(m_arrow);
    QMetaObject::connectSlotsByName(this);

    applyLoginSheet(this);
    m_arrow->setFocusPolicy(Qt::ClickFocus);
    showDownArrow();
    m_edit->setPlaceholderText(tr("账号"));
    connect(m_edit, &UserName_LineEidt::sig_simulationPbtClicked, this,
            &Selectuserdisplay::on_simulationPbtClickedSig);
    m_openOnNextPress = true;
    m_arrow->installEventFilter(this);
}

void Selectuserdisplay::setAccountText(const QString& text) {
    m_edit->setText(text);
    m_edit->setCursorPosition(0);
    m_edit->clearFocus();
    m_accountText = text;
}

void Selectuserdisplay::showDownArrow() { m_arrow->setStyleSheet(QString::fromLatin1(kDownArrow)); }

void Selectuserdisplay::showUpArrow() { m_arrow->setStyleSheet(QString::fromLatin1(kUpArrow)); }

void Selectuserdisplay::slotSetDownArrow() {
    showDownArrow();
    m_openOnNextPress = true;
}

void Selectuserdisplay::on_simulationPbtClickedSig() {
    if (m_openOnNextPress)
        return;
    showDownArrow();
    emit openUserList(false);
    m_openOnNextPress = true;
}

void Selectuserdisplay::on_sud_lineEdit_textChanged(const QString& text) { m_accountText = text; }

void Selectuserdisplay::on_sud_lineEdit_textEdited(const QString& text) {
    m_accountText = text;
    emit sigtextEdited(text);
}

bool Selectuserdisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_arrow && event->type() == QEvent::MouseButtonPress) {
        const bool open = m_openOnNextPress;
        emit openUserList(open);
        if (open)
            showUpArrow();
        else
            showDownArrow();
        m_openOnNextPress = !open;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Userframe ----

Userframe::Userframe(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Userframe"));
    setWindowTitle(QStringLiteral("Form"));
    resize(171, 48);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(1);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* boxLayout = new QVBoxLayout;
    boxLayout->setObjectName(QStringLiteral("selectuser_verticalLayout"));
    outer->addLayout(boxLayout);
    applyLoginSheet(this);
    m_box = new Selectuserdisplay(this);
    boxLayout->addWidget(m_box);
    m_list = new UserWidgetList(this);
    m_list->setWindowFlags(Qt::Popup);
    m_list->setFixedWidth(m_box->width());

    connect(m_list, &UserWidgetList::sigUserWidgetClicked, this, &Userframe::slotUserWidgetClicked);
    connect(m_list, &UserWidgetList::sigUserWidgetDelete, this, &Userframe::slotUserWidgetDelete);
    connect(m_list, &UserWidgetList::sigUserSelectChange, this, &Userframe::sigUserSelectChange);
    connect(m_list, &UserWidgetList::sigUserAllDeleted, this, &Userframe::slotUserAllDeleted);
    connect(m_list, &UserWidgetList::sigListHide, m_box, &Selectuserdisplay::slotSetDownArrow);
    connect(this, &Userframe::sigSwitchoverUser, m_box, &Selectuserdisplay::slotSetDownArrow);
    connect(m_box, &Selectuserdisplay::openUserList, this, &Userframe::slotOpenUserList);
    connect(m_box, &Selectuserdisplay::sigtextEdited, m_list, &UserWidgetList::slotUserTextEdited);
}

void Userframe::addUser(const DBUserInfo& info) { m_list->addUser(info); }
void Userframe::clearUsers() { m_list->clearUsers(); }
void Userframe::setAccountText(const QString& text) { m_box->setAccountText(text); }
void Userframe::setUserId(const QString& id) { m_box->setUserId(id); }
QString Userframe::accountText() const { return m_box->accountText(); }
void Userframe::setDownArrow() { m_box->slotSetDownArrow(); }

void Userframe::slotOpenUserList(bool value) {
    if (!value) {
        m_list->hide();
        return;
    }
    const QString id = m_box->userId();
    m_list->slotUserWidgetHover(id);
    m_list->highlightUser(id);
    const QPoint g = mapToGlobal(pos());
    m_list->move(g.x() - m_box->width() / 2 + 100, g.y() + m_box->height() + 1);
    m_list->show();
}

void Userframe::slotUserWidgetClicked(DBUserInfo info) {
    m_box->setAccountText(info.loginId);
    m_box->setUserId(info.userId);
    m_list->hide();
    emit sigSwitchoverUser(info);
}

void Userframe::slotUserWidgetDelete(DBUserInfo& delInfo, DBUserInfo& firstInfo) {
    if (delInfo.userId == m_box->userId()) {
        m_box->setAccountText(firstInfo.loginId);
        m_box->setUserId(firstInfo.userId);
        m_list->hide();
        emit sigSwitchoverUser(firstInfo);
        return;
    }
    m_list->hide();
}

void Userframe::slotUserAllDeleted(DBUserInfo info) {
    m_box->setAccountText(QString());
    m_box->setUserId(QStringLiteral("-1"));
    m_list->hide();
    emit sigSwitchoverUser(info);
}
