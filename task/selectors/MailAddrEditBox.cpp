#include "task/selectors/MailAddrEditBox.h"

#include "app/CommonUtils.h"
#include "app/Pinyin.h"
#include "contacts/Im_UserItemData.h"
#include "task/selectors/MailAddrDisp.h"
#include "task/selectors/MailAddrEdit.h"
#include "task/selectors/MailAddrList.h"
#include "task/selectors/MailAddrText.h"
#include "task/selectors/TokenFlow.h"
#include "ui/frame/FlowLayout.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

MailAddrEditBox::MailAddrEditBox(QWidget* parent) : QScrollArea(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("MailAddrEditBox"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewmail.qss")));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(this);
    m_layout = new FlowLayout(m_content, 0, 0, 0);
    setWidget(m_content);
    verticalScrollBar()->setPageStep(35);
    verticalScrollBar()->setSingleStep(35);
    m_firstEdit = makeEdit();
    m_layout->addWidget(m_firstEdit);
    m_list = new MailAddrList(this);
    connect(m_list, &MailAddrList::mailAddrSelecte, this, &MailAddrEditBox::mailListSelectHandle);
    setPlaceholder(tr("输入姓名或拼音首字母"));
}

MailAddrEditBox::~MailAddrEditBox() {
    while (m_layout->count() > 0) {
        QLayoutItem* item = m_layout->takeAt(0);
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_list->clear();
}

MailAddrEdit* MailAddrEditBox::makeEdit() {
    auto* edit = new MailAddrEdit(QString(), m_itemHeight, m_content);
    connect(edit, &MailAddrEdit::mailEditChanged, this, &MailAddrEditBox::mailEditChangedHandle);
    connect(edit, &MailAddrEdit::mailEditFinished, this, &MailAddrEditBox::mailEditFinishedHandle);
    connect(edit, &MailAddrEdit::focusLeft, this, &MailAddrEditBox::focusLeftHandle);
    connect(edit, &MailAddrEdit::focusRight, this, &MailAddrEditBox::focusRightHandle);
    connect(edit, &MailAddrEdit::deletePre, this, &MailAddrEditBox::editDeletePreHandle);
    connect(edit, &MailAddrEdit::deleteNext, this, &MailAddrEditBox::editDeleteNextHandle);
    return edit;
}

QWidget* MailAddrEditBox::widgetAt(int index) const {
    QLayoutItem* item = m_layout->itemAt(index);
    return item ? item->widget() : nullptr;
}

int MailAddrEditBox::indexOfWidget(QWidget* w) const { return w ? m_layout->indexOf(w) : -1; }

void MailAddrEditBox::setItemHeight(int height) {
    m_itemHeight = height;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto* line = qobject_cast<QLineEdit*>(widgetAt(i)))
            line->setFixedHeight(height);
}

void MailAddrEditBox::setNoAutoResize(bool on) { m_noAutoResize = on; }

void MailAddrEditBox::setSingleAddress(bool on) { m_singleAddress = on; }

void MailAddrEditBox::setPlaceholder(const QString& text) {
    m_placeholder = text;
    if (m_tokenCount == 0)
        if (auto* edit = qobject_cast<MailAddrEdit*>(widgetAt(0)))
            edit->setPlaceholder(text);
}

void MailAddrEditBox::focusLastEdit() {
    if (QWidget* w = widgetAt(m_layout->count() - 1))
        w->setFocus(Qt::OtherFocusReason);
}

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

bool MailAddrEditBox::hasTokenWithId(const QString& id) const {
    for (int i = 1; i < m_layout->count(); i += 2)
        if (auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i)); t && t->getId() == id)
            return true;
    return false;
}

bool MailAddrEditBox::hasTokenWithMail(const QString& mail) const {
    for (int i = 1; i < m_layout->count(); i += 2)
        if (auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i)); t && t->getMail() == mail)
            return true;
    return false;
}

void MailAddrEditBox::insertToken(const QString& name, const QString& mail, const QString& id, int index) {
    auto* token = new MailAddrDisp(name, mail, id, m_itemHeight, m_content);
    connect(token, &MailAddrDisp::deleteDisp, this, &MailAddrEditBox::deleteDispHandle);
    connect(token, &MailAddrDisp::focusLeft, this, &MailAddrEditBox::focusLeftHandle);
    connect(token, &MailAddrDisp::focusRight, this, &MailAddrEditBox::focusRightHandle);
    m_layout->insertWidget(index, token);
    m_layout->insertWidget(index, makeEdit());
}

