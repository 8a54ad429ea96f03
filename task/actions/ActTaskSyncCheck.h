#pragma once
// One reconciliation page: the server's task total and a page of the user's task ids.

#include "api/MyHttp.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

struct ActTaskSyncCheckRsp {
    bool isSucced = false;
    QString msg;
    QStringList taskIds;
    int total = 0;
};

class ActTaskSyncCheck : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(ActTaskSyncCheckRsp* rsp, void* userData);

    ActTaskSyncCheck();
    ~ActTaskSyncCheck() override;

    void setCallback(Callback callback, void* userData);
    // Always true; the request goes out through the start signal, so any thread may ask.
    bool requestPage(int version, int start, int count);
    void cancel();
    bool isBusy() const { return m_busy; }

    // Fills the record from a reply body (envelope, "total", the "uuid" of each "task").
    static void parseReply(const QByteArray& body, ActTaskSyncCheckRsp& rsp);

signals:
    void sigStartAsync(int version = 0, int start = 0, int count = 0);

public slots:
    void on_startAsync(int version = 0, int start = 0, int count = 0);

private slots:
    void httpReadyRead();
    void httpFinished();

private:
    bool startAsync(int version, int start, int count);

    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    QByteArray m_reply;
    MyHttp m_http;
    bool m_busy = false;
    bool m_cancelled = false;
};
