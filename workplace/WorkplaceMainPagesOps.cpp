/*
 * Builds the work area's task, mail and application pages and manages the single task detail
 * window. Pages get the shared views and stores at creation, while the windows they ask for are
 * opened through whichever manager exists when the request comes. The detail window is tracked by
 * a guarded pointer, which is cleared before the window is discarded, so a later task gets a new
 * one.
 */
#include "workplace/WorkplaceMainPagesOps.h"

#include "mail/client/EmailBoxForm.h"
#include "pages/AlonePageManager.h"
#include "pages/AuthorityManager.h"
#include "sync/SessionSyncs.h"
#include "sync/SyncInBoxManager.h"
#include "task/pages/TaskDetailSubPage.h"
#include "task/pages/TaskWorkForm.h"
#include "web/AppWorkForm.h"
#include "web/WebAppModule.h"

WorkplaceMainPagesOps::~WorkplaceMainPagesOps() { closeTaskDetail(); }

namespace {
constexpr int kAdministration = 100001;
} // namespace

// The task page's windows are the standalone windows' of the moment; it follows the authorities.
WorkTaskPage* WorkplaceMainPagesOps::makeTaskPage(QWidget* parent) {
    auto* form = new TaskWorkForm(m_webViews, m_people, m_stores, &m_syncs, parent);
    // The form is both sender and context, so the handler lasts just as long as the form.
    QObject::connect(form, &TaskWorkForm::newTaskAsked, form, [](int templateType) {
        if (AlonePageManager* pages = AlonePageManager::instance())
            pages->showCreateNewTask(templateType);
    });
    QObject::connect(form, &TaskWorkForm::taskTargetsAsked, form, [](int type) {
        if (AlonePageManager* pages = AlonePageManager::instance())
            pages->showQuorTargetWidget(type);
    });
    // Read once now, because the authorities may have arrived before this page was made, and again
    // at each authGetFinish. If there is no manager at this point, the page is not connected to a
    // later one.
    if (AuthorityManager* auth = AuthorityManager::instance()) {
        QObject::connect(auth, &AuthorityManager::authGetFinish, form,
                         [form, auth] { form->setAdministrator(auth->hasAuthorityType(kAdministration)); });
        form->setAdministrator(auth->hasAuthorityType(kAdministration));
    }
    return form;
}

WorkMailPage* WorkplaceMainPagesOps::makeMailPage(QWidget* parent) {
    return new EmailBoxForm(m_webViews, m_stores, &m_mailWindows, &m_syncs, parent);
}

WorkAppPage* WorkplaceMainPagesOps::makeAppPage(int kind, QWidget* parent) {
    return new AppWorkForm(kind, m_webViews, parent);
}

void WorkplaceMainPagesOps::syncInBox() {
    // Asked for at each call rather than kept, since the synchronisation may be absent at times.
    if (SyncInBoxManager* sync = m_syncs.mailSync())
        sync->syncInBox();
}

bool WorkplaceMainPagesOps::openTaskDetail(const QString& id, const QString& title) {
    // The first task makes the window and shows it maximised; a second one only adds its tab to
    // the same window, restoring it if it was minimised.
    TaskDetailSubPage* w = m_detail;
    if (!w) {
        w = new TaskDetailSubPage(m_webViews, m_people, m_stores, m_quitting);
        m_detail = w;
        QObject::connect(w, &TaskDetailSubPage::lastTabClosed, w, [this, w] {
            // Only the current window is handled. closeTaskDetail() clears the pointer before
            // closing, so a lastTabClosed sent during that close is ignored here. deleteLater is
            // needed because the window is still emitting this signal.
            if (m_detail == w) {
                m_detail = nullptr;
                w->deleteLater();
            }
        });
        w->showMaximized();
    }
    w->openTaskTab(id, title);
    if (w->isMinimized())
        w->showNormal();
    w->activateWindow();
    // Activation gives the window focus but does not promise to stack it on top, hence the
    // separate raise.
    w->raise();
    return true;
}

void WorkplaceMainPagesOps::closeTaskDetail() {
    if (TaskDetailSubPage* w = m_detail) {
        // Cleared ahead of close(), so that anything the close sets off already sees no detail
        // window. Safe to repeat: a second call finds null and does nothing.
        m_detail = nullptr;
        w->close();
        w->deleteLater();
    }
}

void WorkplaceMainPagesOps::openAppDetail(int kind, const QString& title, const QString& id) {
    if (WebAppModule* module = WebAppModule::instance())
        module->openAppDetailTab(kind, title, id);
}

void WorkplaceMainPagesOps::openAppWindow(int kind, const QString& url, const QString& title) {
    if (WebAppModule* module = WebAppModule::instance())
        module->openAppWindow(kind, url, title, true, QString());
}
