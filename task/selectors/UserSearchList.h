#pragma once
// The result popup of the contact quick search. Each row keeps the item id (role 257) and the
// result type (role 258); a pick reports both. The rows are laid out in batches: a broad search
// lists thousands, of which the popup shows seven, and the rest follow in the next turns of the
// event loop.

#include "task/selectors/SearchRowModel.h"
#include "task/selectors/SuggestionPopup.h"

#include <QVector>

class UserSearchList : public PopupList<QListView> {
    Q_OBJECT
public:
    static constexpr int IdRole = SearchRowModel::IdRole;
    static constexpr int TypeRole = SearchRowModel::TypeRole;
    using Row = SearchRowModel::Row;

    explicit UserSearchList(QWidget* parent = nullptr);

    // Before the rows of a fill: serve `edit`, updates off.
    void beginFill(QWidget* edit) { startFill(edit); }
    // Makes the list hold exactly `rows`, in their order.
    void setRows(QVector<Row> rows);
    int count() const { return m_model->rowCount(); }
    int currentRow() const;
    const Row& row(int i) const { return m_model->rows().at(i); }

    // Hides the list and reports the row.
    void pickRow(const QModelIndex& index);

protected:
    int widestRowText() const override;
    void pickCurrent() override { pickRow(currentIndex()); }

signals:
    void searchSelected(int type, QString uid);

private:
    SearchRowModel* m_model = nullptr;
    // The widest row text of the last fill, from the widths its rows came with (-1: measure).
    int m_widest = -1;
    int m_widestGeneration = -1;
};
