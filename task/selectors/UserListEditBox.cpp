#include "task/selectors/UserListEditBox.h"

#include "app/CommonUtils.h"
#include "contacts/Im_UserItemData.h"
#include "task/selectors/MailAddrText.h"
#include "task/selectors/PersonNames.h"
#include "task/selectors/UserDisp.h"
#include "task/selectors/UserEdit.h"
#include "task/selectors/UserList.h"
#include "ui/frame/FlowLayout.h"

#include <QKeyEvent>

UserListEditBox::UserListEditBox(QWidget* parent) : TokenEditBox(parent) {
    startFlow();
    // Once for all tokens (see UserDisp).
    content()->setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    setPlaceholder(tr("输入姓名或拼音首字母"));
}

TokenSuggestionList* UserListEditBox::newSuggestionList() { return new UserList(this); }

TokenEdit* UserListEditBox::newEdit() { return new UserEdit(QString(), itemHeight(), content()); }

// A person token shows the name and a ";".
TokenDisp* UserListEditBox::newEntryToken(const QString& name, const QString& mail, const QString& id) {
    return new UserDisp(name + QLatin1Char(';'), mail, id, itemHeight(), content());
}

void UserListEditBox::showEntry(TokenDisp* token, const QString& name, const QString& mail,
                                const QString& id) {
    if (auto* user = qobject_cast<UserDisp*>(token))
        user->setUser(name + QLatin1Char(';'), mail, id);
}

// clear(), not setText(): the typed text stays in the field's undo history.
void UserListEditBox::clearPickedField(TokenEdit* field) { field->clear(); }

UserList* UserListEditBox::suggestionList() const { return static_cast<UserList*>(suggestions()); }

void UserListEditBox::setUserMap(const QMap<QString, Im_UserItemData*>& users) {
    m_users = completionsOf(users);
}

QMap<QString, UserCompletionInfo>
UserListEditBox::completionsOf(const QMap<QString, Im_UserItemData*>& users) {
    QMap<QString, UserCompletionInfo> out;
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
        const Im_UserItemData* u = it.value();
        if (!u)
            continue;
        out.insert(u->id(), UserCompletionInfo{u->id(), u->simpleId(), u->name(), u->namePinyin(),
                                               u->nameInitials(), u->email()});
    }
    return out;
}

void UserListEditBox::tokenRemoved(TokenDisp* token) {
    if (!token->tokenId().isEmpty())
        emit availableMailDelete(token->text().left(token->text().size() - 1), token->toolTip(),
                                 token->tokenId());
}

void UserListEditBox::addSuggestions(const QString& text) {
    for (const UserCompletionInfo& u : qAsConst(m_users))
        if (PersonNames::offers(u, text))
            addSuggestion(MailAddrText::rowText(u.name, u.simpleId), u.id);
}

QStringList UserListEditBox::idsNamedBy(const QString& text) const {
    return PersonNames::idsNamedBy(m_users, text);
}

QString UserListEditBox::finishTypedNames() {
    QStringList told;
    for (int i = 0; i < flowLayout()->count(); i += 2) {
        auto* edit = qobject_cast<UserEdit*>(widgetAt(i));
        if (!edit || edit->text().isEmpty())
            continue;
        QStringList taken;
        const QStringList left = PersonNames::settleParts(
            m_users, PersonNames::partsOf(edit->text()), [&taken](const QString& id) { taken << id; }, told);
        if (left.isEmpty())
            clearPickedField(edit);
        else if (!taken.isEmpty())
            edit->setText(left.join(QLatin1Char(';')));
        for (const QString& id : qAsConst(taken)) {
            if (hasTokenWithId(id))
                continue;
            const UserCompletionInfo u = m_users.value(id);
            if (placeEntry(indexOfWidget(edit), u.name, u.email, u.id))
                updatePlaceholder();
        }
        i = indexOfWidget(edit);
    }
    // A field's text set to what is left has filled the list again.
    suggestions()->hide();
    return told.join(QLatin1Char('\n'));
}

bool UserListEditBox::settleTypedNames(const QString& title) {
    const QString told = finishTypedNames();
    if (told.isEmpty())
        return true;
    UserEdit* left = nullptr;
    for (int i = 0; i < flowLayout()->count() && !left; i += 2)
        if (auto* edit = qobject_cast<UserEdit*>(widgetAt(i)); edit && !edit->text().trimmed().isEmpty())
            left = edit;
    PersonNames::tellUnsettled(window(), title, told, left);
    if (left)
        scrollToWidget(left);
    return false;
}

void UserListEditBox::mailEditFinishedHandle(QWidget* widget, QString text) {
    if (text.isEmpty())
        return;
    if (isSingleUser() && flowLayout()->count() > 1) {
        if (auto* token = qobject_cast<UserDisp*>(widgetAt(1)))
            token->setUser(text, QString(), QString());
        return;
    }
    const int index = indexOfWidget(widget);
    if (index < 0)
        return;
    insertToken(index, new UserDisp(text, QString(), QString(), itemHeight(), content()));
    tokenAdded();
    updatePlaceholder();
}

void UserListEditBox::addUserIds(const QStringList& ids) {
    for (const QString& id : ids) {
        if (hasTokenWithId(id) || !m_users.contains(id))
            continue;
        const UserCompletionInfo u = m_users.value(id);
        if (placeEntry(flowLayout()->count() - 1, u.name, u.email, u.id))
            updatePlaceholder();
    }
}

void UserListEditBox::removeUserIds(const QStringList& ids) { removeTokensById(ids); }

void UserListEditBox::setUserIds(const QStringList& ids) {
    QStringList current;
    getUserIds(current);
    syncLists(
        current, ids, [this](const QStringList& gone) { removeUserIds(gone); },
        [this](const QStringList& added) { addUserIds(added); });
}

void UserListEditBox::getUserIds(QStringList& out) const { appendTokenIds(out); }

void UserListEditBox::getUserMails(QStringList& out) const {
    for (int i = 1; i < flowLayout()->count(); i += 2)
        if (QWidget* w = widgetAt(i); w && !w->toolTip().isEmpty())
            out << w->toolTip();
}

void UserListEditBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        emit sigAcceptEscKeyPress();
        e->ignore();
        return;
    }
    TokenEditBox::keyPressEvent(e);
}
