// Attachment save and open of the standalone-window manager.
#include "pages/AlonePageManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/UrlOpener.h"
#include "app/UserPaths.h"
#include "pages/PagePrompts.h"
#include "web/AttachmentOpenTypes.h"
#include "web/AttachmentPaths.h"

namespace {
bool removeExisting(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

// Copies never replace a file that is already there; a failed copy is not reported.
void copyIfAbsent(const QString& from, const QString& to) {
    if (to.isEmpty() || QFileInfo(to).absoluteFilePath() == QFileInfo(from).absoluteFilePath() ||
        QFileInfo::exists(to))
        return;
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::copy(from, to);
}

QUrl localUrl(const QString& path) { return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()); }

// A document or picture opens; any other file is shown in its folder instead.
void openOrShowFolder(const QString& path) {
    if (AttachmentOpenTypes::opensDirectly(path)) {
        UrlOpener::openUrl(localUrl(path));
        return;
    }
    AttachmentOpenTypes::showFolderOf(path);
}
} // namespace

void AlonePageManager::emitDownload(const QString& fileId, const QString& url, const QString& path,
                                    const QString& fileName, qulonglong fileSize, int operation,
                                    FileDownFromModule module) {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigAttachFileOperate(fileId, url, path, fileName, fileSize, operation, module);
}

void AlonePageManager::saveAttachmentAs(const QString& url, const QString& fileId, const QString& fileName,
                                        qulonglong fileSize, FileDownFromModule module) {
    PagePrompts& prompts = PagePrompts::current();
    QString proposed = getSaveAsPath();
    if (!proposed.isEmpty() && !proposed.endsWith(QLatin1Char('/')))
        proposed += QLatin1Char('/');
    proposed += AttachmentPaths::safeFileName(fileName);
    const QString chosen = prompts.saveFileName(tr("另存为"), proposed, tr("所有文件 (*.*)"));
    if (chosen.isEmpty())
        return;
    setSaveAsPath(chosen);
    if (!removeExisting(chosen)) {
        prompts.notice(QStringLiteral("提示"), QStringLiteral("覆盖文件失败。"), QStringLiteral("关闭"));
        return;
    }
    emitDownload(fileId, url, chosen, fileName, fileSize, 1, module);
}

void AlonePageManager::openAttachment(const QString& url, const QString& fileId, const QString& fileName,
                                      qulonglong fileSize, FileDownFromModule module) {
    if (QFileInfo(url).isFile()) {
        if (AttachmentPaths::isOpenableLocalFile(url)) {
            openOrShowFolder(url);
            return;
        }
        qvLog(LogName::Info)->print(3, "[AlonePage] not opening a local file outside the user's folders");
    }
    const QString local = AttachmentPaths::attachmentPath(fileId, fileName);
    if (local.isEmpty()) {
        qvLog(LogName::Info)->print(3, "[AlonePage] attachment refused: unsafe file id or name");
        return;
    }
    if (QFileInfo(local).isFile()) {
        openOrShowFolder(local);
        return;
    }
    emitDownload(fileId, url, local, fileName, fileSize, 2, module);
}

void AlonePageManager::saveAttachmentsTo(const QList<AttachSaveItem>& items, FileDownFromModule module) {
    if (items.isEmpty())
        return;
    if (items.size() == 1) {
        const AttachSaveItem& a = items.first();
        saveAttachmentAs(a.url, a.fileId, a.fileName, a.fileSize, module);
        return;
    }
    PagePrompts& prompts = PagePrompts::current();
    const QString folder = prompts.existingDirectory(tr("保存到"), getSaveAsPath());
    if (folder.isEmpty())
        return;

    bool decided = false;
    bool overwriteRest = false;
    QList<QPair<AttachSaveItem, QString>> downloads;
    const auto overwrite = [&](const AttachSaveItem& a, const QString& target) {
        if (QFile::remove(target)) {
            downloads.append({a, target});
        } else {
            prompts.notice(QStringLiteral("提示"), QStringLiteral("文件移除失败。"), QStringLiteral("关闭"));
        }
    };
    for (const AttachSaveItem& a : items) {
        const QString name = AttachmentPaths::safeFileName(a.fileName);
        const QString target = QDir::cleanPath(folder) + QLatin1Char('/') + name;
        if (name.isEmpty() || !AttachmentPaths::isInsideFolder(folder, target)) {
            qvLog(LogName::Info)->print(3, "[AlonePage] attachment left out: unsafe file name");
            continue;
        }
        if (!QFileInfo::exists(target)) {
            downloads.append({a, target});
            continue;
        }
        if (decided) {
            if (overwriteRest)
                overwrite(a, target);
            continue;
        }
        const int answer =
            prompts.checkBoxQuestion(tr("文件已存在"), tr("文件\"%1\"已存在，是否要覆盖？").arg(name),
                                     tr("应用给剩余的文件"), tr("是"), tr("否"));
        const bool ticked = answer & 8;
        if (answer & 1) {
            if (ticked)
                decided = overwriteRest = true;
            overwrite(a, target);
        } else if (answer & 2) {
            if (ticked) {
                decided = true;
                overwriteRest = false;
            }
        } else {
            return; // the question was closed: nothing at all is downloaded
        }
    }
    for (const auto& d : qAsConst(downloads))
        emitDownload(d.first.fileId, d.first.url, QDir::toNativeSeparators(d.second), d.first.fileName,
                     d.first.fileSize, 1, module);
}

void AlonePageManager::slotAttachFileDownFinish(QString fileid, QString filename, QString savepath,
                                                QString realsavepath, int opetype) {
    if (opetype == 1) {
        const QString own = AttachmentPaths::attachmentPath(fileid, filename);
        if (own != realsavepath)
            copyIfAbsent(realsavepath, own);
        if (savepath != realsavepath)
            copyIfAbsent(realsavepath, savepath);
    } else if (opetype == 2) {
        // Opened here, on the GUI thread: the desktop services are not safe from a pool thread.
        if (AttachmentPaths::isOpenableLocalFile(realsavepath))
            openOrShowFolder(realsavepath);
        else
            qvLog(LogName::Info)
                ->print(3, "[AlonePage] downloaded file outside the user's folders not opened");
        if (savepath != realsavepath)
            copyIfAbsent(realsavepath, savepath);
    }
}
