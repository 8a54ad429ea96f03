#include "contacts/Im_LatelyListModel.h"
#include "contacts/Im_Item.h"

#include "contacts/LatelyListNode.h"
#include "contacts/LatelyListRoot.h"

Im_LatelyListModel::Im_LatelyListModel(LatelyListRoot* root, QObject* parent)
    : QAbstractListModel(parent), m_root(root) {
    registry().append(this);
}

Im_LatelyListModel::~Im_LatelyListModel() { registry().removeOne(this); }

QList<Im_LatelyListModel*>& Im_LatelyListModel::registry() {
    static QList<Im_LatelyListModel*> models;
    return models;
}

void Im_LatelyListModel::setRoot(LatelyListRoot* root) {
    beginResetModel();
    m_root = root;
    endResetModel();
}

LatelyListNode* Im_LatelyListModel::nodeAt(int row) const {
    if (!m_root || row < 0 || row >= m_root->children.size())
        return nullptr;
    LatelyListBase* b = m_root->children.at(row);
    return b && !b->isRoot ? static_cast<LatelyListNode*>(b) : nullptr;
}

LatelyListNode* Im_LatelyListModel::nodeOf(const QModelIndex& index) {
    const auto* m = qobject_cast<const Im_LatelyListModel*>(index.model());
    return m ? m->nodeAt(index.row()) : nullptr;
}

int Im_LatelyListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_root)
        return 0;
    return m_root->children.size();
}

QVariant Im_LatelyListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::UserRole + 1 && index.isValid())
        return QVariant::fromValue(static_cast<void*>(nodeAt(index.row())));
    return QVariant();
}

Qt::ItemFlags Im_LatelyListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index) | Qt::ItemIsSelectable;
}

void Im_LatelyListModel::aboutToInsert(LatelyListRoot* root, int row) {
    for (Im_LatelyListModel* m : registry())
        if (m->m_root == root)
            m->beginInsertRows(QModelIndex(), row, row);
}

void Im_LatelyListModel::inserted(LatelyListRoot* root) {
    for (Im_LatelyListModel* m : registry())
        if (m->m_root == root)
            m->endInsertRows();
}

void Im_LatelyListModel::aboutToRemove(LatelyListRoot* root, int row) {
    for (Im_LatelyListModel* m : registry())
        if (m->m_root == root)
            m->beginRemoveRows(QModelIndex(), row, row);
}

void Im_LatelyListModel::removed(LatelyListRoot* root) {
    for (Im_LatelyListModel* m : registry())
        if (m->m_root == root)
            m->endRemoveRows();
}

bool Im_LatelyListModel::aboutToMove(LatelyListRoot* root, int from, int to) {
    // A move onto itself is no move for the model: a data change stands in for it.
    if (from == to)
        return false;
    const int dest = to > from ? to + 1 : to;
    for (Im_LatelyListModel* m : registry())
        if (m->m_root == root)
            m->m_moving = m->beginMoveRows(QModelIndex(), from, from, QModelIndex(), dest);
    return true;
}

void Im_LatelyListModel::moved(LatelyListRoot* root) {
    for (Im_LatelyListModel* m : registry())
        if (m->m_root == root && m->m_moving) {
            m->m_moving = false;
            m->endMoveRows();
        }
}

void Im_LatelyListModel::changed(LatelyListRoot* root, int row) {
    for (Im_LatelyListModel* m : registry())
        if (m->m_root == root && row >= 0 && row < m->rowCount()) {
            const QModelIndex i = m->index(row, 0);
            emit m->dataChanged(i, i);
        }
}

void Im_LatelyListModel::resetAll(LatelyListRoot* root) {
    for (Im_LatelyListModel* m : registry())
        if (!root || m->m_root == root) {
            m->beginResetModel();
            m->endResetModel();
        }
}

void Im_LatelyListModel::forgetRoot(LatelyListRoot* root) {
    for (Im_LatelyListModel* m : registry())
        if (m->m_root == root)
            m->setRoot(nullptr);
}
