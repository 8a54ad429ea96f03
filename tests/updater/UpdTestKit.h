/*
 * Sets up what the updater reads from disk and builds the signed records it would receive.
 * installAt() changes the updater's settings path, Config.xml path and scheme for the whole
 * process, so the last call wins and the folder must outlive whatever uses them. manifestJson()
 * describes a package, and signedPatch() turns that description into the base64 fields of a
 * record.
 */
#pragma once
// Shared pieces of the updater tests: an installation settings file in a temporary folder, a
// "Config.xml", and a package record signed by a run-time key.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/archive/TestPackageSigner.h"
#include "updater/ConfigXml.h"
#include "updater/UpdSettings.h"
#include "updater/UpdUrls.h"
#include "updater/UpdateRecords.h"

namespace updkit {

// True only if the file opens and every byte is accepted; a short write counts as failure.
inline bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// A file that cannot be opened and an empty one both give an empty array.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text goes in unescaped, so tests can pass nested elements, comments or broken markup.
inline QByteArray configXml(const QByteArray& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>" + inner + "</config>\n";
}

// Settings and Config.xml of a test installation in `dir`, pointed at `apiHost` over http.
inline void installAt(const QTemporaryDir& dir, const QString& apiHost, const QByteArray& publicKey,
                      const QString& installRoot = QString(), int build = 100) {
    const QString ini = dir.filePath(QStringLiteral("QuorVane.ini"));
    // Without this, a key written by an earlier call, such as update/publicKey, would remain when
    // this call leaves it out.
    QFile::remove(ini);
    {
        // The inner block matters: QSettings writes its pending values when destroyed, so the file
        // is complete before its path is handed to the updater.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("server/apiHost"), apiHost);
        s.setValue(QStringLiteral("app/appKey"), QStringLiteral("TestKey0123456789abcde"));
        if (!publicKey.isEmpty())
            s.setValue(QStringLiteral("update/publicKey"), QString::fromLatin1(publicKey.toBase64()));
        if (!installRoot.isEmpty())
            s.setValue(QStringLiteral("update/installRoot"), installRoot);
    }
    upd::UpdSettings::setFilePath(ini);
    const QString config = dir.filePath(QStringLiteral("Config.xml"));
    // The default build 100 is one below the 101 of manifestJson(), so the default record
    // describes a newer build.
    writeFile(config,
              configXml("<appVer>1.0.0</appVer><buildId>" + QByteArray::number(build) + "</buildId>"));
    upd::setConfigXmlPath(config);
    upd::setUseHttpsScheme(false);
    upd::initUpdateUrls();
}

// Size and hash come from the same bytes, so the description matches the package until a test
// alters one of them. The default unpacked size is 1 << 20, that is 1048576 bytes.
inline QJsonObject manifestJson(const QByteArray& package, int build = 101, qint64 unpacked = 1 << 20) {
    return QJsonObject{
        {QStringLiteral("platform"), QStringLiteral("Linux")},
        {QStringLiteral("build"), build},
        {QStringLiteral("edition"), QStringLiteral("1.0.1")},
        {QStringLiteral("file"), QStringLiteral("QuorVane-1.0.1-linux.tar.gz")},
        {QStringLiteral("size"), double(package.size())},
        {QStringLiteral("sha256"),
         QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex())},
        {QStringLiteral("unpacked_size"), double(unpacked)},
        {QStringLiteral("desc"), QStringLiteral("新版本说明")}};
}

// The signature covers exactly the bytes stored in the manifest field. Serialising the object a
// second time for either use could break that match, so both take the one array. The build is
// copied from the manifest and becomes "0" if it is missing there or no integer.
inline upd::UpdatePatchInfo signedPatch(const TestPackageSigner& signer, const QJsonObject& manifest,
                                        const QString& url = QString()) {
    const QByteArray bytes = QJsonDocument(manifest).toJson(QJsonDocument::Compact);
    upd::UpdatePatchInfo p;
    p.url = url;
    p.build = QString::number(manifest.value(QLatin1String("build")).toInt());
    p.manifest = QString::fromLatin1(bytes.toBase64());
    p.signature = QString::fromLatin1(signer.sign(bytes).toBase64());
    return p;
}

} // namespace updkit
