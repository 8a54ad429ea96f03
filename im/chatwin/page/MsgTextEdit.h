#pragma once
// The rich-text input of a conversation: send keys by mode, paste and drop turned into images,
// files to send or reduced HTML, local images kept within the input's width, a small context
// menu, and double clicks on pictures reported. GUI thread only.

#include "im/chatwin/page/ChatPageTypes.h"

#include <QList>
#include <QTextEdit>
#include <QUrl>

class MsgImageDownloadQueue;
class MsgShotImgDownload;
class QAction;
class QMenu;

class MsgTextEdit : public QTextEdit {
    Q_OBJECT
public:
    // Pasted pictures are fetched through `pictures`.
    explicit MsgTextEdit(MsgImageDownloadQueue& pictures, QWidget* parent = nullptr);
    ~MsgTextEdit() override;

    void setSendKeyMode(ESendShortcutKeyType mode) { m_sendKeyMode = mode; }
    ESendShortcutKeyType sendKeyMode() const { return m_sendKeyMode; }
    bool pasteClipboardImage();
    bool insertImageFile(const QString& path);
    bool insertImageResource(const QImage& image, const QUrl& url);
    void insertEmoticon(const QString& path);
    void fitImagesToWidth();
    void insertPastedHtml(const QString& key, const QString& html);
    int pendingPasteCount() const { return m_pasteDownloads.size(); }
    bool hasContextMenu() const { return m_contextMenu != nullptr; }
    QMenu* contextMenuForTest() const { return m_contextMenu; }
    // The context menu built and its entries enabled as a right click would leave them.
    void prepareContextMenu();

    // The same reduction of the image tag that the send road uses.

signals:
    void sigSendMessage();
    void sigSendFiles(QString path);
    void sigImageDoubleClicked(QString path);
    void sigResetFontStyle();

public slots:
    void slotMenuCopy();
    void slotMenuPaste();
    void slotMenuSelectAll();
    void slotSelectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    MsgImageDownloadQueue& m_pictures;
    static void pastedHtmlReady(const QString& key, const QString& html, void* context);
    void releaseMenu();

    ESendShortcutKeyType m_sendKeyMode = SEND_KEY_ENTER;
    QList<MsgShotImgDownload*> m_pasteDownloads;
    QMenu* m_contextMenu = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    bool m_hasSelection = false;
};
