/*
 * Puts the hand-over page in a window and opens a person picker when the page asks for one. Each
 * picker carries its task as user data, so several can be open at once, and the two result slots
 * learn from sender() which one answered. A choice goes to the page as a transfer, a dismissal as
 * a reset of that task's button. Closing the window emits sigDel(), which also reaches the
 * standalone window notifier.
 */
#include "task/pages/SeparationMgrWidget.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "task/pages/SeparationMgrWebView.h"
#include "task/selectors/TaskPersonSingleSelectWin.h"

SeparationMgrWidget::SeparationMgrWidget(const WebViewDeps& deps, QWidget* parent) : ComWidget(parent) {
    connect(this, &SeparationMgrWidget::sigDel, windowNotifier(), &StandaloneWindowNotifier::closed);
    qRegisterMetaType<DeliverStr>("DeliverStr");
    QWidget* form = centralWidget();
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("SeparationMgrWidget"));
    auto* v = new QVBoxLayout(form);
    v->setObjectName(QStringLiteral("verticalLayout"));
    v->setSpacing(0);
    v->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(form);
    frame->setObjectName(QStringLiteral("smw_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    v->addWidget(frame);
    auto* pageLayout = new QVBoxLayout(frame);
    pageLayout->setObjectName(QStringLiteral("webviewLayout"));
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(60, 6, 60, 6);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/separationmanager.qss")));
    setWinTitle(QStringLiteral("员工离职任务移交"));
    resize(clampToScreen(1000, 780));
    m_view = new SeparationMgrWebView(deps, this);
    connect(m_view, &SeparationMgrWebView::sigOpenDeliverStaffList, this,
            &SeparationMgrWidget::slotOpenDeliverStaffList);
    pageLayout->addWidget(m_view);
}

SeparationMgrWidget::~SeparationMgrWidget() = default;

void SeparationMgrWidget::slotOpenDeliverStaffList(QString otype, QString taskId, QString PrincipalId) {
    // Made without a parent, so it is a window of its own and this object does not delete it as a
    // child. It goes by closing or through deleteLater() in the slots below.
    auto* picker = new TaskPersonSingleSelectWin(nullptr);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setExcludedUsers({PrincipalId});
    picker->setWinTitle(QStringLiteral("移交任务负责人"));
    connect(picker, &TaskPersonSingleSelectWin::sigSelectPersonChange, this,
            &SeparationMgrWidget::slotTaskDeliverrEnd);
    connect(picker, &TaskPersonSingleSelectWin::sigClosePersonSingleSelectWin, this,
            &SeparationMgrWidget::slotClosePersonSingleSelectWin);
    // Set before the picker is shown, since both slots read the task back from here; without it
    // they would pass empty ids to the page.
    picker->setUserData(QVariant::fromValue(DeliverStr{otype, taskId}));
    picker->setSelectedUserId(PrincipalId);
    picker->show();
}

void SeparationMgrWidget::slotTaskDeliverrEnd() {
    // sender() is set only while a signal is being delivered. Called directly, this slot finds no
    // picker and does nothing.
    auto* picker = qobject_cast<TaskPersonSingleSelectWin*>(sender());
    if (!picker)
        return;
    const DeliverStr d = picker->userData().value<DeliverStr>();
    m_view->transferTask(d.otype, d.taskId, picker->getSelectedUserId());
    // A confirmed picker goes without its close handling: no "resetTaskBtn" follows.
    disconnect(picker, nullptr, this, nullptr);
    picker->deleteLater();
}

void SeparationMgrWidget::slotClosePersonSingleSelectWin() {
    auto* picker = qobject_cast<TaskPersonSingleSelectWin*>(sender());
    if (!picker)
        return;
    // Only the dismissed picker's task is named, so tasks whose pickers are still open are not
    // touched.
    const QJsonObject reset{{QStringLiteral("taskid"), picker->userData().value<DeliverStr>().taskId}};
    qDebug() << "resetObj = " << reset;
    m_view->callJsFunctionWithObject(QStringLiteral("resetTaskBtn"), reset);
    // The picker is still emitting the signal that led here, so it must not be deleted at once.
    // Asking again for a picker that already deletes itself on closing does no harm: its remaining
    // events go with it.
    picker->deleteLater();
}

void SeparationMgrWidget::closeEvent(QCloseEvent* event) {
    // Emitted before the base class handles the event. A receiver must not delete this window
    // directly, because the next line still uses it.
    emit sigDel();
    ComWidget::closeEvent(event);
}
