#pragma once
// The band of controls under the task window's text: principals and copy-to people, the end
// with its shortcuts and the time dialog, the repeat rule, the priority and the attachments.
// It keeps what the user chose and writes it into the window's submit record.
//
// Mode 0 creates, 1 modifies: then the principal box takes one person and there is no repeat
// button.

#include "app/AttachItemInfo.h"
#include "task/actions/TaskFormRecords.h"
#include "task/dialogs/TaskFinishTime.h"
#include "task/selectors/ES_Types.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AttachWindow;
class ES_EmployeeSelect;
class AttachmentOpener;
class QPushButton;
class UserListEditBox;
class UserStoreSource;
namespace Ui {
class CreateNewTaskTool;
}

class CreateNewTaskTool : public QWidget {
    Q_OBJECT
public:
    // `attachmentOpener` (may be null) is given to the upload list; the people selector reads the
    // stores of `stores`, which outlive the band.
    CreateNewTaskTool(int mode, UserStoreSource& stores, AttachmentOpener* attachmentOpener,
                      QWidget* parent = nullptr);
    ~CreateNewTaskTool() override;

    // 0 "普通", 1 "紧急", 2 "重要", 3 "重要且紧急"; other values leave the button as it is.
    void setPriority(int level);
    int priority() const { return m_priority; }
    // An end in the year 2090 or later counts as none; a rule that cannot be read as none.
    void setTaskTime(const QDateTime& start, const QDateTime& end, const QString& cronExpression,
                     qint64 lifecycle, int remindTime, int remindRange);
    void setManagers(const QStringList& userIds);
    void setMembers(const QStringList& userIds);
    void setAttachments(const QList<AttachItemInfo>& list);
    QList<AttachItemInfo> attachments() const { return m_attachments; }
    void setPrivateMode(bool on);
    void openUploadWidget(const QStringList& filePaths);

    UserListEditBox* managerBox() const { return m_managerBox; }
    UserListEditBox* memberBox() const { return m_memberBox; }
    TaskFinishTime& timing() { return m_timing; }
    QPushButton* button(const char* name) const;
    QString endLabelText() const;
    QString periodLabelText() const;
    bool isPeriodLabelVisible() const;

    bool fillCreateData(TaskCreateRecord& out);
    bool fillModifyData(TaskModifyRecord& out);

    // The texts of the priority menu, by level.
    static QString priorityText(int level);
    // Tests choose the files the file dialog would give; empty: the real dialog.
    using FilePicker = std::function<QStringList(QWidget* parent)>;
    static FilePicker& filePicker();

signals:
    void sigAvailableMgrMailAdd(QString name, QString mail, QString id);
    void sigAvailableMgrMailDel(QString name, QString mail, QString id);

public slots:
    void slotGetMgrEmployees(QList<ES_EmployeeDataStr>& list);
    void slotCloseAddManage();
    void slotGetMemEmployees(QList<ES_EmployeeDataStr>& list);
    void slotCloseAddCopy();
    void setTimeConfirmedHandle(TaskFinishTime timing);
    void handleCloseUploadWidget();
    void slotUserListMgrInitFinish();

private slots:
    void on_pushButton_selectMgrs_clicked();
    void on_pushButton_selectMems_clicked();
    void on_setEndTime_btn_clicked();
    void on_thisWeek_btn_clicked();
    void on_thisMonth_btn_clicked();
    void on_thisQuarter_btn_clicked();
    void on_forever_btn_clicked();
    void on_addAttach_Btn_clicked();
    void on_pushButton_repeat_clicked();

private:
    void openSelector(QPointer<ES_EmployeeSelect>& selector, UserListEditBox* box, bool principals);
    void takeShortcut(QPushButton* pressed, const QDateTime& end);
    // A shortcut's mark stays only while the end is still the one it set.
    void dropShortcutMarkUnlessEnd(bool hasEnd, const QDateTime& end);
    void openTimeDialog(bool repeat);
    void showEndTime();
    void showPeriod();
    void showAttachmentCount();
    // The part both submit records share; false stops the submit.
    template <class Record> bool fillCommon(Record& out);
    bool settleTypedPeople();

    Ui::CreateNewTaskTool* m_ui;
    UserStoreSource& m_stores;
    UserListEditBox* m_managerBox = nullptr;
    UserListEditBox* m_memberBox = nullptr;
    TaskFinishTime m_timing;
    QList<AttachItemInfo> m_attachments;
    QPointer<AttachWindow> m_uploadWindow;
    AttachmentOpener* m_attachmentOpener;
    int m_priority = 0;
    QPointer<ES_EmployeeSelect> m_managerSelector;
    QPointer<ES_EmployeeSelect> m_memberSelector;
};
