#pragma once
// A flat model over the recent-chat list. Like the directory models it never watches the list:
// the hub announces each change through the static notifications, as begin/end pairs, to every
// live model over the same root.

#include <QAbstractListModel>
#include <QList>

class LatelyListRoot;
class LatelyListNode;

class Im_LatelyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit Im_LatelyListModel(LatelyListRoot* root, QObject* parent = nullptr);
    ~Im_LatelyListModel() override;

    LatelyListRoot* root() const { return m_root; }
    void setRoot(LatelyListRoot* root);
    LatelyListNode* nodeAt(int row) const;
    static LatelyListNode* nodeOf(const QModelIndex& index);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static void aboutToInsert(LatelyListRoot* root, int row);
    static void inserted(LatelyListRoot* root);
    static void aboutToRemove(LatelyListRoot* root, int row);
    static void removed(LatelyListRoot* root);
    // Around moving row `from` to row `to` (`to` as the row the node ends at).
    static bool aboutToMove(LatelyListRoot* root, int from, int to);
    static void moved(LatelyListRoot* root);
    static void changed(LatelyListRoot* root, int row);
    static void resetAll(LatelyListRoot* root = nullptr);
    // The root is going away: models over it become empty.
    static void forgetRoot(LatelyListRoot* root);

private:
    static QList<Im_LatelyListModel*>& registry();

    LatelyListRoot* m_root;
    bool m_moving = false;
};