void MailAddrEditBox::addEntryToken(const QString& name, const QString& mail, const QString& id) {
    if (m_singleAddress && m_layout->count() >= 2) {
        if (auto* token = qobject_cast<MailAddrDisp*>(widgetAt(1)))
            token->setAddr(name, mail, id);
        emit availableMailAdd(name, mail, id);
        return;
    }
    insertToken(name, mail, id, m_layout->count() - 1);
    emit availableMailAdd(name, mail, id);
    ++m_tokenCount;
}

// A token goes with the typing field before it; that field's text joins the next one.
void MailAddrEditBox::removeTokenAt(int index) {
    QLayoutItem* tokenItem = m_layout->takeAt(index);
    QLayoutItem* editItem = m_layout->takeAt(index - 1);
    QString typed;
    if (editItem)
        if (auto* before = qobject_cast<MailAddrEdit*>(editItem->widget()))
            typed = before->text();
    TokenFlow::disposeItem(tokenItem);
    TokenFlow::disposeItem(editItem);
    if (!typed.isEmpty())
        if (auto* after = qobject_cast<MailAddrEdit*>(widgetAt(index - 1)))
            after->setText(typed + after->text());
    --m_tokenCount;
    updatePlaceholder();
}

void MailAddrEditBox::updatePlaceholder() {
    if (m_tokenCount < 1) {
        if (auto* edit = qobject_cast<MailAddrEdit*>(widgetAt(0)))
            edit->setPlaceholder(m_placeholder);
    } else if (auto* edit = qobject_cast<MailAddrEdit*>(widgetAt(m_layout->count() - 1))) {
        edit->setPlaceholder(QString());
    }
    if (!m_noAutoResize)
        QTimer::singleShot(0, this, &MailAddrEditBox::adjustHeight);
}

void MailAddrEditBox::adjustHeight() {
    const int h = m_layout->heightForWidth(m_content->width());
    m_contentHeight = qMax(h, m_itemHeight);
    if (m_contentHeight != m_lastHeight) {
        m_lastHeight = m_contentHeight;
        setFixedHeight(m_contentHeight + 2);
        m_content->setFixedHeight(m_contentHeight);
    }
    updateGeometry();
}

void MailAddrEditBox::resizeEvent(QResizeEvent* e) {
    if (!m_noAutoResize) {
        m_content->setFixedWidth(width() - 14);
        adjustHeight();
    }
    QScrollArea::resizeEvent(e);
}

void MailAddrEditBox::scrollToWidget(QWidget* w) { TokenFlow::scrollToWidget(this, w); }

void MailAddrEditBox::mailEditFinishedHandle(QWidget* widget, QString text) {
    if (text.trimmed().isEmpty() || m_list->isVisible())
        return;
    if (!MailAddrText::isValidAddress(text))
        return;
    auto* edit = qobject_cast<MailAddrEdit*>(widget);
    if (!edit)
        return;
    edit->setText(QString());
    if (m_singleAddress && m_layout->count() >= 2) {
        if (auto* token = qobject_cast<MailAddrDisp*>(widgetAt(1)))
            token->setAddr(QString(), text, QString());
        return;
    }
    insertToken(QString(), text, QString(), indexOfWidget(edit));
    ++m_tokenCount;
    updatePlaceholder();
    scrollToWidget(edit);
}

void MailAddrEditBox::mailEditChangedHandle(QWidget* widget, QString text) {
    m_list->beginFill(widget);
    if (!text.isEmpty()) {
        for (const MailContactStr& c : qAsConst(m_contacts)) {
            if (!c.name.contains(text) && !c.pinyin.contains(text) && !c.pinyinInitials.contains(text) &&
                !c.simpleId.contains(text) && !c.mail.contains(text))
                continue;
            auto* row = new QListWidgetItem(MailAddrText::rowText(c.name, c.mail), m_list);
            row->setData(Qt::WhatsThisRole, c.id);
        }
    }
    m_list->endFill(m_list->heightForRows(7),
                    [widget] { return widget->mapToGlobal(QPoint(0, widget->height())); });
}

