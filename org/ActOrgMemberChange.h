#pragma once
// One change of a department's member list on the server (users added or removed), reported
// through a plain callback. The base of ActOrgAddMember and ActOrgDeleteMember; a plain QObject
// that owns its exchange, for the main thread. The store learns of the change with the next
// organisation synchronisation.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include "api/MyHttp.h"

struct ActOrgMemberRsp {
    QString msg;
    bool isSucced = false;
};

using ActOrgMemberCallback = void (*)(ActOrgMemberRsp* rsp, void* userData);

class ActOrgMemberChange : public QObject {
    Q_OBJECT
public:
    // False, sending nothing, while a request runs or when `memberIds` is empty.
    bool startAsync(const QString& deptId, const QStringList& memberIds, ActOrgMemberCallback callback,
                    void* userData);
    // The running request ends without a callback.
    void cancel();
    bool isBusy() const { return m_busy; }

protected:
    ActOrgMemberChange(const char* name, QString (*url)(), const QString& failText);

private slots:
    void httpReadyRead();
    void httpFinished();

private:
    const char* m_name;
    QString (*m_url)();
    QString m_failText;
    bool m_busy = false;
    bool m_cancelled = false;
    QString m_deptId;
    ActOrgMemberCallback m_callback = nullptr;
    void* m_userData = nullptr;
    QByteArray m_reply;
    MyHttp m_http;
};
