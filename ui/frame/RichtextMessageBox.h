#pragma once
// A message box showing HTML in a web view of fixed size; links open in the user's browser.

#include "ui/frame/QvMessageBox.h"

class QVBoxLayout;
class QWebView;

class RichtextMessageBox : public QvMessageBox {
    Q_OBJECT
public:
    RichtextMessageBox(const QString& title, const QString& html, QWidget* parent, int width, int height);
    RichtextMessageBox(const QString& title, const QString& html, const QString& firstButtonText,
                       QWidget* parent, int width, int height, int buttonFlags);
    ~RichtextMessageBox() override;

    QWebView* webView() const { return m_view; }

private:
    void showHtml(const QString& html, int width, int height);

    QWebView* m_view = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
