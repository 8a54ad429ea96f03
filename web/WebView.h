#pragma once
// Web-view base of the rich-text editors. It publishes a page bridge ("jsobject") that hands
// the page's requests to the dispatcher its maker's PageRequestDispatcherMaker made (WebViewDeps),
// shows a native menu for the editor area, and turns pastes and drops into insertions: local
// files go to the owner by a signal, text is escaped and inserted, HTML and images pass through
// the image jobs first. Calls into the page made before it has loaded are dropped.

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebView>

#include "web/WebViewDeps.h"

class QAction;
class QMenu;
class QMimeData;
class WebPageBridge;
class PageRequestDispatcher;

class WebView : public QWebView {
    Q_OBJECT
public:
    explicit WebView(const WebViewDeps& deps, QWidget* parent = nullptr);
    ~WebView() override;

    void loadUrl(const QUrl& url);
    QVariant callJsFunction(const QString& function, const QString& argument);
    void showLoading(bool on);
    bool pasteMimeData(const QMimeData* data);
    PageRequestDispatcher* htmlJs() const { return m_jsObject; }
    WebPageBridge* bridge() const { return m_bridge; }
    QMenu* editorMenu() const { return m_editorMenu; }
    bool isPageLoaded() const { return m_loaded; }
    int pendingJobs() const { return m_imageUploads.size() + m_htmlUploads.size() + m_htmlDownloads.size(); }

signals:
    void sigReceivePasteLocalFile(QList<QUrl> urls);
    void closepage();
    void sigEditContentChanged();

public slots:
    void slotRightClickedInEditor(bool hasContent, bool hasSelect, QString editorName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The menu of a right click; tests prepare it without running it.
    bool m_runMenus = true;

private slots:
    void setProgress(int progress);
    void loadFinished(bool ok);
    void slotMenuEditorCopy();
    void slotMenuEditorPaste();
    void slotMenuEditorSelectAll();

private:
    void closeMenu();
    void insertScript(const QString& function, const QString& text);
    void hideLoadingWhenIdle();
    QString editorMode();

    // Of its maker's needs it keeps the picture jobs of the pastes (null: pictures are not pasted).
    WebPictureJobs* m_pictures;
    PageRequestDispatcher* m_jsObject = nullptr;
    WebPageBridge* m_bridge = nullptr;
    QUrl m_url;
    int m_progress = 0;
    bool m_loaded = false;
    QStringList m_imageUploads;
    QStringList m_htmlUploads;
    QStringList m_htmlDownloads;
    QMenu* m_editorMenu = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    QString m_editorName;

    friend class KindEditorView;
};
