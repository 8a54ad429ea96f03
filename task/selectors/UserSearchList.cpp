#include "task/selectors/UserSearchList.h"

#include "ui/frame/MainMenuLook.h"

UserSearchList::UserSearchList(QWidget* parent) : PopupList<QListView>(parent) {
    setObjectName(QStringLiteral("UserSearchList"));
    takeMainMenuLook(this);
    m_model = new SearchRowModel(this);
    setModel(m_model);
    // The style sheet gives every row the same height; the layout then measures one row, not all.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    connect(this, &QListView::clicked, this, &UserSearchList::pickRow);
}

void UserSearchList::setRows(QVector<Row> rows) {
    m_widest = 0;
    for (const Row& r : qAsConst(rows)) {
        if (r.width < 0) {
            m_widest = -1;
            break;
        }
        m_widest = qMax(m_widest, r.width);
    }
    m_widestGeneration = metricsGeneration();
    m_model->setRows(std::move(rows));
}

int UserSearchList::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

int UserSearchList::widestRowText() const {
    if (m_widest >= 0 && m_widestGeneration == metricsGeneration())
        return m_widest;
    int widest = 0;
    for (const Row& r : m_model->rows())
        widest = qMax(widest, textWidth(r.text));
    return widest;
}

void UserSearchList::pickRow(const QModelIndex& index) {
    hide();
    if (index.isValid())
        emit searchSelected(index.data(TypeRole).toInt(), index.data(IdRole).toString());
}
