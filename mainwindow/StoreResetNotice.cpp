/*
 * Collects the names of damaged stores under a mutex and shows them in one box: the first pending
 * name queues a zero timer on the application object, and later names join the list until the
 * timer's function takes it.
 */
#include "mainwindow/StoreResetNotice.h"

#include "ui/frame/MessageBoxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QTimer>

namespace {
QMutex g_resetNoticeMutex;
QStringList g_resetNoticePending;

void showPendingResetNotice() {
    QStringList names;
    {
        // The list is emptied under the lock, but the box opens after its release, so that
        // reporting threads need not wait for the user.
        QMutexLocker locker(&g_resetNoticeMutex);
        names.swap(g_resetNoticePending);
    }
    if (!names.isEmpty())
        showOkBox(nullptr, QStringLiteral("提示"), StoreResetNotice::text(names), 1);
}
} // namespace

QString StoreResetNotice::text(const QStringList& fileNames) {
    return QStringLiteral(
               "本机的数据文件 %1 已损坏，已另存一份并重新建立。聊天记录等内容会从服务器重新获取。")
        .arg(fileNames.join(QStringLiteral("、")));
}

void StoreResetNotice::storeSetAside(const QString& path, const QString&) {
    bool first = false;
    {
        QMutexLocker locker(&g_resetNoticeMutex);
        const QString name = QFileInfo(path).fileName();
        if (!g_resetNoticePending.contains(name))
            g_resetNoticePending << name;
        first = g_resetNoticePending.size() == 1;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (first && app)
        QTimer::singleShot(0, app, &showPendingResetNotice);
}
