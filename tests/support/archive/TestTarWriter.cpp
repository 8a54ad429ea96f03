/*
 * Writes a gzip'd tar through libarchive into a byte array in memory. The add methods differ only
 * in the type, mode and link they pass to writeEntry(), and libarchive hands its compressed output
 * to appendTo() whenever it has some. The bytes are complete only after finish() has closed the
 * archive; saveTo() goes through finish() too.
 */
#include "tests/support/archive/TestTarWriter.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>

struct TestTarWriter::Private {
    archive* a = nullptr;
    QByteArray out;
    bool done = false;
};

namespace {

// Reports the full length as taken, since libarchive treats a smaller result as a short write.
la_ssize_t appendTo(archive*, void* client, const void* buffer, size_t length) {
    static_cast<QByteArray*>(client)->append(static_cast<const char*>(buffer), int(length));
    return la_ssize_t(length);
}

void writeEntry(archive* a, const QByteArray& name, mode_t type, int perm, const QByteArray& data,
                const QByteArray& link = QByteArray(), bool hard = false) {
    archive_entry* e = archive_entry_new();
    archive_entry_copy_pathname(e, name.constData());
    archive_entry_set_filetype(e, type);
    archive_entry_set_perm(e, perm);
    // A fixed time, so that the headers do not depend on when the archive is made.
    archive_entry_set_mtime(e, 1767225600, 0);
    if (!link.isEmpty()) {
        if (hard)
            archive_entry_copy_hardlink(e, link.constData());
        else
            archive_entry_copy_symlink(e, link.constData());
    }
    // The size in the header must match the data that follows. A hard link is also of type
    // AE_IFREG but has no data of its own, hence the extra test.
    archive_entry_set_size(e, type == AE_IFREG && !hard ? data.size() : 0);
    archive_write_header(a, e);
    if (!data.isEmpty())
        archive_write_data(a, data.constData(), size_t(data.size()));
    archive_entry_free(e);
}

} // namespace

TestTarWriter::TestTarWriter() : d(std::make_unique<Private>()) {
    d->a = archive_write_new();
    archive_write_add_filter_gzip(d->a);
    archive_write_set_format_pax_restricted(d->a);
    // No padding of the last block: the package is exactly the gzip stream.
    archive_write_set_bytes_in_last_block(d->a, 1);
    archive_write_open(d->a, &d->out, nullptr, &appendTo, nullptr);
}

TestTarWriter::~TestTarWriter() {
    // Freeing an archive that was not finished closes it, which may still call appendTo(). The
    // byte array is alive then, as Private goes only after this body.
    if (d->a)
        archive_write_free(d->a);
}

void TestTarWriter::addFile(const QByteArray& name, const QByteArray& data, int mode) {
    writeEntry(d->a, name, AE_IFREG, mode, data);
    // Counts bytes before compression, and file data only, not headers or links.
    m_content += data.size();
}

void TestTarWriter::addFolder(const QByteArray& name) {
    writeEntry(d->a, name, AE_IFDIR, 0755, QByteArray());
}

void TestTarWriter::addSymlink(const QByteArray& name, const QByteArray& target) {
    writeEntry(d->a, name, AE_IFLNK, 0777, QByteArray(), target);
}

void TestTarWriter::addHardlink(const QByteArray& name, const QByteArray& target) {
    writeEntry(d->a, name, AE_IFREG, 0644, QByteArray(), target, true);
}

void TestTarWriter::addCharDevice(const QByteArray& name) {
    writeEntry(d->a, name, AE_IFCHR, 0644, QByteArray());
}

QByteArray TestTarWriter::finish() {
    // Closing writes the end of the tar and of the gzip stream. The flag makes it happen once, so
    // finish() and saveTo() can follow each other in either order and give the same bytes.
    if (!d->done) {
        archive_write_close(d->a);
        d->done = true;
    }
    return d->out;
}

bool TestTarWriter::saveTo(const QString& path) {
    const QByteArray data = finish();
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}
