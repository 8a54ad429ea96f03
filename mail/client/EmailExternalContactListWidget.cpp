/*
 * Fills a list widget with one row per external contact and carries out what the row buttons ask
 * for. Each row widget holds the contact's id, and the slots find a row again by that id, since
 * row numbers shift when one is removed. Running deletions and open editors are kept in two maps
 * under the same id, which holds a contact to one entry in each. A deletion changes the list only
 * after its action reports success, an edit only after its editor reports that it finished. Both
 * then go through contactsChanged(), which tells the other views.
 */
#include "mail/client/EmailExternalContactListWidget.h"

#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "mail/actions/ActInBoxContactDelete.h"
#include "mail/client/EmailAddContact.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/EmailExternalContactListWidgetItem.h"
#include "mail/storage/DbInBoxContact.h"
#include "storage/DBManager.h"
#include "storage/UserStoreSource.h"
#include "ui/frame/MessageBoxes.h"

namespace {

// Reads the whole contact table anew at each call. An empty per-user path means there is no
// contact database to ask, and the answer is then an empty list.
QList<InBoxContactInfo> liveContacts(UserStoreSource& stores) {
    QList<InBoxContactInfo> contacts;
    if (!DBManager::perUserDbPath(DBFile::InboxContact).isEmpty())
        stores.inboxContactDb()->getAllContacts(contacts);
    return contacts;
}

} // namespace

EmailExternalContactListWidget::EmailExternalContactListWidget(UserStoreSource& stores, QWidget* parent,
                                                               bool find)
    : QListWidget(parent), m_stores(stores), m_find(find) {
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/emailcontacts.qss")));
    // Clicks in the find form must not select through the view itself: slotOnClickedListWidget()
    // sets check mark and selection together.
    if (find)
        setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows stay in the order they are appended, which is what puts a later addition at the end.
    setSortingEnabled(false);
    setObjectName(QStringLiteral("listWidget"));
    connect(this, &QListWidget::clicked, this, &EmailExternalContactListWidget::slotOnClickedListWidget);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigEmailAddContact, this,
                &EmailExternalContactListWidget::slotEmailAddContactUpdata);
    for (const InBoxContactInfo& c : liveContacts(m_stores))
        addContactRow(c.nickName, c.address, c.tel, c.uuid);
}

// The deletions were made without a parent, so they are cancelled and freed here. The editors are
// held by QPointer: one that is already gone reads as null and is passed over.
EmailExternalContactListWidget::~EmailExternalContactListWidget() {
    for (ActInBoxContactDelete* a : qAsConst(m_deletions)) {
        a->cancel();
        a->deleteLater();
    }
    for (const QPointer<EmailAddContact>& e : qAsConst(m_editors))
        if (e)
            e->deleteLater();
}

// Null for a row number outside the list, as well as for an item that has no row widget.
EmailExternalContactListWidgetItem* EmailExternalContactListWidget::rowWidget(int row) const {
    return qobject_cast<EmailExternalContactListWidgetItem*>(itemWidget(item(row)));
}

// The item belongs to the list from its construction, and setItemWidget() hands the row widget
// over too. The row's signals are connected here once, so each way of adding a contact must come
// through this method.
void EmailExternalContactListWidget::addContactRow(const QString& nickName, const QString& address,
                                                   const QString& tel, const QString& uuid) {
    auto* it = new QListWidgetItem(this);
    it->setSizeHint(QSize(500, 30));
    auto* row = new EmailExternalContactListWidgetItem(this, m_find);
    connect(row, &EmailExternalContactListWidgetItem::sigClickDeleteItem, this,
            &EmailExternalContactListWidget::slotClickDeleteItem);
    connect(row, &EmailExternalContactListWidgetItem::sigClickWriteEmailItem, this,
            &EmailExternalContactListWidget::slotClickWriteEmailItem);
    connect(row, &EmailExternalContactListWidgetItem::sigClickEditItem, this,
            &EmailExternalContactListWidget::slotClickEditItem);
    // Giving an item a check state is what makes it checkable on screen. Manage rows get none and
    // read as Unchecked, so checkedMailAddrs() finds nothing in that form.
    if (m_find)
        it->setCheckState(Qt::Unchecked);
    row->setContact(nickName, address, tel, uuid);
    setItemWidget(it, row);
}

// A linear search that gives the row number, or -1 when no row has this id.
int EmailExternalContactListWidget::findRowById(const QString& id) const {
    for (int i = 0; i < count(); ++i) {
        const EmailExternalContactListWidgetItem* row = rowWidget(i);
        if (row && row->contactId() == id)
            return i;
    }
    return -1;
}

// Two audiences: the list's own signal for whoever holds this list, and the application-wide hub
// signal for the mail views. Without a hub only the first is sent.
void EmailExternalContactListWidget::contactsChanged() {
    emit sigUpdataFindExternalContactsList();
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigInBoxSyncEnd();
}

// The signal goes out only on a hit and before the row is marked. The find form adds the row to
// those already checked, while the manage form makes it the single current row. An empty id
// matches nothing.
bool EmailExternalContactListWidget::selectContactById(const QString& id) {
    if (id.isEmpty() || !selectionModel())
        return false;
    for (int i = 0; i < count(); ++i) {
        const EmailExternalContactListWidgetItem* row = rowWidget(i);
        if (!row)
            return false;
        if (row->contactId() != id)
            continue;
        emit sigFindExtContactDisplay();
        if (m_find) {
            item(i)->setCheckState(Qt::Checked);
            selectionModel()->select(indexFromItem(item(i)), QItemSelectionModel::Select);
        } else {
            setCurrentItem(item(i));
        }
        return true;
    }
    return false;
}

