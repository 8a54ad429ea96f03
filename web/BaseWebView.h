#pragma once
// Web view of the service's mail, web-application and detail pages. The page reaches native code
// only through a WebPageBridge ("jsobject") whose notify() lands in the virtual notify() here;
// subclasses call the base first and handle a request themselves only when it returns false.
// Native code answers by calling page functions (PageScript); calls made before the page has
// loaded wait in a queue and run in order after a successful load of one of our documents
// (WebOrigin). A failed load is retried four times, one that failed because the page was refused a
// navigation is not. Also the context menus, the clipboard and the paste of files, images and HTML.

#include "web/WebContextMenu.h"

#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWebView>

#include "app/AttachItemInfo.h"
#include "web/WebViewDeps.h"

class AttachWindow;
class QAction;
class QMenu;
class QMimeData;
class QNetworkReply;
class QPrinter;
class WebPageBridge;
class ActWebviewHttpAgent;
struct ActWebviewHttpAgentRsp;

class GuardedWebPage;

class BaseWebView : public QWebView {
    Q_OBJECT
public:
    // The view keeps every need of `deps` but the dispatcher maker (its bridge answers the page
    // itself); a null one skips the step that needs it.
    explicit BaseWebView(const WebViewDeps& deps, QWidget* parent = nullptr);
    ~BaseWebView() override;

    void loadUrl(const QString& url);
    // Loads the page by posting `form` (form-encoded) to it, also on a retry: for values that
    // must not travel in an address.
    void loadUrlPosting(const QString& url, const QByteArray& form);
    QVariant evaluateJs(const QString& script);
    QVariant callJsFunction(const QString& function, const QString& argument);
    QVariant callJsFunctionWithObject(const QString& function, const QJsonObject& object);
    // The argument is the compact JSON text of QJsonDocument, passed as a literal.
    QVariant callJsFunctionWithJson(const QString& function, const QString& json);
    void setPageLoading(bool on);
    void setPasteEnabled(bool on) { m_pasteFilesEnabled = on; }
    QStringList apiNames() const { return m_apiNameMap.keys(); }

    bool isLoaded() const { return m_loaded; }
    int loadRetries() const { return m_loadRetries; }
    QStringList queuedScripts() const { return m_jsFuncList; }
    WebPageBridge* bridge() const { return m_bridge; }
    AttachmentSaves* saves() const { return m_saves; }
    BaseWebView* printView() const { return m_printView; }
    QMenu* contextMenu() const { return m_menu.menu(); }
    QString currentImage() const { return m_imgSrc; }
    AttachWindow* attachWindow(const QString& key) const;
    int pendingJobs() const;
    // Agent requests that were started and have not answered yet.
    int pendingHttpAgentCount() const;
    // Something started from this page still needs the view: a request, an upload or download, an
    // attachment window, a print view or an open menu. While it does, the view must stay.
    virtual bool hasWorkRunning() const;

    // Copy conversion and the selection test of the menus.
    static QString htmlForCopy(const QString& html);
    bool findSelectedImage(const QString& selectedHtml);
    static void putHtmlOnClipboard(const QString& html);
    static void putTextOnClipboard(const QString& text);

    // The menu of a kind: 0 image, 1 selection, 2 selection with an image, 5 page editor.
    void prepareContextMenu(int kind);
    void releaseContextMenu();
    // The image menu of "right_copyimage" and the editor menu of "show_right_menu"; `run` false
    // prepares the menu without running it (tests, and callers that pop it up themselves).
    void showImageMenu(const QString& imageSrc, bool run = true);
    void showEditorMenu(const QString& editor, int hasSelected, int hasHtml, bool run = true);

    bool pasteMimeData(const QMimeData* data);
    void openAttachUploadWidget(const QString& key, const QList<AttachItemInfo>& saved,
                                const QStringList& newPaths, bool imagesOnly, int limit);

    // The user's folders an attachment of a page may be opened from.
    static bool isOpenableAttachment(const QString& path);

signals:
    void sigCloseWin();

public slots:
    virtual bool notify(QString str);

protected:
    WebWindowOpener* windowOpener() const { return m_windowOpener; }
    // What a view made from this one (its print view) is given.
    WebViewDeps needs() const;

    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void slotWebViewLoadFinished(bool ok);
    void slotNetReqFinished(QNetworkReply* reply);
    void slotCloseAttachUploadWidget();
    void slotMenuRichTextCopy();
    void slotMenuImgCopy();
    void slotMenuImgSave();
    void slotMenuImgLinkAddress();
    void slotMenuEditorCopy();
    void slotMenuEditorPaste();
    void slotMenuEditorSelectAll();
    void slotPrintWebviewDestroyed();
    void slotPrintPreview(QPrinter* printer);

private:
    void loadCurrent();
    void initApiNameMap();
    void runScript(const QString& script, QVariant* result);
    static QVariantMap params(const QVariantMap& request);
    void onHttpAgentFinished(const ActWebviewHttpAgentRsp& rsp);
    static void httpAgentCallback(ActWebviewHttpAgentRsp* rsp, void* view);
    void addAttachFile(const QVariantMap& p, bool askForFiles);
    void printHtml(const QString& address);
    void readyToPrint();
    void getCacheData(const QStringList& keys);
    void getAttachment(const QVariantMap& p);
    void clickHyperlink(const QString& href);
    void onPastedImageUploaded(bool ok, const QString& url, const QString& localPath);
    void pastedHtmlDownloaded(const QString& key, const QString& html);
    void onPastedHtmlUploaded(bool ok, const QString& key, const QString& html);
    void hideLoadingWhenIdle();
    QString editorMode();

    QString m_url;
    QByteArray m_postForm;
    bool m_loaded = false;
    int m_loadRetries = 0;
    bool m_pasteFilesEnabled = false;
    QStringList m_jsFuncList;
    mutable QMutex m_agentMutex;
    QList<ActWebviewHttpAgent*> m_httpAgents;
    QMap<QString, QPointer<AttachWindow>> m_attachWidgets;
    // Pending jobs by what their completion reports: local paths, keys and source addresses.
    QStringList m_imageUploads;
    QStringList m_htmlUploads;
    QStringList m_htmlDownloads;
    QString m_imgSrc;
    QString m_editorName;
    QStringList m_imgSaveDownloads;
    WebContextMenu m_menu;
    AttachmentOpener* m_attachments;
    AttachmentSaves* m_saves;
    WebWindowOpener* m_windowOpener;
    ResourceOpener* m_resources;
    WebPictureJobs* m_pictures;
    CacheRelease* m_memory;
    QPointer<BaseWebView> m_printView;
    QPointer<QWidget> m_printPreview;
    QMap<QString, int> m_apiNameMap;
    WebPageBridge* m_bridge = nullptr;
    GuardedWebPage* m_guard = nullptr;
};
