#pragma once
// Installs a package (a gzip'd tar) as a version folder of the installation root and switches
// the "current" link to it, keeping the former target as "previous":
//
//   <root>/versions/<build>/...   one folder per installed build
//   <root>/current  -> versions/<build>
//   <root>/previous -> versions/<former build>
//
// Unpacking goes into versions/.<build>.partial, accepts regular files and folders only, with
// relative names that stay inside it, up to a byte budget, and files get 0644 or 0755. Any
// failure removes the partial folder and leaves "current" as it was.

#include <QByteArray>
#include <QString>

struct archive;

namespace upd {

class VersionedTarInstaller {
public:
    explicit VersionedTarInstaller(const QString& installRoot);

    bool install(const QString& package, int build, qint64 unpackedSize, QString* error);
    // "current" back on "previous" (and "previous" on the former current).
    bool rollback(QString* error);
    // The target of a link of the root ("current", "previous"), empty when there is none.
    QString linkTarget(const QString& name) const;

    // Unpack into an existing, empty folder; false with the reason on the first refused entry.
    static bool unpackFile(const QString& package, const QString& dest, qint64 limit, QString* error);
    static bool unpackMemory(const QByteArray& data, const QString& dest, qint64 limit, QString* error);

private:
    static bool unpack(struct archive* a, const QString& dest, qint64 limit, QString* error);
    bool setLink(const QString& name, const QString& target, QString* error);

    QString m_root;
};

} // namespace upd
