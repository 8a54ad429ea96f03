// Context menus, clipboard and image saving of WorkWebView.
#include "web/WorkWebView.h"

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
#include <QWebFrame>

#include "app/UserPaths.h"
#include "ui/frame/MessageBoxes.h"
#include "web/BaseWebView.h"

// Finds the first img tag without an mntag attribute and stores its src in m_imagePath, where the
// image actions read it. For <img mntag="x" src="a"><img src="b"> it skips the first tag, stores b
// and returns true. When nothing is found, m_imagePath keeps its old value.
bool WorkWebView::findUntaggedImage(const QString& html) {
    static const QRegularExpression img(QStringLiteral("<img[^>]*src\\s*=\\s*\"([^\"]*)\"[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mntag(QStringLiteral("mntag=\"[^\"]*\""),
                                          QRegularExpression::CaseInsensitiveOption);
    auto it = img.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!mntag.match(m.captured(0)).hasMatch()) {
            m_imagePath = m.captured(1);
            return true;
        }
    }
    return false;
}

// The handlers are matched by position, so their order must agree with what WebContextMenu
// expects.
void WorkWebView::prepareContextMenu(int kind) {
    m_menu.prepare(this, kind,
                   {[this] { slotMenuImgCopy(); }, [this] { slotMenuRichTextCopy(); },
                    [this] { slotMenuEditorCopy(); }, [this] { slotMenuEditorPaste(); },
                    [this] { slotMenuImgSave(); }, [this] { slotMenuEditorSelectAll(); },
                    [this] { slotMenuImgLinkAddress(); }});
}

void WorkWebView::releaseContextMenu() { m_menu.release(); }

void WorkWebView::contextMenuEvent(QContextMenuEvent* event) {
    // The engine's own menu (reload, inspect, open in a new window) never appears.
    event->accept();
    // Without a selection no menu opens here; an image clicked on its own is handled by
    // slotRightClickedOnImage.
    const QString html = selectedHtml();
    if (html.isEmpty())
        return;
    // For kind 2 the search has just set m_imagePath, so the image actions refer to the picture
    // inside the selection.
    prepareContextMenu(findUntaggedImage(html) ? 2 : 1);
    m_menu.menu()->exec(QCursor::pos());
}

// With a selection present, contextMenuEvent opens the menu, so returning here avoids a second one
// for the same click.
void WorkWebView::slotRightClickedOnImage(QString fillpath) {
    if (!selectedHtml().isEmpty())
        return;
    m_imagePath = fillpath;
    prepareContextMenu(0);
    m_menu.menu()->exec(QCursor::pos());
}

void WorkWebView::slotRightClickedInEditor(bool hasContent, bool hasSelect, QString editorName) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Checks the same four formats that pasteMimeData accepts, so Paste is enabled only when it
    // has something to try.
    const bool canPaste = data && (data->hasHtml() || data->hasImage() || data->hasText() || data->hasUrls());
    // Remembered for slotMenuEditorSelectAll, which passes the name back to the page.
    m_editorName = editorName;
    prepareContextMenu(5);
    m_menu.action(WebContextMenu::EditorCopy)->setEnabled(hasSelect);
    m_menu.action(WebContextMenu::Paste)->setEnabled(canPaste);
    m_menu.action(WebContextMenu::SelectAll)->setEnabled(hasContent);
    m_menu.menu()->exec(QCursor::pos());
}

void WorkWebView::slotMenuImgCopy() {
    const QString html =
        QStringLiteral("<img src=\"") + m_imagePath +
        QStringLiteral(
            "\" style=\"font-family: 微软雅黑; font-size: 13px; font-style: normal; font-weight: normal; "
            "background-color: rgb(209, 238, 252); max-width: 100%;\">");
    BaseWebView::putHtmlOnClipboard(BaseWebView::htmlForCopy(html));
    releaseContextMenu();
}

// Copies by sending the view a Ctrl+C key press, the same event the keyboard would cause.
// sendEvent delivers it before returning, so the event can live on the stack.
void WorkWebView::slotMenuRichTextCopy() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString(), false, 1);
    QApplication::sendEvent(this, &press);
    releaseContextMenu();
}

void WorkWebView::slotMenuEditorCopy() { slotMenuRichTextCopy(); }

void WorkWebView::slotMenuImgLinkAddress() {
    auto* mime = new QMimeData;
    mime->setText(m_imagePath);
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    releaseContextMenu();
}

void WorkWebView::slotMenuEditorSelectAll() {
    callJsFunction(QStringLiteral("selectAll"), m_editorName);
    releaseContextMenu();
}

// Pastes only when the editor reports no mode or "normal"; in other modes the action just releases
// the menu.
void WorkWebView::slotMenuEditorPaste() {
    const QString mode = editorMode();
    if (mode.isEmpty() || mode == QLatin1String("normal"))
        pasteMimeData(QApplication::clipboard()->mimeData());
    releaseContextMenu();
}

void WorkWebView::slotMenuImgSave() {
    QPointer<WorkWebView> guard(this);
    // Copied because m_imagePath changes with the next right-click, while the callback must remove
    // the entry of this very image.
    const QString src = m_imagePath;
    m_imageSaves.append(src); // before the start: a download may end at once
    // When saveImageAs returns false the entry is taken back here; otherwise the callback removes
    // it. The view can be destroyed during the call, hence the guard tests before each use of a
    // member.
    if (!WebContextMenu::saveImageAs(this, m_pictures, src,
                                     [guard, src](bool) {
                                         if (guard)
                                             guard->m_imageSaves.removeAll(src);
                                     }) &&
        guard)
        m_imageSaves.removeAll(src);
    if (guard)
        releaseContextMenu();
}
