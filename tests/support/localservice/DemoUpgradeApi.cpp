#include "tests/support/localservice/DemoUpgradeApi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <memory>
#include <unistd.h>

#include "tests/support/archive/TestPackageSigner.h"
#include "tests/support/archive/TestTarWriter.h"
#include "tests/support/http/HttpTestServer.h"

namespace {

const QString kCheckPath = QStringLiteral("/qtask/api/app/check_upgrade.json");
const QString kDownloadPrefix = QStringLiteral("/downloads/");

struct UpgradeState {
    TestPackageSigner signer;
    QByteArray package;
    QByteArray manifest;
    QByteArray signature;
};

QByteArray configXml(int build, const QString& version) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <appVer>%1</appVer>\n"
                          "  <buildId>%2</buildId>\n</config>\n")
        .arg(version)
        .arg(build)
        .toUtf8();
}

QString versionOf(int build) { return QStringLiteral("1.0.%1").arg(build - 100); }

QByteArray checkReply(const UpgradeState& st, const QString& baseUrl, int build) {
    const QJsonObject app{{QStringLiteral("id"), QStringLiteral("quorvane-desktop")},
                          {QStringLiteral("name"), QStringLiteral("QuorVane")},
                          {QStringLiteral("logo"), QString()},
                          {QStringLiteral("builder"), LocalDemoService::companyName()},
                          {QStringLiteral("site"), baseUrl},
                          {QStringLiteral("desc"), QStringLiteral("企业协同桌面客户端")}};
    QJsonObject patch;
    if (build < DemoUpgradeApi::kOfferedBuild) {
        const QString md5 =
            QString::fromLatin1(QCryptographicHash::hash(st.package, QCryptographicHash::Md5).toHex());
        patch = {
            {QStringLiteral("edition"), versionOf(DemoUpgradeApi::kOfferedBuild)},
            {QStringLiteral("build"), DemoUpgradeApi::kOfferedBuild},
            {QStringLiteral("url"), baseUrl + kDownloadPrefix + QLatin1String(DemoUpgradeApi::kPackageName)},
            {QStringLiteral("size"), QStringLiteral("%1KB").arg((st.package.size() + 1023) / 1024)},
            {QStringLiteral("md5"), md5},
            {QStringLiteral("cmd"), QString()},
            {QStringLiteral("desc"), QStringLiteral("修复了同事圈投票计数的显示；文化寄语可以换行。")},
            {QStringLiteral("manifest"), QString::fromLatin1(st.manifest.toBase64())},
            {QStringLiteral("signature"), QString::fromLatin1(st.signature.toBase64())}};
    }
    const QJsonObject reply{{QStringLiteral("result"), 0},
                            {QStringLiteral("msg"), QStringLiteral("操作成功")},
                            {QStringLiteral("app"), app},
                            {QStringLiteral("patch"), patch}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// The whole package, or the rest of it from a "bytes=<first>-" range.
HttpTestReply packageReply(const QByteArray& package, const QByteArray& range) {
    HttpTestReply out;
    out.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/gzip")));
    out.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    const QByteArray rangeText = range.trimmed();
    if (!rangeText.startsWith("bytes=") || !rangeText.endsWith('-')) {
        out.body = package;
        return out;
    }
    bool ok = false;
    const qint64 first = rangeText.mid(6, rangeText.size() - 7).toLongLong(&ok);
    if (!ok || first < 0 || first >= package.size()) {
        out.status = 416;
        out.headers.append(
            qMakePair(QByteArray("Content-Range"), "bytes */" + QByteArray::number(package.size())));
        return out;
    }
    out.status = 206;
    out.body = package.mid(int(first));
    out.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + '-' +
                                                                  QByteArray::number(package.size() - 1) +
                                                                  '/' + QByteArray::number(package.size())));
    return out;
}

// Build 100 installed and current, the key and the root in the settings.
bool seedInstall(const UpgradeState& st, const QString& settingsPath) {
    const QString root = QFileInfo(settingsPath).absolutePath() + QStringLiteral("/install");
    QDir(root).removeRecursively();
    const QString installed =
        root + QStringLiteral("/versions/") + QString::number(DemoUpgradeApi::kInstalledBuild);
    if (!QDir().mkpath(installed + QStringLiteral("/bin")))
        return false;
    QFile config(installed + QStringLiteral("/bin/Config.xml"));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(configXml(DemoUpgradeApi::kInstalledBuild, versionOf(DemoUpgradeApi::kInstalledBuild))) <
            0)
        return false;
    config.close();
    const QByteArray link = QFile::encodeName(root + QStringLiteral("/current"));
    const QByteArray target = "versions/" + QByteArray::number(DemoUpgradeApi::kInstalledBuild);
    if (::symlink(target.constData(), link.constData()) != 0)
        return false;
    QSettings s(settingsPath, QSettings::IniFormat);
    s.setValue(QStringLiteral("update/publicKey"), QString::fromLatin1(st.signer.publicKey().toBase64()));
    s.setValue(QStringLiteral("update/installRoot"), root);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

QByteArray DemoUpgradeApi::makePackage(int build, qint64* unpackedBytes) {
    TestTarWriter tar;
    tar.addFolder("bin");
    tar.addFile("bin/Config.xml", configXml(build, versionOf(build)));
    tar.addFile("README.txt",
                QStringLiteral("阔文 %1（build %2）\n\n- 修复了同事圈投票计数的显示\n- 文化寄语可以换行\n")
                    .arg(versionOf(build))
                    .arg(build)
                    .toUtf8());
    if (unpackedBytes)
        *unpackedBytes = tar.contentBytes();
    return tar.finish();
}

QByteArray DemoUpgradeApi::manifestFor(const QByteArray& package, int build, qint64 unpackedBytes) {
    const QJsonObject m{
        {QStringLiteral("platform"), QStringLiteral("Linux")},
        {QStringLiteral("build"), build},
        {QStringLiteral("edition"), versionOf(build)},
        {QStringLiteral("file"), QLatin1String(kPackageName)},
        {QStringLiteral("size"), double(package.size())},
        {QStringLiteral("sha256"),
         QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex())},
        {QStringLiteral("unpacked_size"), double(unpackedBytes)},
        {QStringLiteral("desc"), QStringLiteral("修复了同事圈投票计数的显示；文化寄语可以换行。")}};
    return QJsonDocument(m).toJson(QJsonDocument::Compact);
}

DemoEndpoint DemoUpgradeApi::install(LocalDemoService* service) {
    auto st = std::make_shared<UpgradeState>();
    qint64 unpacked = 0;
    st->package = makePackage(kOfferedBuild, &unpacked);
    st->manifest = manifestFor(st->package, kOfferedBuild, unpacked);
    st->signature = st->signer.sign(st->manifest);
    QObject::connect(service, &LocalDemoService::started, service, [service, st] {
        if (!seedInstall(*st, service->settingsPath()))
            qWarning("qv-local-service: the demo install folder could not be seeded");
    });
    return [service, st](const HttpTestRequest& req, const DemoPerson&, HttpTestReply& out) {
        if (req.path == kDownloadPrefix + QLatin1String(kPackageName)) {
            out = packageReply(st->package, req.headers.value("range"));
            return true;
        }
        if (req.path != kCheckPath)
            return false;
        QString build = req.queryValue(QStringLiteral("build"));
        if (build.isEmpty())
            build = req.formValue(QStringLiteral("build"));
        bool ok = false;
        const int number = build.toInt(&ok);
        // A client that names no build is offered nothing.
        out = HttpTestReply::json(checkReply(*st, service->http()->baseUrl(), ok ? number : kOfferedBuild));
        return true;
    };
}
