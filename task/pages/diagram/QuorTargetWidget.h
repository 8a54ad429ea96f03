#pragma once
// The page on which a user creates a task with its sub-tasks by drawing them: a template
// diagram, filled node by node in quick-create windows, then created on the server top-down,
// each child with the new id of its parent. While it submits the diagram cannot be edited; the
// nodes wait in the queue by uuid, so a node that is gone is never sent. "保存" keeps the
// diagram as the user's draft of that template, which opens in the template's place next time;
// the nodes already created carry their task's id and display number there and are not sent again.

#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>

#include "diagram/QuorModel.h"
#include "task/dialogs/ETaskType.h"
#include "task/dialogs/QuorTargetType.h"
#include "task/dialogs/SimpCNTInteractStru.h"
#include "ui/frame/ComWinWidget.h"
#include "ui/frame/StandaloneWindow.h"

class ActTaskNew;
class DragDropModel;
class EnterNewTaskTemplateSelect;
class LoadingMatte;
class QPushButton;
class QuorEditor;
class SimplifyCreateNewTaskWid;
class TreeItem;
class UserStoreSource;
struct ActTaskNewRsp;
struct TaskCreateRecord;

class QuorTargetWidget : public ComWidget, public StandaloneWindow {
    Q_OBJECT
public:
    // The tasks it creates go to the task store of `stores`, which outlive it.
    QuorTargetWidget(QUOR_TARGET_TYPE type, UserStoreSource& stores, QWidget* parent = nullptr);
    ~QuorTargetWidget() override;

    void loadTemplate();
    int headType() const;
    static int templateNumber(int type);
    QString templatePath() const;
    // The user's draft of the template of a type, in the user's folder.
    static QString draftPath(int type);
    bool isSubmitting() const { return m_submitting; }
    QStringList pendingUuids() const { return m_pendingUuids; }
    QuorEditor* editor() const { return m_editor; }
    DragDropModel* model() const { return m_model; }
    QPushButton* parentButton() const { return m_setParentTaskBtn; }
    QPushButton* promptButton() const { return m_parentTaskPromptBtn; }
    int openQuickWindows() const;

public slots:
    void slotTemplateSelected(QUOR_TARGET_TYPE type);
    void slotHideTemplateSelectWid();
    void slotSubmit();
    void onSetPTaskBtnClick();
    void onPTaskPromptBtnClick();
    void handleQuorLoaded(QModelIndex index, MODEL_ERROR errorCode);
    void handleEditTaskDeatil(QModelIndex index);
    void handleInsertChildTask(QModelIndex parentIndex);
    void slotScntwSubmit(QModelIndex index, SimpCNTInteractStru data);
    void slotNewScntwSubmit(QModelIndex index, SimpCNTInteractStru data);
    void setParentTask(QString id, QString showId, ETaskType type, QString title);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setHeadType();
    void showLoading();
    void hideLoading();
    bool validateNode(TreeItem* node);
    void submitNext();
    // Queues the children of a node that is a task on the server, under its id.
    void queueChildren(TreeItem* created);
    void onNodeCreated(const ActTaskNewRsp& rsp);
    void submitWithSubTasks(TreeItem* head);
    void onTaskWithSubTasksCreated(const ActTaskNewRsp& rsp);
    void saveDraft();
    void startCreate(const TaskCreateRecord& record, void (*done)(ActTaskNewRsp*, void*));
    void endSubmission();
    TreeItem* nodeByUuid(const QString& uuid) const;
    void openQuickWindow(const QModelIndex& index, const SimpCNTInteractStru& record, bool newChild);
    void closeQuickWindows();
    static void nodeCreated(ActTaskNewRsp* rsp, void* self);
    static void taskWithSubTasksCreated(ActTaskNewRsp* rsp, void* self);

    QUOR_TARGET_TYPE m_type;
    UserStoreSource& m_stores;
    QString m_parentTaskId;
    QStringList m_pendingUuids;
    ActTaskNew* m_createAct = nullptr;
    bool m_submitted = false;
    bool m_submitting = false;
    DragDropModel* m_model = nullptr;
    QuorEditor* m_editor = nullptr;
    EnterNewTaskTemplateSelect* m_templatePanel = nullptr;
    QPushButton* m_setParentTaskBtn = nullptr;
    QPushButton* m_parentTaskPromptBtn = nullptr;
    QPushButton* m_submitBtn = nullptr;
    LoadingMatte* m_loadingMatte = nullptr;
    // Quick-create windows with the node they fill, kept across resets of the model.
    QList<QPair<QPointer<SimplifyCreateNewTaskWid>, QPersistentModelIndex>> m_quickWindows;
};
