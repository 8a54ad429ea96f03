#pragma once
// Base of every server call: one object per call, started by start() from any thread, living
// on the main thread where its request, reply and result handling run.
//
// A subclass builds and sends its request in startAsync() through m_http, and turns the ended
// exchange (m_http's code and text, m_replyData) into its result record in handleResult().

#include <QByteArray>
#include <QObject>

#include "api/MyHttp.h"

class ActBase : public QObject {
    Q_OBJECT
public:
    explicit ActBase(QObject* parent = nullptr);
    ~ActBase() override;

    // Any thread. Queued to the main thread when called elsewhere; always returns true.
    bool start();
    bool restart();

    // Main thread only.
    void cancel();
    bool isBusy() const { return m_busy; }
    void setAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }
    bool autoDelete() const { return m_autoDelete; }
    void setTimeout(int ms);

signals:
    void sigStartAsync();

protected slots:
    void httpFinished();
    void on_startAsync();

protected:
    virtual bool startAsync() = 0;
    virtual void handleResult() = 0;

    MyHttp m_http;
    QByteArray m_replyData;
    bool m_busy = false;
    bool m_cancelled = false;
    bool m_autoDelete = false;
};
