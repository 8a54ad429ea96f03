/*
 * Looks up diagram nodes by the text of one model column and replaces that text in the hits. A
 * search stores its hits as persistent indexes, together with the text, case choice and column
 * that produced them. Replacing works on this stored state, not on what the find box holds at that
 * moment, so a find has to come before a replace. Changing the field, the model or the editor
 * drops the hits and so forces a new search.
 */
#include "diagram/ReplaceFindDialog.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

#include "diagram/QuorEditor.h"

ReplaceFindDialog::ReplaceFindDialog(QWidget* parent) : QDialog(parent) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Find what:"), this), 0, 0);
    m_find = new QLineEdit(this);
    m_find->setFixedWidth(300);
    grid->addWidget(m_find, 0, 1);
    auto* findButton = new QToolButton(this);
    findButton->setText(tr("Find"));
    findButton->setFixedWidth(80);
    grid->addWidget(findButton, 0, 2);
    grid->addWidget(new QLabel(tr("Replace with:"), this), 1, 0);
    m_replace = new QLineEdit(this);
    m_replace->setFixedWidth(300);
    grid->addWidget(m_replace, 1, 1);
    m_replaceButton = new QToolButton(this);
    m_replaceButton->setText(tr("Replace"));
    m_replaceButton->setFixedWidth(80);
    grid->addWidget(m_replaceButton, 1, 2);
    m_case = new QCheckBox(tr("Case sensitive"), this);
    grid->addWidget(m_case, 2, 0);
    m_field = new QComboBox(this);
    // The order is binding: an entry's position is the model column in search() and selects the
    // match mode in enableCtrl(). The signal is connected after this filling, so enableCtrl() does
    // not run here; the member defaults already fit index 0.
    m_field->addItems(
        {QStringLiteral("title"), QStringLiteral("uuid"), QStringLiteral("showid"), QStringLiteral("pid")});
    grid->addWidget(m_field, 2, 1);
    m_replaceAllButton = new QToolButton(this);
    m_replaceAllButton->setText(tr("Replace All"));
    m_replaceAllButton->setFixedWidth(80);
    grid->addWidget(m_replaceAllButton, 2, 2);

    connect(m_find, &QLineEdit::returnPressed, this, &ReplaceFindDialog::find);
    connect(findButton, &QToolButton::clicked, this, &ReplaceFindDialog::find);
    connect(m_replace, &QLineEdit::returnPressed, this, &ReplaceFindDialog::replace);
    connect(m_replaceButton, &QToolButton::clicked, this, &ReplaceFindDialog::replace);
    connect(m_replaceAllButton, &QToolButton::clicked, this, &ReplaceFindDialog::replaceAll);
    connect(m_field, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReplaceFindDialog::enableCtrl);
}

ReplaceFindDialog::~ReplaceFindDialog() = default;

void ReplaceFindDialog::setModel(QAbstractItemModel* model) {
    m_model = model;
    m_results.clear();
}

void ReplaceFindDialog::setEditor(QuorEditor* editor) {
    m_editor = editor;
    setModel(editor ? editor->model() : nullptr);
}

QList<QPersistentModelIndex> ReplaceFindDialog::results() const { return m_results; }
int ReplaceFindDialog::currentResult() const { return m_current; }
Qt::MatchFlags ReplaceFindDialog::matchFlags() const { return m_flags; }
QLineEdit* ReplaceFindDialog::findEdit() const { return m_find; }
QLineEdit* ReplaceFindDialog::replaceEdit() const { return m_replace; }
QCheckBox* ReplaceFindDialog::caseBox() const { return m_case; }
QComboBox* ReplaceFindDialog::fieldBox() const { return m_field; }
QToolButton* ReplaceFindDialog::replaceButton() const { return m_replaceButton; }
QToolButton* ReplaceFindDialog::replaceAllButton() const { return m_replaceAllButton; }
int ReplaceFindDialog::searchCount() const { return m_searches; }