// Appends to `out` without clearing it, so the addresses of several lists can be gathered in one.
// The address is the text the row shows, not a fresh read of the store.
void EmailExternalContactListWidget::checkedMailAddrs(QStringList& out) const {
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            if (const EmailExternalContactListWidgetItem* row = rowWidget(i))
                out << row->shownAddress();
}

// Toggles check mark and selection in the same step; changing one alone would leave the highlight
// and the checked addresses telling different things. The manage form ignores the click.
void EmailExternalContactListWidget::slotOnClickedListWidget(QModelIndex index) {
    if (!m_find || !index.isValid() || !selectionModel())
        return;
    QListWidgetItem* it = item(index.row());
    if (it->checkState() == Qt::Checked) {
        it->setCheckState(Qt::Unchecked);
        selectionModel()->select(index, QItemSelectionModel::Deselect);
    } else {
        it->setCheckState(Qt::Checked);
        selectionModel()->select(index, QItemSelectionModel::Select);
    }
}

void EmailExternalContactListWidget::slotClickDeleteItem(QString itemId) {
    if (itemId.isEmpty()) {
        qvLog(LogName::Info)->print(3, "[mail] contact delete without id");
        return;
    }
    // A second click while the server has not answered yet starts no second request.
    if (m_deletions.contains(itemId))
        return;
    // The question box runs its own event loop, in which this list can be destroyed. The guard is
    // looked at before any member is touched again. A nonzero answer means the user did not
    // confirm.
    QPointer<EmailExternalContactListWidget> self(this);
    if (askTwoButtonBox(nullptr, tr("删除联系人"), tr("删除后将无法找回。 确定永久删除此联系人吗？"),
                        tr("确定"), tr("取消"), 3) ||
        !self)
        return;
    auto* action = new ActInBoxContactDelete(m_stores);
    action->setReq(itemId);
    connect(action, &ActInBoxContactDelete::sigGetHttpResult, this,
            &EmailExternalContactListWidget::slotHandleDeleteAct);
    // Entered before start(), so that a result arriving at once already finds its entry to remove.
    m_deletions.insert(itemId, action);
    action->start();
}

void EmailExternalContactListWidget::slotHandleDeleteAct(bool result, QString message, QString itemId) {
    if (result) {
        const int row = findRowById(itemId);
        if (row >= 0) {
            // takeItem() gives the item back to the caller, who must delete it. A row that is
            // already gone gives -1 and is skipped, but the views are still told.
            removeItemWidget(item(row));
            delete takeItem(row);
        }
        // An emptied list keeps following additions and clicks: nothing is disconnected.
        contactsChanged();
    } else {
        execCloseBox(nullptr, tr("提示"), tr("删除邮箱通讯录联系人失败，请重试，注意：%1").arg(message), 1);
    }
    // The action is the sender of the signal being handled, so it is freed later and not on the
    // spot. Taking it out of the map lets the same contact be tried again.
    if (ActInBoxContactDelete* a = m_deletions.take(itemId))
        a->deleteLater();
}

void EmailExternalContactListWidget::slotClickWriteEmailItem(QString mailBox) {
    if (EmailCtrlModel* ctrl = EmailCtrlModel::instance())
        ctrl->openCreateNewMailWidTo(QStringList{mailBox});
}

// One editor per contact: a second click brings the open one to the front. An entry whose editor
// has been destroyed reads as null, and a new editor replaces it.
void EmailExternalContactListWidget::slotClickEditItem(QString id, QString name, QString mailBox,
                                                       QString phone) {
    if (EmailAddContact* open = m_editors.value(id)) {
        open->activateWindow();
        return;
    }
    auto* editor = new EmailAddContact(m_stores, this, false);
    connect(editor, &EmailAddContact::sigModifMsgFinish, this,
            &EmailExternalContactListWidget::slotModifContactMsgFinish);
    connect(editor, &EmailAddContact::sigCloseAddContactWidget, this,
            &EmailExternalContactListWidget::slotClearEditEmailContactMap);
    editor->setContactId(id);
    editor->setNameText(name);
    editor->setMailBoxText(mailBox);
    editor->setPhoneText(phone);
    editor->show();
    m_editors.insert(id, editor);
}

void EmailExternalContactListWidget::slotModifContactMsgFinish(QString id, QString name, QString mailBox,
                                                               QString phone) {
    const int row = findRowById(id);
    EmailExternalContactListWidgetItem* w = row >= 0 ? rowWidget(row) : nullptr;
    if (!w)
        return;
    w->setShown(name, mailBox, phone);
    contactsChanged();
    slotClearEditEmailContactMap(mailBox, id);
}

// Reached from the editor's own close signal and after a finished edit; the second arrival for an
// id finds no entry and does nothing. The editor may still be emitting, hence deleteLater().
void EmailExternalContactListWidget::slotClearEditEmailContactMap(QString, QString id) {
    if (!m_editors.contains(id))
        return;
    if (EmailAddContact* e = m_editors.take(id))
        e->deleteLater();
}

// The signal carries only the id, so the contact's fields are looked up in the store. If the id is
// not there no row is added, yet the signal for the find list is still sent.
void EmailExternalContactListWidget::slotEmailAddContactUpdata(QString contactId) {
    for (const InBoxContactInfo& c : liveContacts(m_stores)) {
        if (c.uuid == contactId) {
            addContactRow(c.nickName, c.address, c.tel, c.uuid);
            break;
        }
    }
    emit sigUpdataFindExternalContactsList();
}
