/*
 * Builds one menu of seven actions on first use, shows the subset that fits what was clicked, and
 * saves a picture under a path the user picks. prepare() fills the menu and the action array
 * together and release() empties both, so the next prepare() builds afresh. Saving does not touch
 * the menu's state: a local picture is handled before the call returns, a remote one is handed to
 * the picture jobs.
 */
#include "web/WebContextMenu.h"

#include "app/UserPaths.h"
#include "ui/frame/MessageBoxes.h"
#include "web/WebPictureJobs.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QUrl>

bool WebContextMenu::prepare(QObject* context, int kind, const Handlers& handlers) {
    if (!m_menu) {
        m_menu = new QMenu(nullptr);
        // In the order of Item; the first three read alike, but each has its own handler.
        static const char* const texts[ItemCount] = {"复制",   "复制",     "复制",    "粘贴",
                                                     "另存为", "全部选择", "复制链接"};
        for (int i = 0; i < ItemCount; ++i) {
            auto* a = new QAction(QString::fromUtf8(texts[i]), m_menu);
            m_menu->addAction(a);
            // The handler is copied when the menu is built, so handlers passed to later calls
            // count only after a release().
            QObject::connect(a, &QAction::triggered, context, [h = handlers[i]] {
                if (h)
                    h();
            });
            m_actions[i] = a;
        }
    }
    QList<Item> visible;
    switch (kind) {
    case 0:
        visible = {ImgCopy, ImgSave, ImgLink};
        break;
    case 1:
        visible = {RichTextCopy};
        break;
    case 2:
        visible = {RichTextCopy, ImgSave};
        break;
    case 5:
        visible = {EditorCopy, Paste, SelectAll};
        break;
    default:
        return false;
    }
    // Kind 2, for example, shows RichTextCopy and ImgSave and hides the other five.
    for (int i = 0; i < ItemCount; ++i)
        m_actions[i]->setVisible(visible.contains(Item(i)));
    return true;
}

void WebContextMenu::release() {
    if (m_menu)
        m_menu->deleteLater(); // the actions are its children
    m_menu = nullptr;
    m_actions.fill(nullptr);
}

bool WebContextMenu::saveImageAs(QWidget* parent, WebPictureJobs* pictures, const QString& src,
                                 std::function<void(bool ok)> downloaded) {
    const QString name = QStringLiteral("阔文图片") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                         QStringLiteral(".png");
    // The file dialog runs its own event loop, in which the parent may be destroyed; the guard is
    // then null.
    QPointer<QWidget> guard(parent);
    const QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("保存图像"), getSaveAsPath() + name,
                                     QStringLiteral("PNG图像(*.png);;所有文件(*)"));
    if (!guard)
        return false;
    setSaveAsPath(path);
    if (path.isEmpty())
        return false;
    const QString lost = QStringLiteral("无法保存图片文件，原始图片已经删除或损坏！");
    const QUrl url(src, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    if (url.isLocalFile()) {
        const QString local = url.toLocalFile();
        if (QFileInfo::exists(local))
            QImage(local).save(path, "PNG");
        else
            execCloseBox(parent, QStringLiteral("提示"), lost, 1);
        // False here means only that no download is under way.
        return false;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        execCloseBox(parent, QStringLiteral("提示"), QStringLiteral("资源路径解析失败：") + src, 1);
        return false;
    }
    if (!pictures)
        return false;
    pictures->downloadImage(src, path, [guard, downloaded, lost](bool ok) {
        if (!guard)
            return;
        // The user is told of a failure first; the callback then still receives ok as false.
        if (!ok)
            execCloseBox(guard, QStringLiteral("提示"), lost, 1);
        if (downloaded)
            downloaded(ok);
    });
    return true;
}
