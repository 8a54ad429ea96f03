// Writes each hostile shape of tests/app/HostileHtml.h at a length into a folder, one file a
// shape: long inputs the fuzz targets' mutations would not build, made at build time so that the
// tree holds no large files.
//   qv_hostile_corpus FOLDER CHARS

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "tests/app/HostileHtml.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER CHARS\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int chars = std::atoi(argv[2]);
    if (chars <= 0 || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    for (const HostileShape& s : hostileShapes()) {
        QString name = QString::fromLatin1(s.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(s.make(chars).toUtf8()) < 0) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}
