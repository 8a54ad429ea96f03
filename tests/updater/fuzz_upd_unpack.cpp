// Unpacks archives from memory into a temporary root: the input either is the archive, or
// describes entries (names, kinds, sizes) that a writer turns into one. Whatever is accepted
// lands below the root as plain files and folders, nothing beside it, within the byte budget.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "tests/support/archive/TestTarWriter.h"
#include "updater/VersionedTarInstaller.h"

namespace {

void require(bool ok) {
    if (!ok)
        __builtin_trap();
}

QByteArray fromEntries(const QByteArray& in) {
    // Each entry: kind byte, name length byte, the name, a size byte of content.
    TestTarWriter tar;
    int i = 1;
    while (i + 2 < in.size()) {
        const int kind = quint8(in.at(i)) % 5;
        const int length = quint8(in.at(i + 1)) % 24;
        const QByteArray name = in.mid(i + 2, length);
        i += 2 + length;
        const int bytes = i < in.size() ? quint8(in.at(i++)) : 0;
        if (name.isEmpty())
            continue;
        switch (kind) {
        case 0:
            tar.addFile(name, QByteArray(bytes, 'x'));
            break;
        case 1:
            tar.addFolder(name);
            break;
        case 2:
            tar.addSymlink(name, "../..");
            break;
        case 3:
            tar.addHardlink(name, "../outside");
            break;
        default:
            tar.addCharDevice(name);
            break;
        }
    }
    return tar.finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    require(dir.isValid());
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const QByteArray archive = (!input.isEmpty() && (quint8(input.at(0)) & 1)) ? fromEntries(input) : input;
    const QString outer = dir.filePath(QStringLiteral("outer"));
    const QString dest = outer + QStringLiteral("/dest");
    QDir(outer).removeRecursively();
    require(QDir().mkpath(dest));
    constexpr qint64 kLimit = 4096;
    QString why;
    upd::VersionedTarInstaller::unpackMemory(archive, dest, kLimit, &why);

    require(QDir(outer).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) ==
            QStringList{QStringLiteral("dest")});
    require(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) ==
        QStringList{QStringLiteral("outer")});
    qint64 total = 0;
    QDirIterator it(dest, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        require(!info.isSymLink() && (info.isFile() || info.isDir()));
        require(info.absoluteFilePath().startsWith(dest + QLatin1Char('/')));
        if (info.isFile())
            total += info.size();
    }
    require(total <= kLimit);
    return 0;
}
