#include "app/DirectoryLookup.h"

#include <utility>

namespace {

class NoDirectoryLookup : public DirectoryLookup {
public:
    bool getUser(const QString&, DirectoryItem*) override { return false; }
    bool findGroup(const QString&, DirectoryItem*) override { return false; }
    bool findDept(const QString&, DirectoryItem*) override { return false; }
    bool findApp(const QString&, DirectoryItem*) override { return false; }
    QString companyRootId() override { return QString(); }
    QStringList deptUserIds(const QString&) override { return QStringList(); }
    bool personName(const QString&, QString*) override { return false; }
};

DirectoryLookup* g_directoryLookup = nullptr;

} // namespace

DirectoryLookup& DirectoryLookup::current() {
    static NoDirectoryLookup none;
    return g_directoryLookup ? *g_directoryLookup : none;
}

DirectoryLookup* DirectoryLookup::install(DirectoryLookup* lookup) {
    return std::exchange(g_directoryLookup, lookup);
}
