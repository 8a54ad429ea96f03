#pragma once
// The window in which a task is written or changed: a description whose first line is the
// subject, one sub-task line per principal when there are several, the tool band, and the
// submit. Mode 0 creates (empty, for chosen people, as a child, from a message or mail, as a
// copy), mode 1 modifies a task under the edit lock its opener took; closing a modify window
// gives the lock back first.
//
// The opener fills it through the setters (those of a new task window are its NewTaskWindow
// side), shows it, and deletes it later after winClosed.

#include "api/TaskRecords.h"
#include "app/AttachItemInfo.h"
#include "task/actions/ActTaskNew.h"
#include "task/actions/ActTaskReleaseLock.h"
#include "task/actions/ActTaskUpdate.h"
#include "task/dialogs/TaskFinishTime.h"
#include "task/dialogs/ThemeEdit.h"
#include "ui/frame/ComWinWidget.h"

#include "ui/frame/NewTaskWindow.h"
#include "web/WebViewDeps.h"
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUrl>

class CreateNewTaskTool;
class KindEditorView;
class SessionSyncs;
class SyncManager;
class UserStoreSource;
class MgrThemeItem;
namespace Ui {
class CreateNewTaskEx;
}

class CreateNewTaskEx : public ComWidget, public NewTaskWindow {
    Q_OBJECT
public:
    // A task created goes to the task store of `stores`; a task written starts the task sync `syncs`
    // answers at the time (null: none). Both outlive the window.
    CreateNewTaskEx(int mode, const QString& taskId, const QString& showId, const QString& status,
                    const QString& lockKey, const WebViewDeps& deps, UserStoreSource& stores,
                    const SessionSyncs* syncs, QWidget* parent = nullptr);
    ~CreateNewTaskEx() override;

    QString parentTaskId() const { return m_parentTaskId; }
    int parentTaskType() const { return m_parentTaskType; }
    int mode() const { return m_mode; }
    QString subject() const { return m_subjectEdit.toPlainText(); }
    QString summary() const { return m_summary; }
    QString operationName() const { return m_operationName; }
    bool isSubmitting() const { return m_submitting; }
    CreateNewTaskTool* tool() const { return m_tool; }
    KindEditorView* editor() const { return m_editor; }
    ThemeEdit* subjectEdit() { return &m_subjectEdit; }
    QList<MgrThemeItem*> subTaskLines() const;
    // A stored task's files as the window's attachments.
    static QList<AttachItemInfo> attachmentsOf(const QList<TaskAttachInfo>& files);
    // The submit's lines of the principals, as the create request gets them.
    static constexpr int kSubjectBytes = 256;
    static constexpr int kSummaryChars = 100;

signals:
    void winClosed();

public slots:
    void setOperationName(const QString& name) override;
    void setWindowTitleText(const QString& title) override;
    void setSubject(const QString& subject) override;
    void setDescription(const QString& html) override;
    void setSummary(const QString& summary);
    void setParentTaskId(const QString& id) override;
    void setParentTaskType(int type) override;
    void setTaskKind(int groupType);
    void setFollowers(const QHash<QString, QString>& followers);
    void setPriority(int priority);
    void setTaskTime(const QDateTime& start, const QDateTime& end, const QString& cronExpression,
                     qint64 lifecycle, int remindTime, int remindRange);
    void setManagers(const QStringList& userIds) override;
    void setMembers(const QStringList& userIds);
    void setAttachments(const QList<AttachItemInfo>& attachments) override;
    void setTemplateType(int type);
    void setSubTaskTexts(const QHash<QString, QString>& texts);

    void slotAvailableMgrMailAdd(QString name, QString mail, QString id);
    void slotAvailableMgrMailDel(QString name, QString mail, QString id);
    void on_pushButton_Cooperation_clicked();
    void on_pushButton_private_clicked();
    void on_pushButton_submit_clicked();
    void slotThemePEditTextChanged();
    void editorViewContentChanged();
    void slotUploadFile(QList<QUrl> urls);
    void slotKindEditorWebLoaded();
    void slotDeleteIdWidget(QString name, QString mail, QString id);
    void setTimeSubPlanConfirmedHandle(TaskFinishTime timing);
    void slotModifySubTime();
    void slotScrollBarValueChanged(int nMin, int nMax);
    void slotActTaskUpdate(ActTaskUpdateRsp rsp);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SyncManager* taskSync() const;
    void updateSubTaskLines();
    // The first non-empty line of a cleaned description, cut as the subject is.
    static QString subjectOfText(const QString& cleaned);
    void leadWithSubject();
    int indexOfLine(const QString& userId) const;
    bool removeLine(const QString& userId);
    bool createTask();
    bool modifyTask();
    void submitStopped();
    // A close asked for while a submit ran, done once the submit has answered.
    void closeIfAsked();
    // The list on show is someone else's: it is told to refresh itself.
    void refreshOthersList();
    static void onTaskCreated(ActTaskNewRsp* rsp, void* userData);
    static void onLockReleased(ActTaskReleaseLockRsp* rsp, void* userData);

    Ui::CreateNewTaskEx* m_ui;
    int m_mode;
    CreateNewTaskTool* m_tool = nullptr;
    KindEditorView* m_editor = nullptr;
    ThemeEdit m_subjectEdit;
    QString m_pendingDescription;
    QString m_summary;
    QString m_taskId;
    QString m_showId;
    QString m_status;
    QString m_lockKey;
    const SessionSyncs* m_syncs = nullptr;
    QString m_parentTaskId;
    int m_parentTaskType = 0;
    int m_taskKind = 0;
    bool m_needReleaseLock = true;
    bool m_releasing = false;
    bool m_submitting = false;
    bool m_closeAsked = false;
    bool m_closed = false;
    QString m_operationName;
    QPointer<MgrThemeItem> m_timedLine;
    ActTaskNew m_actNew;
    ActTaskUpdate m_actUpdate;
    ActTaskReleaseLock m_actReleaseLock;
    QHash<QString, QString> m_followers;
};
