#include "task/selectors/TokenEditBox.h"

#include "task/selectors/TokenDisp.h"
#include "task/selectors/TokenEdit.h"
#include "task/selectors/TokenFlow.h"
#include "task/selectors/TokenSuggestionList.h"
#include "ui/frame/FlowLayout.h"
#include "ui/frame/PopupPlacement.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QVector>

#include <cmath>

TokenEditBox::TokenEditBox(QWidget* parent) : QScrollArea(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TokenEditBox::startFlow() {
    m_content = new QWidget(this);
    m_layout = new FlowLayout(m_content, 0, 0, 0);
    setWidget(m_content);
    m_layout->addWidget(makeEdit());
    m_list = newSuggestionList();
    connect(m_list, &TokenSuggestionList::mailAddrSelecte, this, &TokenEditBox::mailListSelectHandle);
}

TokenEditBox::~TokenEditBox() {
    while (m_layout->count() > 0) {
        QLayoutItem* item = m_layout->takeAt(0);
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_list->clear();
}

TokenEdit* TokenEditBox::makeEdit() {
    TokenEdit* edit = newEdit();
    connect(edit, &TokenEdit::mailEditChanged, this, &TokenEditBox::mailEditChangedHandle);
    connect(edit, &TokenEdit::mailEditFinished, this, &TokenEditBox::mailEditFinishedHandle);
    connect(edit, &TokenEdit::focusLeft, this, &TokenEditBox::focusLeftHandle);
    connect(edit, &TokenEdit::focusRight, this, &TokenEditBox::focusRightHandle);
    connect(edit, &TokenEdit::deletePre, this, &TokenEditBox::editDeletePreHandle);
    connect(edit, &TokenEdit::deleteNext, this, &TokenEditBox::editDeleteNextHandle);
    return edit;
}

void TokenEditBox::tokenRemoved(TokenDisp*) {}

void TokenEditBox::tokensChanged() {}

void TokenEditBox::setItemHeight(int height) {
    m_itemHeight = height;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto* line = qobject_cast<QLineEdit*>(widgetAt(i)))
            line->setFixedHeight(height);
}

void TokenEditBox::setPlaceholder(const QString& text) {
    m_placeholder = text;
    if (m_tokenCount == 0)
        if (TokenEdit* edit = editAt(0))
            edit->setPlaceholder(text);
}

void TokenEditBox::focusLastEdit() {
    if (QWidget* w = widgetAt(m_layout->count() - 1))
        w->setFocus(Qt::OtherFocusReason);
}

QWidget* TokenEditBox::widgetAt(int index) const {
    QLayoutItem* item = m_layout->itemAt(index);
    return item ? item->widget() : nullptr;
}

int TokenEditBox::indexOfWidget(QWidget* w) const { return w ? m_layout->indexOf(w) : -1; }

TokenEdit* TokenEditBox::editAt(int index) const { return qobject_cast<TokenEdit*>(widgetAt(index)); }

TokenDisp* TokenEditBox::tokenAt(int index) const { return qobject_cast<TokenDisp*>(widgetAt(index)); }

bool TokenEditBox::hasTokenWithId(const QString& id) const {
    if (!m_singleEntry)
        return m_tokenIds.contains(id);
    for (int i = 1; i < m_layout->count(); i += 2)
        if (TokenDisp* t = tokenAt(i); t && t->tokenId() == id)
            return true;
    return false;
}

void TokenEditBox::noteTokenId(const QString& id, int change) {
    auto it = m_tokenIds.find(id);
    if (it == m_tokenIds.end()) {
        if (change > 0)
            m_tokenIds.insert(id, change);
    } else if ((*it += change) <= 0) {
        m_tokenIds.erase(it);
    }
}

void TokenEditBox::recountTokenIds() {
    m_tokenIds.clear();
    for (int i = 1; i < m_layout->count(); i += 2)
        if (TokenDisp* t = tokenAt(i))
            noteTokenId(t->tokenId(), 1);
}

// Leaving single-entry mode: the one token may have been rewritten in place meanwhile.
void TokenEditBox::setSingleEntry(bool on) {
    m_singleEntry = on;
    if (!on)
        recountTokenIds();
}

void TokenEditBox::resetTokenCount() {
    m_tokenCount = 0;
    m_tokenIds.clear();
}

void TokenEditBox::appendTokenIds(QStringList& out) const {
    for (int i = 1; i < m_layout->count(); i += 2)
        if (TokenDisp* t = tokenAt(i); t && !t->tokenId().isEmpty())
            out << t->tokenId();
}

void TokenEditBox::addSuggestion(const QString& text, const QString& id) {
    auto* row = new QListWidgetItem(text, m_list);
    row->setData(Qt::WhatsThisRole, id);
}

void TokenEditBox::insertToken(int index, TokenDisp* token) {
    connect(token, &TokenDisp::deleteDisp, this, &TokenEditBox::deleteDispHandle);
    connect(token, &TokenDisp::focusLeft, this, &TokenEditBox::focusLeftHandle);
    connect(token, &TokenDisp::focusRight, this, &TokenEditBox::focusRightHandle);
    noteTokenId(token->tokenId(), 1);
    m_layout->insertWidget(index, token);
    m_layout->insertWidget(index, makeEdit());
}

// The announcement comes before the count: a listener may remove the token again.
bool TokenEditBox::placeEntry(int index, const QString& name, const QString& mail, const QString& id) {
    if (m_singleEntry && m_layout->count() > 1) {
        if (TokenDisp* token = tokenAt(1))
            showEntry(token, name, mail, id);
        emit availableMailAdd(name, mail, id);
        return false;
    }
    if (index < 0)
        return false;
    insertToken(index, newEntryToken(name, mail, id));
    emit availableMailAdd(name, mail, id);
    ++m_tokenCount;
    return true;
}

QString TokenEditBox::takeOutToken(int index, int fieldIndex) {
    TokenEdit* field = editAt(fieldIndex);
    const QString typed = field ? field->text() : QString();
    if (TokenDisp* token = tokenAt(index))
        noteTokenId(token->tokenId(), -1);
    TokenFlow::disposeItem(m_layout->takeAt(index));
    TokenFlow::disposeItem(m_layout->takeAt(qMin(index, fieldIndex)));
    return typed;
}

void TokenEditBox::tokenGone(TokenDisp* token) {
    tokenRemoved(token);
    --m_tokenCount;
    updatePlaceholder();
}

TokenDisp* TokenEditBox::takeOutTokenJoining(int index) {
    TokenDisp* token = tokenAt(index);
    const QString typed = takeOutToken(index, index - 1);
    if (!typed.isEmpty())
        if (TokenEdit* after = editAt(index - 1))
            after->setText(typed + after->text());
    return token;
}

void TokenEditBox::removeTokenAt(int index) { tokenGone(takeOutTokenJoining(index)); }

// One pass finds the first token of each id (the first two of an id named twice). The tokens go
// from the back, which keeps the found indexes valid and joins typed text as one at a time
// would; they are announced in the order of `ids`.
void TokenEditBox::removeTokensById(const QStringList& ids) {
    QHash<QString, QList<int>> wanted; // id -> its places in `ids`
    for (int k = 0; k < ids.size(); ++k)
        wanted[ids.at(k)] << k;
    QList<QPair<int, int>> found; // layout index, place in `ids`
    for (int i = 1; i < m_layout->count() && !wanted.isEmpty(); i += 2) {
        TokenDisp* t = tokenAt(i);
        auto it = t ? wanted.find(t->tokenId()) : wanted.end();
        if (it == wanted.end())
            continue;
        found.append({i, it->takeFirst()});
        if (it->isEmpty())
            wanted.erase(it);
    }
    QVector<TokenDisp*> gone(ids.size(), nullptr);
    for (int k = found.size() - 1; k >= 0; --k)
        gone[found.at(k).second] = takeOutTokenJoining(found.at(k).first);
    for (TokenDisp* token : qAsConst(gone))
        if (token)
            tokenGone(token);
}

void TokenEditBox::updatePlaceholder() {
    if (m_tokenCount < 1) {
        if (TokenEdit* edit = editAt(0))
            edit->setPlaceholder(m_placeholder);
    } else if (TokenEdit* edit = editAt(m_layout->count() - 1)) {
        edit->setPlaceholder(QString());
    }
    tokensChanged();
}

void TokenEditBox::scrollToWidget(QWidget* w) { TokenFlow::scrollToWidget(this, w); }

void TokenEditBox::syncLists(const QStringList& current, const QStringList& wanted,
                             const std::function<void(const QStringList&)>& remove,
                             const std::function<void(const QStringList&)>& add) {
    const QSet<QString> wantedSet(wanted.cbegin(), wanted.cend());
    const QSet<QString> currentSet(current.cbegin(), current.cend());
    QStringList gone;
    for (const QString& s : current)
        if (!wantedSet.contains(s))
            gone << s;
    QStringList added;
    for (const QString& s : wanted)
        if (!currentSet.contains(s))
            added << s;
    if (!gone.isEmpty())
        remove(gone);
    if (!added.isEmpty())
        add(added);
}

void TokenEditBox::mailEditChangedHandle(QWidget* widget, QString text) {
    m_list->beginFill(widget);
    if (!text.isEmpty())
        addSuggestions(text);
    // Just under the left end of the line typed in.
    m_list->endFill(m_list->heightForRows(7), [widget] { return globalRect(widget); });
}

void TokenEditBox::mailListSelectHandle(QWidget* widget, QString name, QString mail, QString id) {
    const bool present = hasTokenWithId(id);
    if (auto* field = qobject_cast<TokenEdit*>(widget)) {
        clearPickedField(field);
        field->setFocus(Qt::OtherFocusReason);
    }
    if (present)
        return;
    if (placeEntry(indexOfWidget(widget), name, mail, id)) {
        updatePlaceholder();
        scrollToWidget(widget);
    }
}

void TokenEditBox::deleteDispHandle(QWidget* widget) {
    const int index = indexOfWidget(widget);
    TokenDisp* token = tokenAt(index);
    TokenEdit* after = editAt(index + 1);
    if (index < 1 || !token || !editAt(index - 1) || !after)
        return;
    const QString typed = takeOutToken(index, index - 1);
    if (!typed.isEmpty()) {
        after->setText(typed + after->text());
        after->setFocus(Qt::OtherFocusReason);
        scrollToWidget(after);
    }
    tokenGone(token);
}

void TokenEditBox::editDeletePreHandle(QWidget* widget) {
    const int index = indexOfWidget(widget);
    auto* field = qobject_cast<TokenEdit*>(widget);
    if (index < 1 || !field)
        return;
    TokenDisp* token = tokenAt(index - 1);
    if (!token || !editAt(index - 2))
        return;
    const QString typed = takeOutToken(index - 1, index - 2);
    if (!typed.isEmpty()) {
        field->setText(typed + field->text());
        field->setCursorPosition(typed.size());
    }
    tokenGone(token);
    scrollToWidget(field);
}

void TokenEditBox::editDeleteNextHandle(QWidget* widget) {
    const int index = indexOfWidget(widget);
    auto* field = qobject_cast<TokenEdit*>(widget);
    if (index < 0 || index >= m_layout->count() - 1 || !field)
        return;
    TokenDisp* token = tokenAt(index + 1);
    if (!token || !editAt(index + 2))
        return;
    const QString typed = takeOutToken(index + 1, index + 2);
    if (!typed.isEmpty()) {
        const int pos = field->cursorPosition();
        field->setText(field->text() + typed);
        field->setCursorPosition(pos);
    }
    tokenGone(token);
    scrollToWidget(field);
}

void TokenEditBox::focusLeftHandle(QWidget* widget) {
    if (QWidget* w = widgetAt(indexOfWidget(widget) - 1)) {
        w->setFocus(Qt::OtherFocusReason);
        scrollToWidget(w);
    }
}

void TokenEditBox::focusRightHandle(QWidget* widget) {
    const int index = indexOfWidget(widget);
    if (QWidget* w = index >= 0 ? widgetAt(index + 1) : nullptr) {
        w->setFocus(Qt::OtherFocusReason);
        scrollToWidget(w);
    }
}

void TokenEditBox::mousePressEvent(QMouseEvent* e) { focusEditAtPoint(e, false); }

void TokenEditBox::focusEditAtPoint(QMouseEvent* e, bool selectAll) {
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
    const int row = int(std::ceil(double(y) / m_itemHeight)) - 1;
    focus(rowEnds.at(qBound(0, row, rowEnds.size() - 1)));
}
