/*
 * Lets the user pick one person from a list of radio buttons, by clicking or through a search
 * field. The constructor builds the window, setExcludedUsers fills the list, and setSelectedUserId
 * can then preselect a row. A pick in the search field arrives in setSelectAttn, which checks the
 * matching button, so the buttons alone hold the selection. The confirm button, a double click and
 * Ctrl+Return share one handler, which announces the change without an id; getSelectedUserId
 * supplies it.
 */
#include "task/selectors/TaskPersonSingleSelectWin.h"

#include "app/CommonUtils.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "task/selectors/PersonSingle_RadioButton.h"
#include "task/selectors/UserListEditBox.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui_TaskPersonSingleSelectWin.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

QString singleSelectStyle() {
    // White space between style rules has no meaning, so the gap does not affect the look.
    const QString gap(29, QLatin1Char(' '));
    return QStringList{
        QStringLiteral("QRadioButton{background:#F8F8F8; border-radius: 2px;}"),
        QStringLiteral("QRadioButton:hover {background: #ededed}"),
        QStringLiteral("QRadioButton:checked {background: #e8f4ee}"),
        QStringLiteral("QRadioButton::indicator:unchecked{image: url(:/public/singleitemselect1.png);}"),
        QStringLiteral("QRadioButton::indicator:checked{image: url(:/public/singleitemselect4.png);}")}
        .join(gap);
}

} // namespace

TaskPersonSingleSelectWin::TaskPersonSingleSelectWin(QWidget* parent)
    : ComWidget(parent), ui(new Ui::TaskPersonSingleSelectWin) {
    ui->setupUi(centralWidget());
    // The form is set up on the central widget, so automatic connection by name looks for slots
    // there and not in this window; the button is connected by hand.
    connect(ui->tpssw_makesure_pushButton, &QPushButton::clicked, this,
            &TaskPersonSingleSelectWin::on_tpssw_makesure_pushButton_clicked);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    setResizeLocked(1);
    setMaxButtonVisible(false);
    setFixedSize(clampToScreen(301, 401));
    m_search = new UserListEditBox(ui->tpssw_addredit_widget);
    m_search->setObjectName(QStringLiteral("singleselecteditbox"));
    m_search->setFixedHeight(26);
    m_search->setItemHeight(26);
    m_search->setSingleUser(true);
    m_search->setFrameShape(QFrame::NoFrame);
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        m_search->setUserMap(hub->allUserItems());
    connect(m_search, &UserListEditBox::availableMailAdd, this, &TaskPersonSingleSelectWin::setSelectAttn);
    ui->tpssw_addredit_widget->setFocus(Qt::OtherFocusReason);
    ui->searchLayout->insertWidget(0, m_search);
    m_group = new QButtonGroup(this);
    m_search->focusLastEdit();
    m_pbStyle = new ResultPbStyle(ui->tpssw_makesure_pushButton, nullptr);
}

TaskPersonSingleSelectWin::~TaskPersonSingleSelectWin() {
    // Deleting a button also takes it out of its parent and its group, so it is not freed a second
    // time with the form's widgets.
    for (const Entry& e : qAsConst(m_entries))
        delete e.button;
    m_entries.clear();
    delete m_pbStyle;
    delete ui;
}

// Adds rows to those already there, followed by a stretch, so call it once per window and before
// setSelectedUserId.
void TaskPersonSingleSelectWin::setExcludedUsers(const QStringList& excludedIds) {
    QList<Im_UserItemData*> users;
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        hub->collectUsersByMode(users, 0);
    const QString style = singleSelectStyle();
    for (const Im_UserItemData* u : qAsConst(users)) {
        if (!u || excludedIds.contains(u->id()))
            continue;
        Entry e;
        e.button = new PersonSingle_RadioButton(u->name(), ui->tpssw_scrollAreaWidgetContents);
        e.button->setFixedHeight(25);
        e.button->setStyleSheet(style);
        e.userId = u->id();
        // The size before the append is the position the entry will get, and it serves as the
        // button's id in the group. Of three users with the second excluded, the others get 0 and
        // 1.
        e.index = m_entries.size();
        m_group->addButton(e.button, e.index);
        ui->staffLayout->addWidget(e.button);
        // The first click of a double click has already checked the button, so the handler finds
        // this row selected.
        connect(e.button, &PersonSingle_RadioButton::sig_radioButtonDblClick, this,
                &TaskPersonSingleSelectWin::on_tpssw_makesure_pushButton_clicked);
        m_entries << e;
    }
    // Takes up the spare height, so a short list stays at the top.
    ui->staffLayout->addStretch();
}

QString TaskPersonSingleSelectWin::getSelectedUserId() const {
    for (const Entry& e : m_entries)
        if (e.button->isChecked())
            return e.userId;
    // Empty when no button is checked, for example before any selection was made.
    return QString();
}

void TaskPersonSingleSelectWin::setSelectedUserId(const QString& userId) {
    if (m_entries.isEmpty())
        return;
    for (const Entry& e : qAsConst(m_entries))
        if (e.userId == userId) {
            e.button->setChecked(true);
            return;
        }
    // An id without a row, such as an excluded user's, selects the first person instead.
    m_entries.first().button->setChecked(true);
}

void TaskPersonSingleSelectWin::setSelectAttn(QString name, QString mail, QString user_id) {
    Q_UNUSED(name)
    Q_UNUSED(mail)
    for (const Entry& e : qAsConst(m_entries))
        if (e.userId == user_id) {
            e.button->setChecked(true);
            // Scrolls the row to the top of the view where possible. The scroll bar limits the
            // value: with a maximum of 300, a button at 500 scrolls to 300.
            ui->tpssw_scrollArea->verticalScrollBar()->setValue(e.button->y());
        }
    // The pick now shows in the list, so it is taken out of the search field. This happens even if
    // the user has no row, in which case the selection stays as it was.
    m_search->removeUserIds({user_id});
}

void TaskPersonSingleSelectWin::on_tpssw_makesure_pushButton_clicked() {
    // When the typed names cannot be settled, nothing is announced and the window stays as it is.
    if (!m_search->settleTypedNames(QStringLiteral("提示")))
        return;
    emit sigSelectPersonChange();
}

void TaskPersonSingleSelectWin::keyPressEvent(QKeyEvent* e) {
    // Key_Return is the main key; the keypad's Enter is Key_Enter and does not confirm. The event
    // goes on to the base class in either case.
    if (e->key() == Qt::Key_Return && (e->modifiers() & Qt::ControlModifier))
        on_tpssw_makesure_pushButton_clicked();
    ComWidget::keyPressEvent(e);
}

void TaskPersonSingleSelectWin::closeEvent(QCloseEvent* e) {
    // Sent before the base class handles the close, so listeners hear of it first.
    emit sigClosePersonSingleSelectWin();
    ComWidget::closeEvent(e);
}
