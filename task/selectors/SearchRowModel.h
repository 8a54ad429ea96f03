#pragma once
// The rows of the quick search's popup: each row's shown text, tooltip, id and result type held
// as they are, in one vector. A keystroke gives the model all its rows at once: a broad search
// lists thousands, and telling a list of items row by row what came and went would cost more
// than the search itself.

#include <QAbstractListModel>
#include <QVector>

class SearchRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;
    static constexpr int TypeRole = Qt::UserRole + 2;

    struct Row {
        QString text; // as shown, already elided
        QString name;
        QString id;
        int type = 0;
        // Width of `text` in the list's font when the row was made (-1: not known); it follows
        // from the text, so rows compare without it.
        int width = -1;

        bool operator==(const Row& o) const {
            return type == o.type && id == o.id && text == o.text && name == o.name;
        }
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QVector<Row>& rows() const { return m_rows; }
    // Rows of another number start the views afresh; the same number of other rows is a change
    // of their data; the same rows again change nothing.
    void setRows(QVector<Row> rows);

private:
    QVector<Row> m_rows;
};

Q_DECLARE_TYPEINFO(SearchRowModel::Row, Q_MOVABLE_TYPE);
