#pragma once
// The updater's update check: one GET of the check address with the build number, its answer
// delivered through a plain callback. "result" -10100 (the forced-update answer, with the
// package nested under the configured platform) counts as success here.

#include <QByteArray>
#include <QObject>
#include <QString>

#include "updater/MyHttp.h"
#include "updater/UpdateRecords.h"

namespace upd {

using UpdateCheckCallback = void (*)(const ActGetAppUpdateInfoRsp& rsp, void* userData);

class ActGetAppUpdateInfo : public QObject {
    Q_OBJECT
public:
    explicit ActGetAppUpdateInfo(QObject* parent = nullptr);

    // False at once while a check runs; otherwise starts one and returns true.
    bool request(const QString& build, UpdateCheckCallback callback, void* userData);
    void cancel();
    bool isBusy() const { return m_busy; }
    MyHttp& http() { return m_http; }

    // The reply body read into a result; `platform` names the nested forced-update key.
    static void parseReply(const QByteArray& body, const QString& platform, ActGetAppUpdateInfoRsp& rsp);

private:
    void httpReadyRead();
    void httpFinished();
    void deliver(const ActGetAppUpdateInfoRsp& rsp);

    QString m_build;
    UpdateCheckCallback m_callback = nullptr;
    void* m_userData = nullptr;
    bool m_busy = false;
    bool m_cancelled = false;
    QByteArray m_buffer;
    MyHttp m_http;
};

} // namespace upd
