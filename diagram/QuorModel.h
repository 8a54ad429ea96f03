#pragma once
// The item model of every open diagram of one editor page: one top-level row per diagram
// (its head node), the nodes below in list order, each index pointing at its TreeItem.
#include <QAbstractItemModel>
#include <QList>
#include <QModelIndexList>
#include <functional>
#include <memory>

#include "diagram/qquorcore_export.h"

class QJsonObject;
class QNetworkReply;
class QUrl;
class QuorInfo;
class TreeItem;

enum MODEL_ERROR {
    MODEL_SUCCESS = 0,
    MODEL_FILE_OPEN_ERROR = -10001,
    MODEL_JSON_INVALID = -10002,
    MODEL_PARAMS_INVALID = -10003,
};

enum QUOR_MODEL_TYPE {
    QUOR_MODEL_TASK = 0,
    QUOR_MODEL_TARGET = 1,
};

Q_DECLARE_METATYPE(MODEL_ERROR)

class QQUORCORE_EXPORT QuorModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit QuorModel(QObject* parent = nullptr);
    ~QuorModel() override;

    QUOR_MODEL_TYPE modelType() const;
    void setModelType(QUOR_MODEL_TYPE type);
    QList<QuorInfo*> quorList() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    TreeItem* getTreeItem(const QModelIndex& index) const;
    TreeItem* getParentTreeItem(const QModelIndex& index) const;
    TreeItem* getQuorHeadTreeItem() const;
    // The index of a node shown by this model; invalid for any other node.
    QModelIndex indexOfItem(const TreeItem* node, int column = 0) const;

    // Copies the editable fields of source into the node at index and marks it edited.
    void updateItem(const QModelIndex& index, TreeItem* source);
    void refreshModel();

    bool insertQuorToList(int row, int count);
    bool insertQuorToList(int row, TreeItem* head);
    // Inserts existing nodes (the model takes them) as the last rows under parent, in order.
    bool insertExistItemRows(QModelIndex parent, QList<TreeItem*> nodes);
    bool removeQuorFromList(int row, int count);
    void unloadQuor(QuorInfo* info);
    // The data side of a move with the top level (a null node) on at least one side.
    bool moveSrcToDstWithList(TreeItem* source, int sourceRow, int count, TreeItem* destination,
                              int destinationRow);

    // Reads a node object with its subtree, breadth first, into parent at position.
    void read(const QJsonObject& object, TreeItem* parent, int position);
    // Writes a subtree, without recursion. With withStart clear the start node (an open
    // diagram's root) is left out and the object is its last child's.
    static void write(QJsonObject& object, TreeItem* start, bool withStart);

    QuorInfo* loadJsonQuor(const QByteArray& bytes);
    MODEL_ERROR loadQuorFromFile(const QString& path);
    MODEL_ERROR loadQuorFromTemplate(const QString& path);
    MODEL_ERROR loadQuorTempl();
    MODEL_ERROR reloadDataFromFile(const QString& path, QuorInfo* info);
    void loadQuorFromUrl(const QUrl& url);

    QModelIndex findQuor(const QString& fileName) const;
    // Breadth first below the first diagram's head, the head itself not compared.
    QModelIndex modelIndexByUuid(const QString& uuid) const;
    QModelIndexList searchModelIndexes(const QString& text) const;

signals:
    void quorLoaded(const QModelIndex& index, MODEL_ERROR errorCode = MODEL_SUCCESS);

public slots:
    void replyFinished(QNetworkReply* reply);

private:
    MODEL_ERROR loadFromFile(const QString& path, bool keepName, bool announce);
    // The row of the diagram whose root this is, or -1.
    int diagramRow(const TreeItem* root) const;
    // The index of a node known to be in this model.
    QModelIndex makeIndex(const TreeItem* node, int column) const;
    QModelIndexList breadthFirst(const std::function<bool(const TreeItem*)>& match, bool first) const;

    struct Private;
    std::unique_ptr<Private> d;
};
