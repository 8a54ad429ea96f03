// Context menus, clipboard and image saving of BaseWebView.
#include "web/BaseWebView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QWebFrame>

#include "app/UserPaths.h"
#include "ui/frame/MessageBoxes.h"

namespace {
// Group 1 is the src value. Only a double-quoted src matches, and the static object is built once
// and shared by later calls.
const QRegularExpression& imgTagPattern() {
    static const QRegularExpression re(QStringLiteral("<img[^>]*src\\s*=\\s*\"([^\"]*)\"[^>]*>"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Null clipboard data counts as nothing to paste; otherwise one usable format is enough.
bool clipboardCanPaste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && (data->hasHtml() || data->hasImage() || data->hasText() || data->hasUrls());
}
} // namespace

// Images with an mntag attribute are passed over, and the address of the first other image goes to
// m_imgSrc for the image slots. With a tagged a.gif followed by a plain b.png, m_imgSrc becomes
// b.png. When the result is false, m_imgSrc keeps its earlier value.
bool BaseWebView::findSelectedImage(const QString& selectedHtml) {
    static const QRegularExpression mntag(QStringLiteral("mntag=\"[^\"]*\""),
                                          QRegularExpression::CaseInsensitiveOption);
    auto it = imgTagPattern().globalMatch(selectedHtml);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!mntag.match(m.captured(0)).hasMatch()) {
            m_imgSrc = m.captured(1);
            return true;
        }
    }
    return false;
}

