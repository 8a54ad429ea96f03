#pragma once
// "添加父任务": the parent of a task is chosen from the tasks the user submitted or is
// responsible for, follows, or receives copies of, 50 at a time from the local task store, or
// by searching numbers and names. One signal carries the choice; the id "0" means no parent.

#include "task/actions/ActTaskGetParentList.h"
#include "task/dialogs/ETaskType.h"
#include "ui/frame/ComWinDialog.h"

class QListWidget;
class QListWidgetItem;
class ResultPbStyle;
class UserStoreSource;
class WaitDialog;
namespace Ui {
class ParentTaskSearchDialog;
}

class ParentTaskSearchDialog : public ComWinDialog {
    Q_OBJECT
public:
    // Lists the candidates of the task store of `stores`, which outlive it.
    ParentTaskSearchDialog(const QString& taskId, UserStoreSource& stores, QWidget* parent = nullptr);
    ~ParentTaskSearchDialog() override;

    static constexpr int kPageSize = 50;
    // 0 my tasks, 1 followed, 2 copied to me, 3 search.
    QListWidget* list(int index) const;

signals:
    void parentTaskSelected(QString id, QString showId, ETaskType taskType, QString title);
    void sigCloseWin();

public slots:
    void getMyTaskOnOpen();
    void MyTaskListItemClicked(QListWidgetItem* item);
    void MyAttentionListItemClicked(QListWidgetItem* item);
    void MyNoticeListItemClicked(QListWidgetItem* item);
    void SearchListItemClicked(QListWidgetItem* item);
    void ListItemDoubleClicked(QListWidgetItem* item);
    void waitCanceled();

private slots:
    void on_ptsd_tabWidget_currentChanged(int index);
    void on_searchKey_LEdit_textChanged(QString text);
    void on_ptsd_confirm_btn_clicked();
    void on_pTaskPrompt_btn_clicked();
    void on_m_pMyTaskPBtn_clicked();
    void on_m_pMyAttentionPBtn_clicked();
    void on_m_pMyNoticePBtn_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Source {
        Source(UserStoreSource& stores) : action(stores) {}
        QListWidget* list = nullptr;
        ActTaskGetParentList action;
        int pageCount = 0;
        int nextPage = 0;
    };
    static constexpr int kSearch = 3;

    void request(int index);
    void takePage(int index, const ActTaskGetParentListRsp& rsp);
    void moreClicked(int index, QListWidgetItem* item);
    void switchTab(int index);
    void choose(QListWidgetItem* item, bool fromConfirm);
    int indexOnView() const;
    template <int Index> static void pageArrived(ActTaskGetParentListRsp* rsp, void* context);

    Ui::ParentTaskSearchDialog* m_ui;
    QString m_taskId;
    QString m_searchKey;
    Source m_sources[4];
    WaitDialog* m_wait = nullptr;
    ResultPbStyle* m_buttonStyle = nullptr;
    bool m_firstShow = true;
};
