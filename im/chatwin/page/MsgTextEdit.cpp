#include "im/chatwin/page/MsgTextEdit.h"

#include "app/ChatTextHelpers.h"
#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/UserPaths.h"
#include "im/chatview/MsgHtmlNormalize.h"
#include "im/chatview/MsgShotImgDownload.h"
#include "ui/frame/MainMenuLook.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUuid>

MsgTextEdit::MsgTextEdit(MsgImageDownloadQueue& pictures, QWidget* parent)
    : QTextEdit(parent), m_pictures(pictures) {
    setObjectName(QStringLiteral("MsgTextEdit"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/im.qss")));
    installEventFilter(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QTextEdit::selectionChanged, this, &MsgTextEdit::slotSelectionChanged);
    setTabStopDistance(24);
}

MsgTextEdit::~MsgTextEdit() {
    // Deleted at once: a download finishing later must not reach an editor that is gone.
    qDeleteAll(m_pasteDownloads);
    m_pasteDownloads.clear();
    releaseMenu();
}

bool MsgTextEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier) {
                if (m_sendKeyMode == SEND_KEY_CTRL_ENTER)
                    emit sigSendMessage();
                else
                    textCursor().insertText(QStringLiteral("\r\n"));
                return true;
            }
            if (m_sendKeyMode == SEND_KEY_ENTER) {
                emit sigSendMessage();
                return true;
            }
            return false;
        }
    } else if (watched == this && event->type() == QEvent::Resize) {
        fitImagesToWidth();
    }
    return QTextEdit::eventFilter(watched, event);
}

void MsgTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source)
        return;
    if (source->hasImage()) {
        // A drop carries its own picture; a paste takes the clipboard's.
        const QImage dropped = qvariant_cast<QImage>(source->imageData());
        const QMimeData* clip = QApplication::clipboard()->mimeData();
        if (source != clip && !dropped.isNull()) {
            const QString path = userTempDir() + createUuidString() + QStringLiteral(".png");
            if (dropped.save(path))
                insertImageResource(dropped, QUrl(path, QUrl::TolerantMode));
            return;
        }
        pasteClipboardImage();
        return;
    }
    if (source->hasHtml()) {
        const QString html = msgHtmlFromPaste(source->html());
        const QString key = QUuid::createUuid().toString();
        auto* download =
            new MsgShotImgDownload(m_pictures, html, key, &MsgTextEdit::pastedHtmlReady, this, 0, nullptr);
        m_pasteDownloads.append(download);
        download->start();
        return;
    }
    if (source->hasUrls()) {
        const QList<QUrl> urls = source->urls();
        if (!urls.isEmpty() && urls.first().scheme().toLower() == QLatin1String("file")) {
            for (const QUrl& url : urls)
                emit sigSendFiles(url.toLocalFile());
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

bool MsgTextEdit::pasteClipboardImage() {
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull())
        return false;
    QString name = QUuid::createUuid().toString();
    name.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    const QString path = userTempDir() + name + QStringLiteral(".png");
    image.save(path);
    insertImageResource(image, QUrl(path, QUrl::TolerantMode));
    return true;
}

void MsgTextEdit::pastedHtmlReady(const QString& key, const QString& html, void* context) {
    auto* edit = static_cast<MsgTextEdit*>(context);
    if (edit)
        edit->insertPastedHtml(key, html);
}

void MsgTextEdit::insertPastedHtml(const QString& key, const QString& html) {
    textCursor().insertHtml(html);
    fitImagesToWidth();
    emit sigResetFontStyle();
    for (int i = 0; i < m_pasteDownloads.size(); ++i) {
        if (m_pasteDownloads.at(i)->key() == key) {
            m_pasteDownloads.takeAt(i)->deleteLater();
            break;
        }
    }
}

bool MsgTextEdit::insertImageResource(const QImage& image, const QUrl& url) {
    if (isReadOnly())
        return false;
    document()->addResource(QTextDocument::ImageResource, url, image);
    const int w = width();
    QTextImageFormat format;
    format.setName(url.toString());
    if (image.width() > w) {
        format.setWidth(w - 30);
        format.setHeight((w - 30) * image.height() / image.width());
    }
    textCursor().insertImage(format);
    return true;
}

bool MsgTextEdit::insertImageFile(const QString& path) {
    if (isReadOnly())
        return false;
    const QImage image(path);
    const QUrl url(path, QUrl::TolerantMode);
    document()->addResource(QTextDocument::ImageResource, url, image);
    const int w = width();
    QTextImageFormat format;
    format.setName(path);
    if (!image.isNull() && image.width() > w) {
        format.setWidth(w - 30);
        format.setHeight((w - 30) * image.height() / image.width());
    }
    textCursor().insertImage(format);
    return true;
}

void MsgTextEdit::insertEmoticon(const QString& path) { insertImageFile(path); }

void MsgTextEdit::fitImagesToWidth() {
    QString html = toHtml();
    QRegularExpression re(::imageTagPattern(), QRegularExpression::InvertedGreedinessOption);
    QMap<QString, QString> replacements;
    const int w = width();
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString src = m.captured(1);
        if (src.startsWith(QLatin1String(":/")) || src.startsWith(QLatin1String("http")))
            continue;
        if (!QFileInfo::exists(src))
            continue;
        const QSize size = QImageReader(src).size();
        if (size.width() > w)
            replacements.insert(m.captured(0),
                                QStringLiteral("<img width=%1 src=\"%2\"/>").arg(w - 30).arg(src));
        else
            replacements.insert(m.captured(0), QStringLiteral("<img src=\"%1\"/>").arg(src));
    }
    for (auto r = replacements.cbegin(); r != replacements.cend(); ++r)
        html.replace(r.key(), r.value());
    clear();
    textCursor().insertHtml(html);
}

void MsgTextEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    const QTextCursor at = cursorForPosition(event->pos());
    const QTextCharFormat format = at.charFormat();
    if (format.isImageFormat() && event->pos().x() < cursorRect().left()) {
        const QString name = format.toImageFormat().name();
        if (!name.startsWith(QLatin1String(":/faceimages/faceimages/"), Qt::CaseInsensitive)) {
            emit sigImageDoubleClicked(name);
            return;
        }
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void MsgTextEdit::prepareContextMenu() {
    if (!m_contextMenu) {
        m_contextMenu = new QMenu;
        takeMainMenuLook(m_contextMenu);
        m_copyAction = new QAction(tr("复制 Ctrl+C"), m_contextMenu);
        m_pasteAction = new QAction(tr("粘贴 Ctrl+V"), m_contextMenu);
        m_selectAllAction = new QAction(tr("全部选择"), m_contextMenu);
        m_contextMenu->addAction(m_copyAction);
        m_contextMenu->addAction(m_pasteAction);
        m_contextMenu->addAction(m_selectAllAction);
        connect(m_copyAction, &QAction::triggered, this, &MsgTextEdit::slotMenuCopy);
        connect(m_pasteAction, &QAction::triggered, this, &MsgTextEdit::slotMenuPaste);
        connect(m_selectAllAction, &QAction::triggered, this, &MsgTextEdit::slotMenuSelectAll);
    }
    m_selectAllAction->setEnabled(!document()->isEmpty());
    m_copyAction->setEnabled(m_hasSelection);
    m_pasteAction->setEnabled(true);
}

void MsgTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    prepareContextMenu();
    m_contextMenu->exec(QCursor::pos());
    event->accept();
}

void MsgTextEdit::releaseMenu() {
    if (!m_contextMenu)
        return;
    m_copyAction->deleteLater();
    m_pasteAction->deleteLater();
    m_selectAllAction->deleteLater();
    m_contextMenu->deleteLater();
    m_contextMenu = nullptr;
    m_copyAction = m_pasteAction = m_selectAllAction = nullptr;
}

void MsgTextEdit::slotMenuCopy() {
    copy();
    releaseMenu();
}

void MsgTextEdit::slotMenuPaste() {
    insertFromMimeData(QApplication::clipboard()->mimeData());
    releaseMenu();
}

void MsgTextEdit::slotMenuSelectAll() {
    selectAll();
    releaseMenu();
}

void MsgTextEdit::slotSelectionChanged() { m_hasSelection = textCursor().hasSelection(); }
