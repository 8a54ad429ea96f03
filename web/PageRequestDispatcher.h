#pragma once
// What a work or task page view sees of the dispatcher behind its page bridge: notify() takes a
// page's request text, and the signals tell the view and its holders what the page asked for.
// The dispatcher itself lives above the views and is made by the installed
// PageRequestDispatcherMaker; this plain one, made when none is installed, answers no request.
// It is never published to a page. Main thread only.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "api/ActWebviewHttpAgent.h"
#include "app/AttachItemInfo.h"

class PageRequestDispatcher : public QObject {
    Q_OBJECT
public:
    explicit PageRequestDispatcher(QObject* parent = nullptr);
    ~PageRequestDispatcher() override;

    // True when the text named a request the dispatcher knows (or was not JSON at all).
    virtual bool notify(const QString& request);

signals:
    void sigGetTaskOperation(QString taskid, QString page, QString addtionParams);
    void sigHttpAgentFinished(ActWebviewHttpAgentRsp rsp);
    void sigTaskScrollLoadMore(int total);
    void sigRefreshTaskTree();
    void sigRefreshTaskHistory();
    void sigGetTaskTree(QString taskid);
    void sigAddAttachFile(QString taskId, QList<AttachItemInfo>& attachments, FileFilterE type, int limitNum);
    void sigTaskCommentScrollLoad(QString taskid, int startIndex);
    void sigGetTaskSearch(int rules, int status, QString keyword, int pageindex);
    void sigRefreshTaskPage();
    void sigCloseWin();
    void sigRightClicked(QString fullpath);
    void sigViewTaskModifyDetail(QString taskid, QString version, QString pId, QString page);
    void sigLogin(QString id);
    void sigLoginAfterReg(QString id, QString password);
    void sigDownloadTemplete(QString templeteUrl);
    void sigDownloadAccountList(QString accListUrl);
    void sigRightClickedInEditor(bool hasContent, bool hasSelect, QString editorName);
    void sigGetTaskChildren(QString taskId);
    void sigGetCacheData(QStringList value);
    void sigCreateNewTask();
    void sigSetTaskRead();
    void sigSortTaskList(QString sortType);
    void sigOpenDeliverStaffList(QString otype, QString taskId, QString PrincipalId);
    void sigSwitchTaskList(QString listType);
};