void MailAddrEditBox::mailListSelectHandle(QWidget* widget, QString name, QString mail, QString id) {
    const bool present = hasTokenWithId(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(QString());
        edit->setFocus(Qt::OtherFocusReason);
    }
    if (present)
        return;
    if (m_singleAddress && m_layout->count() > 1) {
        if (auto* token = qobject_cast<MailAddrDisp*>(widgetAt(1)))
            token->setAddr(name, mail, id);
        emit availableMailAdd(name, mail, id);
        return;
    }
    const int index = indexOfWidget(widget);
    if (index < 0)
        return;
    insertToken(name, mail, id, index);
    emit availableMailAdd(name, mail, id);
    ++m_tokenCount;
    updatePlaceholder();
    scrollToWidget(widget);
}

void MailAddrEditBox::focusLeftHandle(QWidget* widget) {
    if (QWidget* w = widgetAt(indexOfWidget(widget) - 1)) {
        w->setFocus(Qt::OtherFocusReason);
        scrollToWidget(w);
    }
}

void MailAddrEditBox::focusRightHandle(QWidget* widget) {
    const int index = indexOfWidget(widget);
    if (QWidget* w = index >= 0 ? widgetAt(index + 1) : nullptr) {
        w->setFocus(Qt::OtherFocusReason);
        scrollToWidget(w);
    }
}

void MailAddrEditBox::deleteDispHandle(QWidget* widget) {
    const int a = indexOfWidget(widget);
    if (a < 1 || !qobject_cast<MailAddrDisp*>(widget))
        return;
    auto* before = qobject_cast<MailAddrEdit*>(widgetAt(a - 1));
    const QString typed = before ? before->text() : QString();
    QLayoutItem* tokenItem = m_layout->takeAt(a);
    QLayoutItem* editItem = m_layout->takeAt(a - 1);
    TokenFlow::disposeItem(tokenItem);
    TokenFlow::disposeItem(editItem);
    if (!typed.isEmpty())
        if (auto* after = qobject_cast<MailAddrEdit*>(widgetAt(a - 1))) {
            after->setText(typed + after->text());
            after->setFocus(Qt::OtherFocusReason);
            scrollToWidget(after);
        }
    --m_tokenCount;
    updatePlaceholder();
}

void MailAddrEditBox::editDeletePreHandle(QWidget* widget) {
    const int b = indexOfWidget(widget);
    auto* edit = qobject_cast<MailAddrEdit*>(widget);
    if (b < 1 || !edit || !qobject_cast<MailAddrDisp*>(widgetAt(b - 1)))
        return;
    auto* before = qobject_cast<MailAddrEdit*>(widgetAt(b - 2));
    const QString typed = before ? before->text() : QString();
    QLayoutItem* tokenItem = m_layout->takeAt(b - 1);
    QLayoutItem* editItem = m_layout->takeAt(b - 2);
    TokenFlow::disposeItem(tokenItem);
    TokenFlow::disposeItem(editItem);
    if (!typed.isEmpty()) {
        edit->setText(typed + edit->text());
        edit->setCursorPosition(typed.size());
    }
    --m_tokenCount;
    updatePlaceholder();
    scrollToWidget(edit);
}

void MailAddrEditBox::editDeleteNextHandle(QWidget* widget) {
    const int b = indexOfWidget(widget);
    auto* edit = qobject_cast<MailAddrEdit*>(widget);
    if (b < 0 || b >= m_layout->count() - 1 || !edit || !qobject_cast<MailAddrDisp*>(widgetAt(b + 1)))
        return;
    auto* after = qobject_cast<MailAddrEdit*>(widgetAt(b + 2));
    const QString typed = after ? after->text() : QString();
    QLayoutItem* tokenItem = m_layout->takeAt(b + 1);
    QLayoutItem* editItem = m_layout->takeAt(b + 1);
    TokenFlow::disposeItem(tokenItem);
    TokenFlow::disposeItem(editItem);
    if (!typed.isEmpty()) {
        const int pos = edit->cursorPosition();
        edit->setText(edit->text() + typed);
        edit->setCursorPosition(pos);
    }
    --m_tokenCount;
    updatePlaceholder();
    scrollToWidget(edit);
}

