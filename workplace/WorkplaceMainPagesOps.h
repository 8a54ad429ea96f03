#pragma once
// The work area's pages: the task pages' form and detail window, the mail client's box, the web
// module's application forms and windows.

#include "mainwindow/MainPagesOps.h"
#include "web/WebViewDeps.h"
#include "workplace/WorkplaceMailWindowOps.h"

#include <QPointer>

class ContactPersons;
class ProgramQuitting;
class SessionSyncs;
class TaskDetailSubPage;
class UserStoreSource;

class WorkplaceMainPagesOps : public MainPagesOps {
public:
    // `webViews` outlive the pages; the pages' web views are given them. The task pages'
    // superiors' walks read `people`, and the detail window asks `quitting` before it asks about
    // unsubmitted comments; the task pages and the mail box read and write the stores of `stores`;
    // all outlive the pages. The pages and the mail box refresh start the
    // synchronisations `syncs` answers at the time; it outlives the pages.
    WorkplaceMainPagesOps(const WebViewDeps& webViews, ContactPersons& people, UserStoreSource& stores,
                          const ProgramQuitting* quitting, const SessionSyncs& syncs)
        : m_people(people), m_stores(stores), m_quitting(quitting), m_syncs(syncs), m_webViews(webViews) {}
    ~WorkplaceMainPagesOps() override;
    WorkTaskPage* makeTaskPage(QWidget* parent) override;
    WorkMailPage* makeMailPage(QWidget* parent) override;
    WorkAppPage* makeAppPage(int kind, QWidget* parent) override;
    void syncInBox() override;
    bool openTaskDetail(const QString& id, const QString& title) override;
    void closeTaskDetail() override;
    void openAppDetail(int kind, const QString& title, const QString& id) override;
    void openAppWindow(int kind, const QString& url, const QString& title) override;

private:
    ContactPersons& m_people;
    UserStoreSource& m_stores;
    const ProgramQuitting* m_quitting;
    const SessionSyncs& m_syncs;
    WebViewDeps m_webViews;
    // The one task-detail window, made by the first task opened and gone with its last tab.
    QPointer<TaskDetailSubPage> m_detail;
    // What the mail page's "转为任务" opens; it outlives the pages it is given to.
    WorkplaceMailWindowOps m_mailWindows;
};
