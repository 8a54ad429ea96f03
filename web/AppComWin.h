#pragma once
// A window of its own around one web-application page.

#include <QString>

#include "ui/frame/ComWinWidget.h"

class AppWebview;
struct WebViewDeps;

class AppComWin : public ComWidget {
    Q_OBJECT
public:
    AppComWin(int appType, const QString& key, const QString& address, const QString& title,
              const WebViewDeps& deps, QWidget* parent = nullptr);

    QString key() const { return m_key; }
    AppWebview* view() const { return m_webview; }

private:
    QString m_key;
    int m_appType;
    AppWebview* m_webview;
};
