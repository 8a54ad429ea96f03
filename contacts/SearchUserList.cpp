/*
 * Shows the matches as a Qt popup and decides for each key whether the list or the search field
 * gets it. Movement keys stay in the list, Enter takes the current row as a click would, and other
 * keys apart from Escape close the list and go on to the field, whose text change may open it
 * again. A taken row is announced through Dg_InnerSignal with the window id, then
 * sigSelectFinished lets the field clear itself.
 */
#include "contacts/SearchUserList.h"
#include "contacts/Im_Item.h"

#include "app/CommonUtils.h"
#include "contacts/Dg_InnerSignal.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"

#include <QCoreApplication>
#include <QKeyEvent>

SearchUserList::SearchUserList(const QString& windowId, QWidget* parent)
    : QListWidget(parent), m_windowId(windowId) {
    setObjectName(QStringLiteral("SearchUserList"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/discussgroupoperate.qss")));
    setWindowFlags(Qt::Popup);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // Every row is one line of text: the view need not measure each of thousands of matches.
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemClicked, this, &SearchUserList::itemClickedHandle);
}

void SearchUserList::itemClickedHandle(QListWidgetItem* item) {
    hide();
    if (!item)
        return;
    // The id is looked up in the hub again at this point; if the user has gone since the list was
    // filled, sig_searched is skipped but the search still ends.
    const QString id = item->data(Qt::UserRole + 1).toString();
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        if (Im_UserItemData* user = hub->allUserItems().value(id))
            if (Dg_InnerSignal* sig = Dg_InnerSignal::instance())
                emit sig->sig_searched(user, m_windowId);
    // The field answers by clearing its text, which clears this list and deletes `item`, so `item`
    // must not be used after this.
    emit sigSelectFinished();
}

bool SearchUserList::event(QEvent* e) {
    QWidget* field = focusProxy();
    // Presses on rows go to the viewport and do not pass here; what arrives is a press outside the
    // popup or on its border, which closes it.
    if (e->type() == QEvent::MouseButtonPress) {
        hide();
        if (field)
            field->setFocus();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        switch (key->key()) {
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return QListWidget::event(e);
        case Qt::Key_Escape:
            if (field)
                field->setFocus();
            hide();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            hide();
            emit itemClicked(currentItem());
            return true;
        default:
            // Hide before forwarding: the key may change the field's text and reopen the list, and
            // a later hide() would close that new one.
            hide();
            if (field) {
                field->setFocus();
                QCoreApplication::sendEvent(field, e);
            }
            return true;
        }
    }
    return QListWidget::event(e);
}
