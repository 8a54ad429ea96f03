#pragma once
// Builds gzip'd tar archives in memory for tests and the demo service: regular files and
// folders, and the entries an installer must refuse (links, devices, names of any kind).

#include <QByteArray>
#include <QString>

#include <memory>

class TestTarWriter {
public:
    TestTarWriter();
    ~TestTarWriter();

    void addFile(const QByteArray& name, const QByteArray& data, int mode = 0644);
    void addFolder(const QByteArray& name);
    void addSymlink(const QByteArray& name, const QByteArray& target);
    void addHardlink(const QByteArray& name, const QByteArray& target);
    void addCharDevice(const QByteArray& name);
    // Sum of the file contents added so far.
    qint64 contentBytes() const { return m_content; }
    // The archive; the writer takes no more entries afterwards.
    QByteArray finish();
    bool saveTo(const QString& path);

private:
    struct Private;
    std::unique_ptr<Private> d;
    qint64 m_content = 0;
};