// Returns whether there are hits. Non-empty results are reused while text and case choice are
// unchanged; an empty result is never reused, so a failed search runs again on the next call.
bool ReplaceFindDialog::search() {
    if (!m_model)
        return false;
    const QString text = m_find->text();
    const bool caseSensitive = m_case->isChecked();
    if (!m_results.isEmpty() && text == m_searchText && caseSensitive == m_caseSensitive)
        return true;
    ++m_searches;
    m_caseSensitive = caseSensitive;
    m_searchText = text;
    m_current = 0;
    m_column = m_field->currentIndex();
    // The case flag goes into a local copy, so m_flags keeps just what the chosen field asks for.
    Qt::MatchFlags flags = m_flags;
    if (caseSensitive)
        flags |= Qt::MatchCaseSensitive;
    m_results.clear();
    // -1 asks for every hit; the recursive flag in m_flags takes the match down into child rows.
    for (const QModelIndex& hit :
         m_model->match(m_model->index(0, m_column), Qt::DisplayRole, text, -1, flags))
        m_results << hit;
    return !m_results.isEmpty();
}

void ReplaceFindDialog::find() {
    if (!m_model)
        return;
    // search() raises the counter when it really searches, so an unchanged value later means the
    // old hits were reused.
    const int searches = m_searches;
    if (!search()) {
        QMessageBox::warning(this, tr("Finder"), tr("Not found key word %1.").arg(m_find->text()),
                             QMessageBox::Ok);
        return;
    }
    // Find again with the same text steps on to the next hit.
    if (m_searches == searches)
        m_current = (m_current + 1) % m_results.size();
    showCurrent();
}

void ReplaceFindDialog::showCurrent() {
    // value() yields an invalid index for a position out of range, so an empty list shows nothing.
    // The editor is given the column 0 index of the row, whichever column matched.
    const QPersistentModelIndex hit = m_results.value(m_current);
    if (m_editor && hit.isValid())
        m_editor->showNode(hit.sibling(hit.row(), 0));
}

// Replaces every occurrence of the searched text within one hit. A hit whose row has since left
// the model is invalid and is skipped.
void ReplaceFindDialog::replaceAt(int position) {
    const QPersistentModelIndex hit = m_results.value(position);
    if (!hit.isValid() || !m_model)
        return;
    const Qt::CaseSensitivity cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString text = m_model->data(hit, Qt::DisplayRole).toString();
    text.replace(m_searchText, m_replace->text(), cs);
    const QModelIndex title = hit.sibling(hit.row(), 0);
    if (m_editor && m_column == 0)
        m_editor->renameItem(title, text); // undoable
    else
        m_model->setData(hit, text, Qt::EditRole);
}

// Replaces in the current hit and moves on, wrapping at the end: with 3 hits, position 2 leads to
// 0. The range check also rejects an empty list, which keeps the modulo from dividing by zero.
void ReplaceFindDialog::replace() {
    if (m_replace->text().isEmpty() || !m_model || m_searchText.isEmpty())
        return;
    if (m_current < 0 || m_current >= m_results.size())
        return;
    replaceAt(m_current);
    m_current = (m_current + 1) % m_results.size();
    showCurrent();
}

void ReplaceFindDialog::replaceAll() {
    if (m_replace->text().isEmpty() || !m_model || m_searchText.isEmpty())
        return;
    for (int i = 0; i < m_results.size(); ++i)
        replaceAt(i);
    m_current = 0;
}

// Sets the match mode for a field and allows replacing for title (0) and showid (2). Old hits
// belong to another column, so they are dropped when the field changes.
void ReplaceFindDialog::enableCtrl(int index) {
    if (index != m_column) {
        m_column = index;
        m_results.clear();
    }
    bool enable = false;
    if (index == 1 || index == 3) {
        m_flags = Qt::MatchEndsWith | Qt::MatchRecursive;
    } else {
        m_flags = Qt::MatchContains | Qt::MatchRecursive;
        enable = index == 0 || index == 2;
    }
    m_replace->setEnabled(enable);
    m_replaceButton->setEnabled(enable);
    m_replaceAllButton->setEnabled(enable);
}