QString BaseWebView::htmlForCopy(const QString& html) {
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    QString out = html;
    // The time block must go first, text included: once the div tags are stripped, its text could
    // not be told from the rest.
    out.remove(QRegularExpression(QStringLiteral("<div class=\"time\"(.*?)</div>"),
                                  ci | QRegularExpression::DotMatchesEverythingOption));
    // Line breaks become CRLF before the tags are stripped, as the strip would take br tags too.
    // The last replace turns them back, along with any CRLF the input already had.
    out.replace(QRegularExpression(QStringLiteral("<br>"), ci), QStringLiteral("\r\n"));
    out.remove(QRegularExpression(QStringLiteral("<[^img][^>]*>"), ci));
    static const QRegularExpression tagged(QStringLiteral("<img[^>]*mntag\\s*=\\s*\"([^\"]*)\"[^>]*>"), ci);
    // Each tagged image gives way to its mntag value on a line of its own: x, an image with mntag
    // "[a]", then y ends as x, br, [a], br, y. The pairs are gathered before out is changed.
    auto it = tagged.globalMatch(out);
    QList<QPair<QString, QString>> swaps;
    while (it.hasNext()) {
        const auto m = it.next();
        swaps.append(qMakePair(m.captured(0), m.captured(1)));
    }
    for (const auto& s : swaps)
        out.replace(s.first, QStringLiteral("\r\n") + s.second + QStringLiteral("\r\n"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return out;
}

// Offers the HTML and a plain text made from it. Breaks become CRLF before the tags are removed,
// or the lines would run together: a, br, an image and b give a, CRLF, b. The clipboard takes
// ownership of the mime object, so it is not deleted here.
void BaseWebView::putHtmlOnClipboard(const QString& html) {
    auto* mime = new QMimeData;
    mime->setHtml(html);
    QString text = html;
    text.replace(QRegularExpression(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("\r\n"));
    text.remove(QRegularExpression(QStringLiteral("<(.)[^>]*>")));
    mime->setText(text);
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

// The same string is stored unchanged under both formats; the clipboard owns the mime object
// afterwards.
void BaseWebView::putTextOnClipboard(const QString& text) {
    auto* mime = new QMimeData;
    mime->setHtml(text);
    mime->setText(text);
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void BaseWebView::prepareContextMenu(int kind) {
    // The handlers carry no names in this list, so their order decides which menu entry runs which
    // slot.
    m_menu.prepare(this, kind,
                   {[this] { slotMenuImgCopy(); }, [this] { slotMenuRichTextCopy(); },
                    [this] { slotMenuEditorCopy(); }, [this] { slotMenuEditorPaste(); },
                    [this] { slotMenuImgSave(); }, [this] { slotMenuEditorSelectAll(); },
                    [this] { slotMenuImgLinkAddress(); }});
}

void BaseWebView::releaseContextMenu() { m_menu.release(); }

void BaseWebView::contextMenuEvent(QContextMenuEvent* event) {
    const QString html = selectedHtml();
    if (!html.isEmpty()) {
        // The search runs before the menu is built because it also sets m_imgSrc, which the image
        // slots read. A selection with an untagged image gives kind 2, any other selection kind 1.
        prepareContextMenu(findSelectedImage(html) ? 2 : 1);
        QPointer<QMenu> menu(m_menu.menu());
        menu->exec(QCursor::pos());
    }
    // Accepted even when nothing is selected and no menu was shown, so the event does not travel
    // on to the parent widget.
    event->accept();
}

// Covers only the case without a selection; contextMenuEvent handles the other. With run false the
// menu is prepared but not shown.
void BaseWebView::showImageMenu(const QString& imageSrc, bool run) {
    if (!selectedHtml().isEmpty())
        return;
    m_imgSrc = imageSrc;
    prepareContextMenu(0);
    if (run)
        m_menu.menu()->exec(QCursor::pos());
}

void BaseWebView::showEditorMenu(const QString& editor, int hasSelected, int hasHtml, bool run) {
    // Kept for slotMenuEditorSelectAll, which runs later and has to name the editor to the page.
    m_editorName = editor;
    // The menu must be prepared before its actions are looked up and enabled below.
    prepareContextMenu(5);
    m_menu.action(WebContextMenu::EditorCopy)->setEnabled(hasSelected != 0);
    m_menu.action(WebContextMenu::Paste)->setEnabled(clipboardCanPaste());
    m_menu.action(WebContextMenu::SelectAll)->setEnabled(hasHtml != 0);
    if (run)
        m_menu.menu()->exec(QCursor::pos());
}

void BaseWebView::slotMenuImgCopy() {
    const QString html =
        QStringLiteral("<img src=\"") + m_imgSrc +
        QStringLiteral(
            "\" style=\"font-family: 微软雅黑; font-size: 13px; font-style: normal; font-weight: normal; "
            "background-color: rgb(209, 238, 252); max-width: 100%;\">");
    // The tag built here has no mntag attribute of its own, so htmlForCopy leaves it an image
    // instead of turning it into text.
    putHtmlOnClipboard(htmlForCopy(html));
    releaseContextMenu();
}

void BaseWebView::slotMenuRichTextCopy() {
    // Copies by sending the view its own Ctrl+C. keyPressEvent takes only Ctrl+V for itself, so
    // this reaches QWebView. sendEvent returns after delivery, which allows an event on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString(), false, 1);
    QApplication::sendEvent(this, &press);
    releaseContextMenu();
}

void BaseWebView::slotMenuEditorCopy() { slotMenuRichTextCopy(); }

void BaseWebView::slotMenuImgLinkAddress() {
    auto* mime = new QMimeData;
    // Set as text only, so that pasting gives the address and not the picture.
    mime->setText(m_imgSrc);
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    releaseContextMenu();
}

void BaseWebView::slotMenuEditorSelectAll() {
    callJsFunction(QStringLiteral("selectAll"), m_editorName);
    releaseContextMenu();
}

// A page without getEditorMode yields an invalid result and so an empty string, which the callers
// treat like "normal".
QString BaseWebView::editorMode() {
    return page()->mainFrame()->evaluateJavaScript(QStringLiteral("getEditorMode();")).toString();
}

void BaseWebView::slotMenuEditorPaste() {
    const QString mode = editorMode();
    if (mode.isEmpty() || mode == QLatin1String("normal"))
        pasteMimeData(QApplication::clipboard()->mimeData());
    releaseContextMenu();
}

void BaseWebView::keyPressEvent(QKeyEvent* event) {
    // The modifiers must be exactly Ctrl; Ctrl+Shift+V, for example, goes straight to QWebView.
    if (event->key() == Qt::Key_V && event->modifiers() == Qt::ControlModifier) {
        const QString mode = editorMode();
        // A false from pasteMimeData, as for plain text, falls through to QWebView's own paste.
        if ((mode.isEmpty() || mode == QLatin1String("normal")) &&
            pasteMimeData(QApplication::clipboard()->mimeData())) {
            event->accept();
            return;
        }
    }
    QWebView::keyPressEvent(event);
}

void BaseWebView::slotMenuImgSave() {
    QPointer<BaseWebView> guard(this);
    // A copy, because another image menu can change m_imgSrc while this download still runs.
    const QString src = m_imgSrc;
    m_imgSaveDownloads.append(src); // before the start: a download may end at once
    // The entry in m_imgSaveDownloads is removed by the callback when the save ends, or here when
    // saveImageAs returns false. Both check the guard first, since the view may be gone by then.
    if (!WebContextMenu::saveImageAs(this, m_pictures, src,
                                     [guard, src](bool) {
                                         if (guard)
                                             guard->m_imgSaveDownloads.removeAll(src);
                                     }) &&
        guard)
        m_imgSaveDownloads.removeAll(src);
    if (guard)
        releaseContextMenu();
}
