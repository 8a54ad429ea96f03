#include "task/selectors/MailAddrEditBox.h"

#include "app/CommonUtils.h"
#include "app/Pinyin.h"
#include "contacts/Im_UserItemData.h"
#include "task/selectors/MailAddrDisp.h"
#include "task/selectors/MailAddrEdit.h"
#include "task/selectors/MailAddrList.h"
#include "task/selectors/MailAddrText.h"
#include "task/selectors/PersonNames.h"
#include "ui/frame/FlowLayout.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>

MailAddrEditBox::MailAddrEditBox(QWidget* parent) : TokenEditBox(parent) {
    setObjectName(QStringLiteral("MailAddrEditBox"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewmail.qss")));
    startFlow();
    verticalScrollBar()->setPageStep(35);
    verticalScrollBar()->setSingleStep(35);
    setPlaceholder(tr("输入姓名或拼音首字母"));
}

TokenSuggestionList* MailAddrEditBox::newSuggestionList() { return new MailAddrList(this); }

TokenEdit* MailAddrEditBox::newEdit() { return new MailAddrEdit(QString(), itemHeight(), content()); }

TokenDisp* MailAddrEditBox::newEntryToken(const QString& name, const QString& mail, const QString& id) {
    return new MailAddrDisp(name, mail, id, itemHeight(), content());
}

void MailAddrEditBox::showEntry(TokenDisp* token, const QString& name, const QString& mail,
                                const QString& id) {
    if (auto* addr = qobject_cast<MailAddrDisp*>(token))
        addr->setAddr(name, mail, id);
}

// setText(), not clear(): nothing of the picked text is left to undo.
void MailAddrEditBox::clearPickedField(TokenEdit* field) { field->setText(QString()); }

MailAddrList* MailAddrEditBox::suggestionList() const { return static_cast<MailAddrList*>(suggestions()); }

void MailAddrEditBox::setNoAutoResize(bool on) { m_noAutoResize = on; }

void MailAddrEditBox::setContactMap(const QMap<QString, Im_UserItemData*>& users,
                                    const QList<InBoxContactInfo>& externals) {
    m_contacts.clear();
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
        const Im_UserItemData* u = it.value();
        if (u)
            m_contacts.insert(u->id(), MailContactStr{u->id(), u->simpleId(), u->name(), u->namePinyin(),
                                                      u->nameInitials(), u->mailAddress()});
    }
    for (const InBoxContactInfo& c : externals)
        m_contacts.insert(c.uuid, MailContactStr{c.uuid, QString(), c.nickName, c.nickNamePinyin,
                                                 toPinyinInitials(c.nickName), c.address});
}

bool MailAddrEditBox::hasTokenWithMail(const QString& mail) const {
    for (int i = 1; i < flowLayout()->count(); i += 2)
        if (auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i)); t && t->getMail() == mail)
            return true;
    return false;
}

void MailAddrEditBox::tokensChanged() {
    if (!m_noAutoResize)
        QTimer::singleShot(0, this, &MailAddrEditBox::adjustHeight);
}

void MailAddrEditBox::adjustHeight() {
    const int h = flowLayout()->heightForWidth(content()->width());
    m_contentHeight = qMax(h, itemHeight());
    if (m_contentHeight != m_lastHeight) {
        m_lastHeight = m_contentHeight;
        setFixedHeight(m_contentHeight + 2);
        content()->setFixedHeight(m_contentHeight);
    }
    updateGeometry();
}

void MailAddrEditBox::resizeEvent(QResizeEvent* e) {
    if (!m_noAutoResize) {
        content()->setFixedWidth(width() - 14);
        adjustHeight();
    }
    TokenEditBox::resizeEvent(e);
}

// A window being closed or destroyed takes the focus from its field as it hides: no token is
// made then, in a box that may be on its way out (a child made there crashes the destructor).
void MailAddrEditBox::mailEditFinishedHandle(QWidget* widget, QString text) {
    const QWidget* top = window();
    if (top->isHidden() && top->testAttribute(Qt::WA_WState_ExplicitShowHide))
        return;
    if (text.trimmed().isEmpty() || suggestionList()->isVisible())
        return;
    if (!MailAddrText::isValidAddress(text))
        return;
    auto* edit = qobject_cast<MailAddrEdit*>(widget);
    if (!edit)
        return;
    edit->setText(QString());
    addTypedAddress(edit, text);
}

