#include "task/selectors/UserListEditBox.h"

#include "contacts/Im_UserItemData.h"
#include "task/selectors/TokenFlow.h"
#include "task/selectors/UserDisp.h"
#include "task/selectors/UserEdit.h"
#include "task/selectors/UserList.h"
#include "ui/frame/FlowLayout.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

UserListEditBox::UserListEditBox(QWidget* parent) : QScrollArea(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(this);
    m_layout = new FlowLayout(m_content, 0, 0, 0);
    setWidget(m_content);
    m_firstEdit = makeEdit();
    m_layout->addWidget(m_firstEdit);
    m_list = new UserList(this);
    connect(m_list, &UserList::mailAddrSelecte, this, &UserListEditBox::mailListSelectHandle);
    setPlaceholder(tr("输入姓名或拼音首字母"));
}

UserListEditBox::~UserListEditBox() {
    while (m_layout->count() > 0) {
        QLayoutItem* item = m_layout->takeAt(0);
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_list->clear();
}

UserEdit* UserListEditBox::makeEdit() {
    auto* edit = new UserEdit(QString(), m_itemHeight, m_content);
    connect(edit, &UserEdit::mailEditChanged, this, &UserListEditBox::mailEditChangedHandle);
    connect(edit, &UserEdit::mailEditFinished, this, &UserListEditBox::mailEditFinishedHandle);
    connect(edit, &UserEdit::focusLeft, this, &UserListEditBox::focusLeftHandle);
    connect(edit, &UserEdit::focusRight, this, &UserListEditBox::focusRightHandle);
    connect(edit, &UserEdit::deletePre, this, &UserListEditBox::editDeletePreHandle);
    connect(edit, &UserEdit::deleteNext, this, &UserListEditBox::editDeleteNextHandle);
    return edit;
}

void UserListEditBox::setUserMap(const QMap<QString, Im_UserItemData*>& users) {
    m_users.clear();
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
        const Im_UserItemData* u = it.value();
        if (!u)
            continue;
        m_users.insert(u->id(), UserCompletionInfo{u->id(), u->simpleId(), u->name(), u->namePinyin(),
                                                   u->nameInitials(), u->email()});
    }
}

void UserListEditBox::setItemHeight(int height) {
    m_itemHeight = height;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto* line = qobject_cast<QLineEdit*>(widgetAt(i)))
            line->setFixedHeight(height);
}

void UserListEditBox::setSingleUser(bool on) { m_singleUser = on; }

void UserListEditBox::setPlaceholder(const QString& text) {
    m_placeholder = text;
    if (m_tokenCount == 0)
        if (auto* edit = qobject_cast<UserEdit*>(widgetAt(0)))
            edit->setPlaceholder(text);
}

void UserListEditBox::focusLastEdit() {
    if (QWidget* w = widgetAt(m_layout->count() - 1))
        w->setFocus(Qt::OtherFocusReason);
}

QWidget* UserListEditBox::widgetAt(int index) const {
    QLayoutItem* item = m_layout->itemAt(index);
    return item ? item->widget() : nullptr;
}

int UserListEditBox::indexOfWidget(QWidget* w) const { return w ? m_layout->indexOf(w) : -1; }

bool UserListEditBox::isShown(const QString& id) const {
    for (int i = 1; i < m_layout->count() - 1; i += 2)
        if (QWidget* w = widgetAt(i); w && w->whatsThis() == id)
            return true;
    return false;
}

void UserListEditBox::insertToken(int index, const QString& text, const QString& mail, const QString& id) {
    auto* token = new UserDisp(text, mail, id, m_itemHeight, m_content);
    connect(token, &UserDisp::deleteDisp, this, &UserListEditBox::deleteDispHandle);
    connect(token, &UserDisp::focusLeft, this, &UserListEditBox::focusLeftHandle);
    connect(token, &UserDisp::focusRight, this, &UserListEditBox::focusRightHandle);
    m_layout->insertWidget(index, token);
    m_layout->insertWidget(index, makeEdit());
}

void UserListEditBox::takeOut(int index) { TokenFlow::disposeItem(m_layout->takeAt(index)); }

void UserListEditBox::tokenRemoved(const QString& text, const QString& mail, const QString& id) {
    if (!id.isEmpty())
        emit availableMailDelete(text.left(text.size() - 1), mail, id);
    --m_tokenCount;
    updatePlaceholder();
}