void MailAddrEditBox::removeAddrsByMail(const QStringList& mails) {
    for (const QString& mail : mails)
        for (int i = 1; i < m_layout->count(); i += 2)
            if (auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i)); t && t->getMail() == mail) {
                removeTokenAt(i);
                break;
            }
}

void MailAddrEditBox::removeAddrsById(const QStringList& ids) {
    for (const QString& id : ids)
        for (int i = 1; i < m_layout->count(); i += 2)
            if (auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i)); t && t->getId() == id) {
                removeTokenAt(i);
                break;
            }
}

void MailAddrEditBox::clearAddrs() {
    if (auto* first = qobject_cast<QLineEdit*>(widgetAt(0)))
        first->setText(QString());
    while (m_layout->count() > 1) {
        QLayoutItem* item = m_layout->takeAt(1);
        delete item->widget();
        delete item;
    }
    m_tokenCount = 0;
    updatePlaceholder();
}

void MailAddrEditBox::addEmployees(const QList<InBoxContactInfo>& entries) {
    clearAddrs();
    for (const InBoxContactInfo& e : entries)
        addEntryToken(e.nickName, e.address, e.uuid);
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
        addEntryToken(name, mail, id);
        updatePlaceholder();
    }
}

void MailAddrEditBox::setMailAddrs(const QStringList& mails) {
    QStringList current;
    getValidMailAddrs(current);
    QStringList gone;
    for (const QString& m : qAsConst(current))
        if (!mails.contains(m))
            gone << m;
    QStringList added;
    for (const QString& m : mails)
        if (!m.isEmpty() && !current.contains(m))
            added << m;
    if (!gone.isEmpty())
        removeAddrsByMail(gone);
    if (!added.isEmpty())
        addMailAddrs(added);
}

void MailAddrEditBox::addAddrsById(const QStringList& ids) {
    for (const QString& id : ids) {
        if (hasTokenWithId(id) || !m_contacts.contains(id))
            continue;
        const MailContactStr c = m_contacts.value(id);
        addEntryToken(c.name, c.mail, c.id);
        updatePlaceholder();
    }
}

void MailAddrEditBox::setAddrsById(const QStringList& ids) {
    QStringList current;
    getAddrIds(current);
    QStringList gone;
    for (const QString& id : qAsConst(current))
        if (!ids.contains(id))
            gone << id;
    QStringList added;
    for (const QString& id : ids)
        if (!current.contains(id))
            added << id;
    if (!gone.isEmpty())
        removeAddrsById(gone);
    if (!added.isEmpty())
        addAddrsById(added);
}

void MailAddrEditBox::getAddrIds(QStringList& out) const {
    for (int i = 1; i < m_layout->count(); i += 2)
        if (auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i)); t && !t->getId().isEmpty())
            out << t->getId();
}

void MailAddrEditBox::getValidMailAddrs(QStringList& out) const {
    for (int i = 1; i < m_layout->count(); i += 2)
        if (auto* t = qobject_cast<MailAddrDisp*>(widgetAt(i));
            t && MailAddrText::isValidAddress(t->getMail()))
            out << t->getMail();
}

void MailAddrEditBox::getEmployeeList(QList<InBoxContactInfo>& out) const {
    for (int i = 1; i < m_layout->count(); i += 2) {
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

void MailAddrEditBox::mousePressEvent(QMouseEvent* e) { focusEditAtPoint(e, false); }

void MailAddrEditBox::mouseDoubleClickEvent(QMouseEvent* e) { focusEditAtPoint(e, true); }

void MailAddrEditBox::focusEditAtPoint(QMouseEvent* e, bool selectAll) {
    auto focus = [selectAll](QWidget* w) {
        if (!w)
            return;
        w->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(w); line && selectAll)
            line->selectAll();
    };
    if (m_layout->count() == 1) {
        focus(widgetAt(0));
        return;
    }
    const QList<QWidget*> rowEnds = TokenFlow::rowEndEdits(m_layout);
    if (rowEnds.isEmpty())
        return;
    int y = qRound(e->localPos().y());
    if (verticalScrollBar()->isVisible())
        y += verticalScrollBar()->value();
    const int row = qMax(1, int(std::ceil(double(y) / m_itemHeight)));
    focus(row - 1 < rowEnds.size() ? rowEnds.at(row - 1) : rowEnds.last());
}
