#pragma once
// The diagram editor widget: shows one node of the task tree and, level by level as the user
// expands them, its descendants as a spear diagram. It owns the view, the scene, its undo
// stack and an internal clipboard, and works on a diagram model it does not own. It reports to
// the client through its signals and never calls the client.
#include <QFrame>
#include <QJsonObject>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStringList>
#include <functional>

#include "diagram/QuorModel.h"
#include "diagram/qquorcore_export.h"

class QAction;
class QGraphicsItem;
class QMenu;
class QMimeData;
class QMouseEvent;
class QPrinter;
class QTimer;
class QUrl;
class GraphicsView;
class QuorInfo;
class QuorScene;
class SpearItem;
class TreeItem;
class UndoStack;

enum CHANGE_PARENT_TYPE {
    CHANGE_PARENT_DROP = 0, // a node dragged as model data was dropped onto a spear
    CHANGE_PARENT_MOVE = 1, // spears were dragged inside the diagram
};
Q_DECLARE_METATYPE(CHANGE_PARENT_TYPE)

// True when a proper ancestor of the node is in the set.
QQUORCORE_EXPORT bool hasAncestorIn(const QSet<TreeItem*>& set, TreeItem* item);
// The same over parent items.
QQUORCORE_EXPORT bool hasAncestorItemIn(const QSet<QGraphicsItem*>& set, QGraphicsItem* item);

class QQUORCORE_EXPORT QuorEditor : public QFrame {
    Q_OBJECT
public:
    // Runs a context menu at a screen position; the chosen action or null.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& pos)>;
    // Shows the print dialog for a printer; true when the user accepted it.
    using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;
    // Asks for a link, given the current one; an invalid URL when cancelled.
    using LinkAsker = std::function<QUrl(const QString& current, QWidget* parent)>;

    explicit QuorEditor(QWidget* parent = nullptr);
    ~QuorEditor() override;

    GraphicsView* view() const;
    QuorScene* scene() const;
    QAbstractItemModel* model() const;
    UndoStack* undoStack() const;
    QModelIndex rootIndex() const;
    SpearItem* headSpear() const;
    QUOR_MODEL_TYPE modelType() const;
    bool hasClipBoardData() const;
    QJsonObject clipBoard() const;
    bool canUndo() const;
    bool canRedo() const;
    int zoomValue() const;
    int rotateValue() const;
    QTimer* autosaveTimer() const;
    void insertItem(const QModelIndex& index, QAbstractItemModel* model, const QModelIndex& to);
    bool pasteItemFromClipBoard();

    void setMenuRunner(MenuRunner runner);
    void setPrintDialogRunner(PrintDialogRunner runner);
    void setLinkAsker(LinkAsker asker);

    void setModel(QAbstractItemModel* model);
    void setRootIndex(const QModelIndex& index);
    QuorInfo* currentQuorInfo() const;
    void updateQuor(bool reset);

    void loadQuor(const QModelIndex& index);
    void generateSpear(QAbstractItemModel* model, const QModelIndex& index);
    void generateAllSubSpear(QAbstractItemModel* model, const QModelIndex& index);
    void generateSpear(const QModelIndex& index, int depth, int row, SpearItem* parentSpear);
    // The head spear has depth 1.
    static int childDirection(const SpearItem* parent, int parentDepth, int row);

    void refreshQuor();
    void updateSpearSize();
    void updateSpearPostion();

    SpearItem* firstSelectedSpear() const;
    QModelIndex firstSelectedSpearIndex() const;
    QModelIndex spearIndex(SpearItem* spear) const;
    bool hasSelection() const;
    void selectAll();

    static void excludeCenterSubject(QList<QGraphicsItem*>& items);
    static void excludeChildSubject(QList<QGraphicsItem*>& items);
    void saveObjects(QJsonObject& object, QList<QGraphicsItem*> items) const;
    void selectedObjects(QJsonObject& object) const;
    void copyItemToClipBoard();
    void pasteItem(const QModelIndex& index);
    TreeItem* treeItemFromMimeData(const QMimeData* data) const;