void UserListEditBox::updatePlaceholder() {
    if (m_tokenCount == 0) {
        if (auto* edit = qobject_cast<UserEdit*>(widgetAt(0)))
            edit->setPlaceholder(m_placeholder);
    } else if (auto* edit = qobject_cast<UserEdit*>(widgetAt(m_layout->count() - 1))) {
        edit->setPlaceholder(QString());
    }
}

void UserListEditBox::scrollToWidget(QWidget* w) { TokenFlow::scrollToWidget(this, w); }

void UserListEditBox::mailEditChangedHandle(QWidget* widget, QString text) {
    m_list->beginFill(widget);
    if (!text.isEmpty()) {
        for (const UserCompletionInfo& u : qAsConst(m_users)) {
            if (!u.name.contains(text) && !u.pinyin.contains(text) && !u.pinyinInitials.contains(text) &&
                !u.simpleId.contains(text))
                continue;
            auto* row =
                new QListWidgetItem(u.name + QLatin1Char('<') + u.simpleId + QLatin1Char('>'), m_list);
            row->setData(Qt::WhatsThisRole, u.id);
        }
    }
    m_list->endFill(m_list->heightForRows(7),
                    [widget] { return widget->mapToGlobal(QPoint(0, widget->height())); });
}

void UserListEditBox::mailEditFinishedHandle(QWidget* widget, QString text) {
    if (text.isEmpty())
        return;
    if (m_singleUser && m_layout->count() > 1) {
        if (auto* token = qobject_cast<UserDisp*>(widgetAt(1)))
            token->setUser(text, QString(), QString());
        return;
    }
    const int index = indexOfWidget(widget);
    if (index < 0)
        return;
    insertToken(index, text, QString(), QString());
    ++m_tokenCount;
    updatePlaceholder();
}

void UserListEditBox::mailListSelectHandle(QWidget* widget, QString name, QString mail, QString id) {
    const bool present = isShown(id);
    auto* edit = qobject_cast<UserEdit*>(widget);
    if (edit) {
        edit->clear();
        edit->setFocus(Qt::OtherFocusReason);
    }
    if (present)
        return;
    if (m_singleUser && m_layout->count() > 1) {
        if (auto* token = qobject_cast<UserDisp*>(widgetAt(1)))
            token->setUser(name + QLatin1Char(';'), mail, id);
        emit availableMailAdd(name, mail, id);
        return;
    }
    const int index = indexOfWidget(widget);
    if (index < 0)
        return;
    insertToken(index, name + QLatin1Char(';'), mail, id);
    emit availableMailAdd(name, mail, id);
    ++m_tokenCount;
    updatePlaceholder();
    scrollToWidget(widget);
}

void UserListEditBox::addUserIds(const QStringList& ids) {
    for (const QString& id : ids) {
        if (isShown(id) || !m_users.contains(id))
            continue;
        const UserCompletionInfo u = m_users.value(id);
        if (m_singleUser && m_layout->count() >= 2) {
            if (auto* token = qobject_cast<UserDisp*>(widgetAt(1)))
                token->setUser(u.name + QLatin1Char(';'), u.email, u.id);
            emit availableMailAdd(u.name, u.email, u.id);
            continue;
        }
        insertToken(m_layout->count() - 1, u.name + QLatin1Char(';'), u.email, u.id);
        emit availableMailAdd(u.name, u.email, u.id);
        ++m_tokenCount;
        updatePlaceholder();
    }
}

void UserListEditBox::removeUserIds(const QStringList& ids) {
    for (const QString& id : ids) {
        for (int i = 1; i < m_layout->count(); i += 2) {
            auto* token = qobject_cast<UserDisp*>(widgetAt(i));
            if (!token || token->whatsThis() != id)
                continue;
            const QString text = token->text();
            const QString mail = token->toolTip();
            auto* edit = qobject_cast<UserEdit*>(widgetAt(i - 1));
            const QString before = edit ? edit->text() : QString();
            takeOut(i);
            takeOut(i - 1);
            if (!before.isEmpty())
                if (auto* after = qobject_cast<UserEdit*>(widgetAt(i - 1)))
                    after->setText(before + after->text());
            tokenRemoved(text, mail, id);
            break;
        }
    }
}

void UserListEditBox::setUserIds(const QStringList& ids) {
    QStringList current;
    getUserIds(current);
    QStringList gone;
    for (const QString& id : qAsConst(current))
        if (!ids.contains(id))
            gone << id;
    QStringList added;
    for (const QString& id : ids)
        if (!current.contains(id))
            added << id;
    if (!gone.isEmpty())
        removeUserIds(gone);
    if (!added.isEmpty())
        addUserIds(added);
}

