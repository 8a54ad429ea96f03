/*
 * Lists matching colleagues in a popup above the field while the user types. Each text change runs
 * textChangedHandle, which refills the popup from the hub's users through matchUsers and either
 * shows or hides it. A choice in the popup comes back as slotSelectFinished, whose clear() changes
 * the text once more and so empties and hides the list. The field and its popup are siblings under
 * the same parent widget.
 */
#include "contacts/SearchUserEdit.h"
#include "contacts/Im_Item.h"

#include "app/CommonUtils.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/SearchUserList.h"
#include "ui/frame/PopupPlacement.h"

SearchUserEdit::SearchUserEdit(const QString& windowId, const QString& placeholder, int searchMode,
                               QWidget* parent)
    : QLineEdit(parent), m_windowId(windowId), m_searchMode(searchMode),
      m_popup(new SearchUserList(windowId, parent)) {
    setObjectName(QStringLiteral("SearchUserEdit"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/discussgroupoperate.qss")));
    setFrame(false);
    setPlaceholderText(placeholder);
    setFixedHeight(21);
    m_popup->hide();
    connect(m_popup, &SearchUserList::sigSelectFinished, this, &SearchUserEdit::slotSelectFinished);
    connect(this, &QLineEdit::textChanged, this, &SearchUserEdit::textChangedHandle);
}

QList<Im_UserItemData*> SearchUserEdit::matchUsers(const QMap<QString, Im_UserItemData*>& users,
                                                   const QString& text) {
    QList<Im_UserItemData*> out;
    // Every string contains the empty string, so without this test an empty field would match all
    // users.
    if (text.isEmpty())
        return out;
    const QString lower = text.toLower();
    for (Im_UserItemData* u : users) {
        if (u->name().contains(text) || u->namePinyin().contains(lower) ||
            u->nameInitials().contains(lower) || u->email().contains(text))
            out.append(u);
    }
    return out;
}

void SearchUserEdit::textChangedHandle(const QString& text) {
    m_popup->setFocusProxy(this);
    // Painting stays off while the rows are rebuilt; both ways out of this method have to turn it
    // on again.
    m_popup->setUpdatesEnabled(false);
    m_popup->clear();
    Im_UserListManager* hub = Im_UserListManager::instance();
    // Bit 0 of the mode admits colleagues: 1 & 1 lists them, whereas a mode of 2 leaves the list
    // empty and hidden.
    if (hub && !text.isEmpty() && (m_searchMode & 1)) {
        for (Im_UserItemData* u : matchUsers(hub->allUserItems(), text)) {
            auto* item = new QListWidgetItem(u->name());
            item->setData(Qt::UserRole + 2, 1);
            // SearchUserList::itemClickedHandle reads the id back from this same role, so the two
            // must change together.
            item->setData(Qt::UserRole + 1, u->id());
            m_popup->addItem(item);
        }
    }
    if (m_popup->count() == 0) {
        m_popup->setUpdatesEnabled(true);
        m_popup->hide();
        return;
    }
    // Gives Enter a row to take at once, since the popup acts on its current item.
    m_popup->setCurrentRow(0);
    m_popup->adjustSize();
    m_popup->setUpdatesEnabled(true);
    // Needs the height adjustSize() has just set: with a 200 px popup and the field's top at 500,
    // the popup starts at 300 and ends at the field.
    const QPoint above = mapToGlobal(QPoint(2, -m_popup->height()));
    m_popup->setGeometry(keepPopupInside(QRect(above, m_popup->size()), popupScreenArea(above)));
    m_popup->show();
    m_popup->setFocus();
}

void SearchUserEdit::slotSelectFinished() { clear(); }