void MailAddrEditBox::addTypedAddress(MailAddrEdit* edit, const QString& mail) {
    if (isSingleEntry() && flowLayout()->count() >= 2) {
        if (auto* token = qobject_cast<MailAddrDisp*>(widgetAt(1)))
            token->setAddr(QString(), mail, QString());
        return;
    }
    insertToken(indexOfWidget(edit), new MailAddrDisp(QString(), mail, QString(), itemHeight(), content()));
    tokenAdded();
    updatePlaceholder();
    scrollToWidget(edit);
}

QMap<QString, MailContactStr> MailAddrEditBox::contactsWithAddress() const {
    QMap<QString, MailContactStr> out;
    for (auto it = m_contacts.cbegin(); it != m_contacts.cend(); ++it)
        if (MailAddrText::isValidAddress(it->mail))
            out.insert(it.key(), *it);
    return out;
}

// Null when the part is an address itself, or names no one or several of `contacts`.
const MailContactStr* MailAddrEditBox::contactNamedBy(const QString& part,
                                                      const QMap<QString, MailContactStr>& contacts) {
    if (MailAddrText::isValidAddress(part))
        return nullptr;
    const QStringList ids = PersonNames::idsNamedBy(contacts, part);
    return ids.size() == 1 ? &*contacts.find(ids.first()) : nullptr;
}

QLineEdit* MailAddrEditBox::typedNonRecipient() const {
    const QMap<QString, MailContactStr> contacts = contactsWithAddress();
    for (int i = 0; i < flowLayout()->count(); i += 2)
        if (auto* edit = qobject_cast<MailAddrEdit*>(widgetAt(i)))
            for (const QString& part : MailAddrText::typedParts(edit->text()))
                if (!MailAddrText::isValidAddress(part) && !contactNamedBy(part, contacts))
                    return edit;
    return nullptr;
}

// A field whose text is not all addresses keeps it.
void MailAddrEditBox::finishTypedAddresses() { finishTyped(false); }

void MailAddrEditBox::finishTypedRecipients() { finishTyped(true); }

void MailAddrEditBox::finishTyped(bool names) {
    const QMap<QString, MailContactStr> contacts =
        names ? contactsWithAddress() : QMap<QString, MailContactStr>();
    for (int i = 0; i < flowLayout()->count(); i += 2) {
        auto* edit = qobject_cast<MailAddrEdit*>(widgetAt(i));
        if (!edit || edit->text().isEmpty())
            continue;
        const QStringList parts = MailAddrText::typedParts(edit->text());
        if (std::any_of(parts.cbegin(), parts.cend(), [&contacts](const QString& p) {
                return !MailAddrText::isValidAddress(p) && !contactNamedBy(p, contacts);
            }))
            continue;
        edit->setText(QString());
        for (const QString& part : parts) {
            const MailContactStr* c = contactNamedBy(part, contacts);
            if (!c) {
                addTypedAddress(edit, part);
            } else if (!hasTokenWithMail(c->mail)) {
                // As a pick of the contact would be.
                if (placeEntry(indexOfWidget(edit), c->name, c->mail, c->id))
                    updatePlaceholder();
                scrollToWidget(edit);
            }
        }
        i = indexOfWidget(edit);
    }
}

void MailAddrEditBox::addSuggestions(const QString& text) {
    for (const MailContactStr& c : qAsConst(m_contacts))
        if (PersonNames::offers(c, text) || c.mail.contains(text))
            addSuggestion(MailAddrText::rowText(c.name, c.mail), c.id);
}

void MailAddrEditBox::removeAddrsByMail(const QStringList& mails) {
    for (const QString& mail : mails)
        for (int i = 1; i < flowLayout()->count(); i += 2)
            if (auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i)); t && t->getMail() == mail) {
                removeTokenAt(i);
                break;
            }
}

void MailAddrEditBox::removeAddrsById(const QStringList& ids) { removeTokensById(ids); }

void MailAddrEditBox::clearAddrs() {
    if (auto* first = qobject_cast<QLineEdit*>(widgetAt(0)))
        first->setText(QString());
    while (flowLayout()->count() > 1) {
        QLayoutItem* item = flowLayout()->takeAt(1);
        delete item->widget();
        delete item;
    }
    resetTokenCount();
    updatePlaceholder();
}

