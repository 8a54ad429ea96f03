#include "task/pages/TaskBodyCuts.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

#include <limits>

#include "app/HeapTrim.h"
#include "app/LongBody.h"
#include "app/SafeHtml.h"

namespace {
// A large cut leaves the parser's trees freed but resident in the worker's heap.
constexpr qint64 kGiveBackFrom = 256 * 1024;
} // namespace

// What a job reports to: the cuts object while it lives. A job holds the lock while it posts, so
// the object cannot go in between; once it went, Qt drops what was posted to it.
struct TaskBodyCuts::Mailbox {
    QMutex lock;
    TaskBodyCuts* owner = nullptr;
};

TaskBodyCuts::TaskBodyCuts(QObject* parent) : QObject(parent), m_mailbox(std::make_shared<Mailbox>()) {
    m_mailbox->owner = this;
}

TaskBodyCuts::~TaskBodyCuts() {
    QMutexLocker locked(&m_mailbox->lock);
    m_mailbox->owner = nullptr;
}

QThreadPool& TaskBodyCuts::worker() {
    // Owned by the application, which waits for a running cut as it goes, before the statics the
    // cutter reads are destroyed.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(10000);
    }
    return *pool;
}

TaskBodyCuts::Cut TaskBodyCuts::cutNow(const Body& body) {
    // The description and comments are written by colleagues: only the editor's formatting
    // survives.
    // A body cut to its text comes as the text: escaped whole, it could be five times as long.
    bool asText = false;
    const QString editor = cutToEditorHtmlOrText(body.html, &asText);
    switch (body.form) {
    case Form::Editor:
        return {asText ? escapeHtml(editor) : editor, {}};
    case Form::Whole:
        return {asText ? LongBody::prepareText(editor, std::numeric_limits<int>::max()).shown
                       : LongBody::prepare(editor, std::numeric_limits<int>::max()).shown,
                {}};
    case Form::Parts:
        break;
    }
    const LongBody::PackedParts parts = asText
                                            ? LongBody::preparePackedText(editor, body.shown)
                                            : LongBody::preparePacked(editor, body.shown, LongBody::kRunChars,
                                                                      body.shown * LongBody::kMarkupPerChar,
                                                                      body.shown / LongBody::kCharsPerTag);
    return {parts.shown, parts.rest};
}

bool TaskBodyCuts::isShort(const QVector<Body>& bodies) {
    qint64 chars = 0;
    for (const Body& b : bodies)
        chars += b.html.size();
    return chars <= kCutHereUpTo;
}

void TaskBodyCuts::start(const QVector<Body>& bodies, Done done) {
    ++m_pending;
    const std::shared_ptr<Mailbox> box = m_mailbox;
    worker().start(QRunnable::create([box, held = bodies, done]() mutable {
        QVector<Cut> cuts;
        cuts.reserve(held.size());
        qint64 chars = 0;
        for (Body& b : held) {
            cuts.append(cutNow(b));
            chars += b.html.size();
            // Let go of as soon as it is cut: as a rule the job holds the last copy.
            QString().swap(b.html);
        }
        {
            QMutexLocker locked(&box->lock);
            if (TaskBodyCuts* owner = box->owner)
                QMetaObject::invokeMethod(
                    owner,
                    [owner, cuts, done] {
                        --owner->m_pending;
                        done(cuts);
                    },
                    Qt::QueuedConnection);
        }
        if (chars >= kGiveBackFrom)
            HeapTrim::now();
    }));
}