    void equalRatio(const QRectF& rect);
    void centerView(const QModelIndex& index);
    void ensureVisible(const QModelIndex& index);
    // Makes the node the only selection and centres the view on it, opening the branches that
    // hide it; false when the node has no spear in this diagram.
    bool showNode(const QModelIndex& index);
    void createPopMenu(QMenu& menu, SpearItem* spear);
    void doubleClicked(QMouseEvent* event);
    void startSaveTmpFileTimer();

    void insertSubject();
    void appendSubject();
    void insertChildSubject();
    void insertParentSubject();
    void insertChildSubject(const QModelIndex& index, TreeItem* item);
    void editSubject(const QModelIndex& index, TreeItem* item);
    void insertFreeSubject();
    void renameItem(const QModelIndex& index, const QString& text);
    void modifyLink();
    void modifyDelLink();
    void deleteItem(const QModelIndex& index);
    void deleteSubject(const QModelIndex& index);
    void deleteItems(const QJsonObject& nodes);
    QString currItemUrl() const;
    void modifyOpenLink();
    void setSpearStyle();
    void delSpearStyle();
    void modifyExpand();
    void modifyContract();
    void expandorContractAll(bool expand);
    void modifyExpandAll();
    void modifyContractAll();
    void contractAll();
    void expandAll();
    bool isModified() const;
    void setModified(bool modified);

public slots:
    void undo();
    void redo();
    void sceneSelectionChanged();
    void copy();
    void cut();
    void del();
    void paste();
    void moveItems(QPoint point, QList<QGraphicsItem*> items, QModelIndex index, int row);
    void onDropTo(const QMimeData* data, QModelIndex index, int row);
    void zoomQuor(int value);
    void rotateQuor(int value);
    void rotateReset();
    void setZoomValue(int value);
    void setRotateValue(int value);
    void zoomIn(int level);
    void zoomIn();
    void zoomOut(int level);
    void zoomOut();
    void fullSize();
    void setupMatrix();
    void showEntire();
    void showSelected();
    void onRightClicked(void* spear);
    void print();
    void saveTmpFile();
    void modelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

signals:
    void copyAvailable(bool available);
    void onCollaps(QModelIndex index);
    void onExpand(QModelIndex index);
    void onCollapsAll();
    void onExpandAll();
    void clipBoardAvailable(bool available);
    void contentsChanged();
    void oneTaskClicked(QString title, QString taskId);
    void createNewSubTask(QString title, QString taskId, QString showid);
    void changeTaskParent(QStringList childIds, QString pid, CHANGE_PARENT_TYPE type);
    void changeQuorWithModelIndex(QModelIndex index);
    void editTaskDetail(QModelIndex index);
    void insertChildTask(QModelIndex index);
    void zoomValueChanged(int value);
    void rotateValueChanged(int value);

private slots:
    void modelRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void modelAboutToBeReset();

private:
    // The head spear shows its node's title as the model gives it now; true when that changed it.
    bool refreshHeadTitle();
    // Deletes every spear and forgets them on their nodes, before any node they name is freed.
    void clearDiagram();
    bool indexUsable(const QModelIndex& index) const;
    TreeItem* nodeOf(const QModelIndex& index) const;
    SpearItem* newSpear(const QModelIndex& index, int direction, double size) const;
    QuorModel* quorModel() const;

    QPersistentModelIndex m_rootIndex;
    GraphicsView* m_view = nullptr;
    QAbstractItemModel* m_model = nullptr;
    QuorScene* m_scene = nullptr;
    SpearItem* m_headSpear = nullptr;
    QJsonObject m_clipBoard;
    UndoStack* m_undoStack = nullptr;
    int m_zoomValue = 250;
    int m_rotateValue = 0;
    QTimer* m_autosaveTimer = nullptr;
    MenuRunner m_menuRunner;
    PrintDialogRunner m_printDialogRunner;
    LinkAsker m_linkAsker;
};
