#pragma once
// One page of a versioned task stream (tasks, comments or deleted tasks): asks for what changed
// since the version the task store holds, up to 500 records, and hands the reply bytes over
// unparsed. Long-lived: its owner starts it again for every page.

#include "api/ActBase.h"

#include <QByteArray>

class DBTask;
class UserStoreSource;

class TaskSyncPage : public ActBase {
    Q_OBJECT
public:
    using Callback = void (*)(QByteArray* data, void* userData);

    void setCallback(Callback callback, void* userData);
    int version() const { return m_version; }

    using VersionOf = int (DBTask::*)();

protected:
    // Asks from the version in the task store of `stores`, which outlive it.
    TaskSyncPage(UserStoreSource& stores, const char* className, const char* versionName,
                 QString (*endpoint)(), VersionOf versionOf);

    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
    const char* m_className;
    const char* m_versionName;
    QString (*m_endpoint)();
    VersionOf m_versionOf;
    int m_version = 0;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
};
