#include "updater/PackageInstaller.h"

#include <QDir>
#include <QProcess>

#include "updater/UpdSettings.h"
#include "updater/UpdateManifest.h"
#include "updater/VersionedTarInstaller.h"

namespace upd {

PackageInstaller::Outcome PackageInstaller::install(const QString& package, const UpdateManifest& manifest,
                                                    QString* message)
{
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

} // namespace upd
