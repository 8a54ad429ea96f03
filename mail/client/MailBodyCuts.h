#pragma once
// The cuts of mail bodies to the mail allow-list, kept by mail and version and made on a worker
// thread. A body may be large and shaped to make the cut slow; the mail box list, redrawn at
// every sync, tab switch and reload, must never wait for it on the GUI thread. The list shows a
// mail as "loading" until sigCutReady tells that its cut is known.

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <functional>

#include "mail/client/MailCut.h"

class MailBodyCuts : public QObject {
    Q_OBJECT
public:
    explicit MailBodyCuts(QObject* parent = nullptr);
    ~MailBodyCuts() override;

    // The signed-in session's (UserSession), living on the GUI thread: the first one made and
    // still alive, or null. Without one no body is cut, so none is shown or quoted.
    static MailBodyCuts* instance();

    // GUI thread. True with the cut when it is known; otherwise the body is queued for the
    // worker (once, however often it is asked for) and sigCutReady follows with the cut.
    bool findOrStart(const QString& key, int version, const QString& body, MailCut& cut);
    // The cut at once, from what is known when it can: for a body the user asked to reply to,
    // forward or turn into a task.
    QString cutNow(const QString& key, int version, const QString& body);
    // A body the user asked to reply to, forward or turn into a task from a mail page, cut on the
    // worker with or without its pictures; `done` runs on the GUI thread with the cut while
    // `context` lives. Not kept: the page's own cut is its input. A body held as text is a kept
    // cut's text, its own cut: it is only escaped.
    void cutThen(const MailCut& body, bool withPictures, QObject* context,
                 std::function<void(const QString&)> done);
    // Any thread. True with the cut when the body of that stamp is cut and kept; the mail box
    // list asks so for a body it no longer holds.
    bool findKept(const QString& key, int version, uint hash, int bodySize, MailCut& cut) const;
    // Whether the body of that stamp is queued or being cut.
    bool isCutting(const QString& key, int version, uint hash) const;
    // Cuts queued or running.
    int pending() const;
    // The worker the cuts run on (one thread).
    QThreadPool& worker() { return m_worker; }
    // What a cut is known by beside its key and version.
    static uint bodyHash(const QString& body) { return qHash(body); }

signals:
    // The cut of the body of that key, version and bodyHash(): the receiver compares them with
    // what it shows, since the body may have changed meanwhile.
    void sigCutReady(QString key, int version, uint bodyHash, MailCut cut);

private:
    struct Entry {
        int version = 0;
        uint bodyHash = 0;
        int bodySize = 0;
        MailCut cut;
    };
    bool find(const QString& key, int version, uint hash, int size, MailCut& cut) const;
    void keep(const QString& key, const Entry& entry);

    mutable QMutex m_lock;
    QHash<QString, Entry> m_cuts;
    qint64 m_cachedBytes = 0;
    QSet<QString> m_queued;
    QThreadPool m_worker;
};
