#pragma once
// The window "员工离职任务移交": the hand-over page, and a single-person picker for the new
// principal of each task the page asks about.

#include <QMetaType>
#include <QString>

#include "ui/frame/ComWinWidget.h"
#include "ui/frame/StandaloneWindow.h"
#include "web/WebViewDeps.h"

class SeparationMgrWebView;

struct DeliverStr {
    QString otype;
    QString taskId;
};
Q_DECLARE_METATYPE(DeliverStr)

class SeparationMgrWidget : public ComWidget, public StandaloneWindow {
    Q_OBJECT
public:
    explicit SeparationMgrWidget(const WebViewDeps& deps, QWidget* parent = nullptr);
    ~SeparationMgrWidget() override;
    SeparationMgrWebView* webView() const { return m_view; }

signals:
    void sigDel();

public slots:
    void slotOpenDeliverStaffList(QString otype, QString taskId, QString PrincipalId);
    void slotTaskDeliverrEnd();
    void slotClosePersonSingleSelectWin();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    SeparationMgrWebView* m_view = nullptr;
};
