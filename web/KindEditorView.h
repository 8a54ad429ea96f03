#pragma once
// The rich-text editor wherever the user writes formatted text: the editor page of the program
// folder in a WebView, with its placeholder, the editor's HTML, a plain-text version, and a
// signal for every real change of the content.

#include <QString>

#include "web/WebView.h"

class QFocusEvent;
class QNetworkAccessManager;

class KindEditorView : public WebView {
    Q_OBJECT
public:
    // `access`, when given, serves every request of the editor page from its first one: it must
    // be in place before the page loads, as a page's access cannot change under a running load.
    KindEditorView(const QString& placeholderText, const WebViewDeps& deps, QWidget* parent = nullptr,
                   QNetworkAccessManager* access = nullptr);

    QString getHtml();
    void setHtml(const QString& html);
    QString getPlainText();
    bool isLoaded() const { return m_editorLoaded; }
    void setFocusOnSecondParagraph();
    static QString pageUrl();

signals:
    void sigContentChanged();
    void kindEditorWebLoaded();
    void focusOut(QFocusEvent* event);

private slots:
    void slotkindEditorWebLoaded();
    void slotCheckContentChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_placeholderText;
    bool m_editorLoaded = false;
    QString m_lastHtml;
};