void UserListEditBox::getUserIds(QStringList& out) const {
    for (int i = 1; i < m_layout->count(); i += 2)
        if (QWidget* w = widgetAt(i); w && !w->whatsThis().isEmpty())
            out << w->whatsThis();
}

void UserListEditBox::getUserMails(QStringList& out) const {
    for (int i = 1; i < m_layout->count(); i += 2)
        if (QWidget* w = widgetAt(i); w && !w->toolTip().isEmpty())
            out << w->toolTip();
}

void UserListEditBox::deleteDispHandle(QWidget* widget) {
    const int c = indexOfWidget(widget);
    auto* token = qobject_cast<UserDisp*>(widgetAt(c));
    auto* before = qobject_cast<UserEdit*>(widgetAt(c - 1));
    auto* after = qobject_cast<UserEdit*>(widgetAt(c + 1));
    if (c < 1 || !token || !before || !after)
        return;
    const QString text = token->text();
    const QString mail = token->toolTip();
    const QString id = token->whatsThis();
    const QString typed = before->text();
    takeOut(c);
    takeOut(c - 1);
    if (!typed.isEmpty()) {
        after->setText(typed + after->text());
        after->setFocus(Qt::OtherFocusReason);
        scrollToWidget(after);
    }
    tokenRemoved(text, mail, id);
}

void UserListEditBox::editDeletePreHandle(QWidget* widget) {
    const int b = indexOfWidget(widget);
    auto* edit = qobject_cast<UserEdit*>(widget);
    if (b < 1 || !edit)
        return;
    auto* token = qobject_cast<UserDisp*>(widgetAt(b - 1));
    auto* before = qobject_cast<UserEdit*>(widgetAt(b - 2));
    if (!token || !before)
        return;
    const QString text = token->text();
    const QString mail = token->toolTip();
    const QString id = token->whatsThis();
    const QString typed = before->text();
    takeOut(b - 1);
    takeOut(b - 2);
    if (!typed.isEmpty()) {
        edit->setText(typed + edit->text());
        edit->setCursorPosition(typed.size());
    }
    tokenRemoved(text, mail, id);
    scrollToWidget(edit);
}

void UserListEditBox::editDeleteNextHandle(QWidget* widget) {
    const int b = indexOfWidget(widget);
    auto* edit = qobject_cast<UserEdit*>(widget);
    if (b < 0 || b >= m_layout->count() - 1 || !edit)
        return;
    auto* token = qobject_cast<UserDisp*>(widgetAt(b + 1));
    auto* after = qobject_cast<UserEdit*>(widgetAt(b + 2));
    if (!token || !after)
        return;
    const QString text = token->text();
    const QString mail = token->toolTip();
    const QString id = token->whatsThis();
    const QString typed = after->text();
    takeOut(b + 1);
    takeOut(b + 1);
    if (!typed.isEmpty()) {
        const int pos = edit->cursorPosition();
        edit->setText(edit->text() + typed);
        edit->setCursorPosition(pos);
    }
    tokenRemoved(text, mail, id);
    scrollToWidget(edit);
}

void UserListEditBox::focusLeftHandle(QWidget* widget) {
    if (QWidget* w = widgetAt(indexOfWidget(widget) - 1)) {
        w->setFocus(Qt::OtherFocusReason);
        scrollToWidget(w);
    }
}

void UserListEditBox::focusRightHandle(QWidget* widget) {
    const int index = indexOfWidget(widget);
    if (QWidget* w = index >= 0 ? widgetAt(index + 1) : nullptr) {
        w->setFocus(Qt::OtherFocusReason);
        scrollToWidget(w);
    }
}

void UserListEditBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        emit sigAcceptEscKeyPress();
        e->ignore();
        return;
    }
    QScrollArea::keyPressEvent(e);
}

void UserListEditBox::mousePressEvent(QMouseEvent* e) {
    const int count = m_layout->count();
    if (count == 1) {
        if (QWidget* w = widgetAt(0))
            w->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QList<QWidget*> rowEnds = TokenFlow::rowEndEdits(m_layout);
    if (rowEnds.isEmpty())
        return;
    int y = qRound(e->localPos().y());
    if (verticalScrollBar()->isVisible())
        y += verticalScrollBar()->value();
    int row = int(std::ceil(double(y) / m_itemHeight)) - 1;
    row = qBound(0, row, rowEnds.size() - 1);
    if (QWidget* w = rowEnds.at(row))
        w->setFocus(Qt::OtherFocusReason);
}
