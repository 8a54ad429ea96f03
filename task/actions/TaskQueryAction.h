#pragma once
// The frame of the task queries that report through a plain callback and may answer from the
// local task store: start with a source mode, one GET to the server or one store lookup, and
// exactly one report per start (none after cancel).
//
// Lives and reports on the thread that made it (the main thread); the store path reports
// before startAsync returns.

#include "api/MyHttp.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// Where a task query reads.
enum TaskSourceMode : int {
    SourceLocal = 0,
    SourceServer = 1,
    SourceLocalFirst = 2,
    SourceServerFirst = 3,
};

class TaskQueryAction : public QObject {
    Q_OBJECT
public:
    // A stalled server must still end the query: inactivity time-out of every exchange, in ms.
    static constexpr int kDefaultTimeoutMs = 30000;
    static void setTimeoutForTests(int ms);
    static int timeoutMs();

    // How a member of the family differs from the plain store-or-server query.
    enum Trait : unsigned {
        StoreFallback = 1,   // a failed server answer under SourceServerFirst reads the store
        BusyGuard = 2,       // one query at a time; busy until the report has returned
        PostForm = 4,        // the request is a url-encoded POST form
        FormContentType = 8, // the form Content-Type header is set also on a GET
        ServerOnly = 16,     // never reads the store; no store or server step lines
    };

    void cancel();
    bool isBusy() const { return m_busy; }

    // "%1.json" with the input as one path segment.
    static QString segment(const QString& input);

protected:
    TaskQueryAction(const char* className, unsigned traits, QObject* parent = nullptr);

    // Starts a query in `mode`; the subclass has set its inputs. False (nothing done) while busy.
    bool run(int mode);
    bool canStart() const { return !(m_traits & BusyGuard) || !m_busy; }
    void logLine(const char* format, const QByteArray& arg = QByteArray()) const;

    // The request: the endpoint with the query input (already one encoded path segment) and
    // the class's own parameters after the common ones.
    virtual QString requestUrl() const = 0;
    virtual ParamList ownParams() const { return {}; }
    // Fills the record from the server's reply; returns its success.
    virtual bool parseReply(const QByteArray& body) = 0;
    virtual void setTransportFailure(const QString& text) = 0;
    // Fills the record from the task store; true on a hit.
    virtual bool readStore() { return false; }
    virtual void resetRecord() = 0;
    virtual QString recordMsg() const = 0;
    virtual void report() = 0;
    // The name the parsed-reply log line carries.
    virtual const char* parsedLogName() const { return m_className; }

    const char* m_className;
    int m_mode = SourceLocal;
    // Set by a report that is still to come (it clears busy itself with endBusy()).
    bool m_keepBusy = false;
    void endBusy() {
        m_keepBusy = false;
        m_busy = false;
    }

private slots:
    void httpReadyRead();
    void httpFinished();

private:
    void fromServer();
    void fromStore();
    void finish();

    unsigned m_traits;
    bool m_busy = false;
    bool m_cancelled = false;
    QByteArray m_reply;
    MyHttp m_http;
};

// The part every query shares once its record type is known: inputs, callback and report.
template <class Rsp> class TaskQuery : public TaskQueryAction {
public:
    using Callback = void (*)(Rsp* rsp, void* userData);

protected:
    using TaskQueryAction::TaskQueryAction;

    bool begin(const QString& input, int mode, Callback callback, void* userData) {
        if (!canStart())
            return false;
        m_input = input;
        m_callback = callback;
        m_userData = userData;
        return run(mode);
    }
    void setTransportFailure(const QString& text) override {
        m_rsp.isSucced = false;
        m_rsp.msg = text;
    }
    QString recordMsg() const override { return m_rsp.msg; }
    void report() override {
        if (m_callback)
            m_callback(&m_rsp, m_userData);
    }

    QString m_input;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    Rsp m_rsp;
};
