#pragma once
// The work-area page of one web application.

#include <QString>
#include <QWidget>

#include "web/EWebAppType.h"

class AppWebview;

class AppWorkForm : public QWidget {
    Q_OBJECT
public:
    explicit AppWorkForm(int appType, QWidget* parent = nullptr);

    void loadAppPage();
    AppWebview* view() const { return m_webview; }

public slots:
    void slotRefreshPreviewWithFunction(EWebAppType appType, QString funName);

private:
    int m_appType;
    AppWebview* m_webview;
};