void MailAddrEditBox::addEmployees(const QList<InBoxContactInfo>& entries) {
    clearAddrs();
    for (const InBoxContactInfo& e : entries)
        placeEntry(flowLayout()->count() - 1, e.nickName, e.address, e.uuid);
    updatePlaceholder();
}

void MailAddrEditBox::addMailAddrs(const QStringList& mails) {
    for (const QString& mail : mails) {
        if (hasTokenWithMail(mail))
            continue;
        QString name;
        QString id;
        for (const MailContactStr& c : qAsConst(m_contacts))
            if (c.mail == mail) {
                name = c.name;
                id = c.id;
                break;
            }
        placeEntry(flowLayout()->count() - 1, name, mail, id);
        updatePlaceholder();
    }
}

// Only valid addresses are compared; an empty one is never added.
void MailAddrEditBox::setMailAddrs(const QStringList& mails) {
    QStringList current;
    getValidMailAddrs(current);
    QStringList wanted = mails;
    wanted.removeAll(QString());
    syncLists(
        current, wanted, [this](const QStringList& gone) { removeAddrsByMail(gone); },
        [this](const QStringList& added) { addMailAddrs(added); });
}

void MailAddrEditBox::addAddrsById(const QStringList& ids) {
    for (const QString& id : ids) {
        if (hasTokenWithId(id) || !m_contacts.contains(id))
            continue;
        const MailContactStr c = m_contacts.value(id);
        placeEntry(flowLayout()->count() - 1, c.name, c.mail, c.id);
        updatePlaceholder();
    }
}

void MailAddrEditBox::setAddrsById(const QStringList& ids) {
    QStringList current;
    getAddrIds(current);
    syncLists(
        current, ids, [this](const QStringList& gone) { removeAddrsById(gone); },
        [this](const QStringList& added) { addAddrsById(added); });
}

void MailAddrEditBox::getAddrIds(QStringList& out) const { appendTokenIds(out); }

void MailAddrEditBox::getValidMailAddrs(QStringList& out) const {
    for (int i = 1; i < flowLayout()->count(); i += 2)
        if (auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i));
            t && MailAddrText::isValidAddress(t->getMail()))
            out << t->getMail();
}

void MailAddrEditBox::getEmployeeList(QList<InBoxContactInfo>& out) const {
    for (int i = 1; i < flowLayout()->count(); i += 2) {
        auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i));
        if (!t || !MailAddrText::isValidAddress(t->getMail()))
            continue;
        InBoxContactInfo c;
        c.uuid = t->getId();
        c.address = t->getMail();
        c.nickName = t->getName();
        out << c;
    }
}

void MailAddrEditBox::getKeptEntries(QList<InBoxContactInfo>& out) const {
    const auto entry = [&out](const QString& id, const QString& mail, const QString& name) {
        InBoxContactInfo c;
        c.uuid = id;
        c.address = mail;
        c.nickName = name;
        out << c;
    };
    QStringList typed;
    for (int i = 0; i < flowLayout()->count(); ++i) {
        if (auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i))) {
            if (MailAddrText::isValidAddress(t->getMail()))
                entry(t->getId(), t->getMail(), t->getName());
            continue;
        }
        auto* edit = qobject_cast<MailAddrEdit*>(widgetAt(i));
        if (!edit)
            continue;
        const QStringList parts = MailAddrText::typedParts(edit->text());
        if (parts.isEmpty())
            continue;
        // In its place as the token it becomes; other text whole, after the tokens, as typed.
        if (std::all_of(parts.cbegin(), parts.cend(), MailAddrText::isValidAddress))
            for (const QString& mail : parts)
                entry(QString(), mail, QString());
        else
            typed << edit->text().trimmed();
    }
    for (const QString& text : qAsConst(typed))
        entry(QString(), text, QString());
}

void MailAddrEditBox::setKeptEntries(const QStringList& entries) {
    QStringList mails;
    QStringList typed;
    for (const QString& e : entries)
        (MailAddrText::isValidAddress(e) ? mails : typed) << e;
    setMailAddrs(mails);
    if (typed.isEmpty())
        return;
    if (auto* last = qobject_cast<MailAddrEdit*>(widgetAt(flowLayout()->count() - 1)))
        last->setText(typed.join(QLatin1Char(';')));
    suggestions()->hide();
}

void MailAddrEditBox::mouseDoubleClickEvent(QMouseEvent* e) { focusEditAtPoint(e, true); }
