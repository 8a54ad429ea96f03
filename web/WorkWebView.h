#pragma once
// Web view of the work and task pages and of the service pages shown in windows of their own.
// The page's requests go through the view's page bridge to the dispatcher its maker's
// PageRequestDispatcherMaker made (WebViewDeps), whose signals the view and its holders react
// to. Calls into the page made before it has loaded wait in a queue; a failed load is retried
// four times, unless the page was refused a navigation. The view also gives the pages native context menus,
// pastes images, HTML and files into their editors, and keeps the unsubmitted comment of a task page as a
// draft in the task-draft store.

#include "web/WebContextMenu.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWebView>

#include "app/AttachItemInfo.h"

#include "transfer/AttachWindow.h"
#include "web/WebViewDeps.h"

class QAction;
class QMenu;
class QMimeData;
class QNetworkReply;
class GuardedWebPage;
class WebPageBridge;
class PageRequestDispatcher;

class WorkWebView : public QWebView {
    Q_OBJECT
public:
    explicit WorkWebView(const WebViewDeps& deps, QWidget* parent = nullptr);
    ~WorkWebView() override;

    PageRequestDispatcher* htmlJs() const { return m_jsObject; }
    WebPageBridge* bridge() const { return m_bridge; }
    void loadUrl(const QString& url);
    QVariant evaluateJs(const QString& script);
    QVariant callJsFunction(const QString& function, const QString& argument);
    QVariant callJsFunctionWithObject(const QString& function, const QJsonObject& object);
    QVariant callJsFunctionWithArray(const QString& function, const QJsonArray& array);
    void setPageLoading(bool on);
    void setPasteEnabled(bool on) { m_pasteEnabled = on; }
    bool isLoaded() const { return m_loaded; }
    int loadRetries() const { return m_loadRetries; }
    QStringList queuedScripts() const { return m_jsFuncList; }
    bool pasteMimeData(const QMimeData* data);

    // Menus: 0 image, 1 selection, 2 selection with an image, 5 page editor.
    void prepareContextMenu(int kind);
    void releaseContextMenu();
    QMenu* contextMenu() const { return m_menu.menu(); }
    QString currentImage() const { return m_imagePath; }
    // The first image of the HTML without a "mntag" attribute becomes the current image.
    bool findUntaggedImage(const QString& html);
    int pendingJobs() const;

    // Attachments and the unsubmitted comment of a task page.
    bool hasAttachUploadWidget() const { return m_attachUploadWidget != nullptr; }
    AttachWindow* attachUploadWidget() const { return m_attachUploadWidget; }
    void setAttachUploadWidget(AttachWindow* window) { m_attachUploadWidget = window; }
    void closeAttachUploadWidget();
    bool isCommentAttachMode() const { return m_commentAttachMode; }
    void openAttachUploadWidget(const QList<AttachItemInfo>& attachments, const QStringList& files,
                                FileFilterE type, int limitNum);
    void saveUnsubmittedComment();
    void restoreUnsubmittedComment(const QString& taskId);
    void clearSubmittedComment(const QString& taskId);
    void deleteSavedComment(const QString& taskId);
    bool confirmSwitchWithUnsubmittedComment();
    bool confirmCloseWithUnsubmittedComment();

    // The page's attachment files as JSON objects ("md5" always empty).
    static QJsonArray filesToJson(const QList<AttachItemInfo>& files);

public slots:
    void slotAddAttachFile(QString taskId, QList<AttachItemInfo>& attachments, FileFilterE type,
                           int limitNum);
    void slotCloseAttachUploadWidget();
    void slotRightClickedOnImage(QString fillpath);
    void slotRightClickedInEditor(bool hasContent, bool hasSelect, QString editorName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void slotWebViewLoadFinished(bool ok);
    void slotMenuRichTextCopy();
    void slotMenuImgCopy();
    void slotMenuImgSave();
    void slotMenuImgLinkAddress();
    void slotMenuEditorCopy();
    void slotMenuEditorPaste();
    void slotMenuEditorSelectAll();
    void slotNetReqFinished(QNetworkReply* reply);
    void slotGetCacheData(QStringList value);

private:
    QVariant runOrQueue(const QString& script);
    QString editorMode();
    bool pasteLocalFiles(const QMimeData* data);
    void showCountLimit(int limitNum);
    bool confirmLeave(const QString& text, const QString& firstText);
    QJsonObject pageComment();
    void onPastedImageUploaded(bool ok, const QString& url, const QString& localPath);
    void pastedHtmlDownloaded(const QString& key, const QString& html);
    void onPastedHtmlUploaded(bool ok, const QString& key, const QString& html);
    void hideLoadingWhenIdle();

    // Of its maker's needs it keeps the attachment opener of its upload lists, the picture jobs,
    // the engine's memory release and the stores of the unsubmitted comments' drafts (null: none
    // are kept).
    AttachmentOpener* m_attachments;
    WebPictureJobs* m_pictures;
    CacheRelease* m_memory;
    UserStoreSource* m_stores;
    PageRequestDispatcher* m_jsObject = nullptr;
    WebPageBridge* m_bridge = nullptr;
    GuardedWebPage* m_guard = nullptr;
    bool m_loaded = false;
    bool m_pasteEnabled = false;
    QStringList m_jsFuncList;
    QPointer<AttachWindow> m_attachUploadWidget;
    // Pending jobs by what their completion reports: local paths, keys and source addresses.
    QStringList m_imageUploads;
    QStringList m_htmlUploads;
    QStringList m_htmlDownloads;
    QString m_url;
    int m_loadRetries = 0;
    WebContextMenu m_menu;
    QString m_imagePath;
    QString m_editorName;
    QStringList m_imageSaves;
    bool m_commentAttachMode = false;
};
