#include "updater/PackageInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "updater/ConfigXml.h"
#include "updater/UpdSettings.h"
#include "updater/UpdateManifest.h"
#include "updater/VersionedTarInstaller.h"

namespace upd {

PackageInstaller::Outcome PackageInstaller::install(const QString& package, const UpdateManifest& manifest,
                                                    QString* message) {
    const QString installer = UpdSettings::installer();
    if (installer == QLatin1String(UpdSettings::kVersionedTar)) {
        const QString root = UpdSettings::installRoot();
        if (root.isEmpty()) {
            *message =
                QStringLiteral("本机没有配置安装目录（update/installRoot），升级包已保存在：") + package;
            return Kept;
        }
        QString why;
        if (!VersionedTarInstaller(root).install(package, manifest.build, manifest.unpackedSize, &why)) {
            *message = QStringLiteral("安装失败，当前版本保持不变。") + why;
            return Failed;
        }
        // A Config.xml outside the versions (the one beside a program that is not run from
        // "current") would go on naming the old build, and every later check would offer this
        // package again.
        // Real paths: the program runs from the resolved version folder, the root may be named
        // through a link.
        const QString config = QFileInfo(configXmlPath()).canonicalFilePath();
        const QString versions =
            QFileInfo(root + QStringLiteral("/versions")).canonicalFilePath() + QLatin1Char('/');
        if (!config.isEmpty() && !config.startsWith(versions) && !writeLocalBuildId(manifest.build)) {
            *message =
                QStringLiteral("已升级到版本 %1，但无法更新版本号文件：%2").arg(manifest.build).arg(config);
            return Installed;
        }
        *message = QStringLiteral("已升级到版本 %1，重新启动阔文即可使用新版本。").arg(manifest.build);
        return Installed;
    }
    if (!QDir::isAbsolutePath(installer)) {
        *message = QStringLiteral("安装程序的设置无效（update/installer）：") + installer;
        return Failed;
    }
    if (!QProcess::startDetached(installer, {package})) {
        *message = QStringLiteral("安装包运行失败");
        return Failed;
    }
    *message = QString();
    return Started;
}

bool PackageInstaller::startPackage(const QString& package) {
    // The saved file is the installer itself; it is started by its path, without a shell or
    // arguments, once its MD5 matched.
    QFile file(package);
    if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner))
        return false;
    return QProcess::startDetached(QFileInfo(package).absoluteFilePath(), {});
}

} // namespace upd
