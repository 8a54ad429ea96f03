#include "mail/client/MailBodyShelf.h"

#include <QEvent>
#include <QWebFrame>

#include "web/WebOrigin.h"

MailBodyShelf::MailBodyShelf(QWebFrame* mainFrame, QObject* owner) : QObject(owner), m_frame(mainFrame) {
    if (mainFrame)
        connect(mainFrame, &QWebFrame::javaScriptWindowObjectCleared, this, &MailBodyShelf::publish);
}

MailBodyShelf::~MailBodyShelf() = default;

void MailBodyShelf::publish() {
    m_published = false;
    if (!m_frame || !WebOrigin::isTrusted(m_frame->url()))
        return;
    m_frame->addToJavaScriptWindowObject(QStringLiteral("mailbodies"), this, QWebFrame::QtOwnership);
    m_published = true;
}

bool MailBodyShelf::readable() const { return m_frame && WebOrigin::isTrusted(m_frame->url()); }

QString MailBodyShelf::keyOf(const QString& mailId, int version, uint bodyHash) {
    return mailId + QLatin1Char('\n') + QString::number(version) + QLatin1Char('/') +
           QString::number(bodyHash);
}

QString MailBodyShelf::put(const QString& mailId, int version, uint bodyHash, const QString& cut) {
    const QString key = keyOf(mailId, version, bodyHash);
    m_cuts.insert(key, cut);
    m_listed.insert(key);
    return key;
}

void MailBodyShelf::keepOnlyListed() {
    for (auto it = m_cuts.begin(); it != m_cuts.end();) {
        if (m_listed.contains(it.key()))
            ++it;
        else
            it = m_cuts.erase(it);
    }
}

QString MailBodyShelf::html(const QString& key) const { return readable() ? m_cuts.value(key) : QString(); }

QString MailBodyShelf::text(const QString& key) const {
    return readable() ? textOfCut(m_cuts.value(key)) : QString();
}

bool MailBodyShelf::pictures(const QString& key) const {
    // The cutter writes its tags in lower case.
    return readable() && m_cuts.value(key).contains(QLatin1String("<img"));
}

QString MailBodyShelf::textOfCut(const QString& cut) {
    if (cut.isEmpty() || cut.contains(QLatin1Char('<')))
        return QString();
    static const struct {
        const char* entity;
        int length;
        char c;
    } entities[] = {
        {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&#39;", 5, '\''}};
    // The entity at p, or null for some other reference: not the cutter's escaped text.
    const auto entityAt = [](const QChar* p, const QChar* end) -> decltype(&entities[0]) {
        for (const auto& e : entities) {
            if (end - p < e.length)
                continue;
            bool same = true;
            for (int i = 1; same && i < e.length; ++i)
                same = p[i] == QLatin1Char(e.entity[i]);
            if (same)
                return &e;
        }
        return nullptr;
    };
    const QChar* const begin = cut.constData();
    const QChar* const end = begin + cut.size();
    // Nothing escaped: the text is the cut itself, shared. Otherwise it is sized before it is
    // written: a megabyte of "<" is a cut of four million characters and a text of one.
    int size = 0;
    for (const QChar* p = begin; p < end; ++size) {
        if (*p != QLatin1Char('&')) {
            ++p;
            continue;
        }
        const auto* e = entityAt(p, end);
        if (!e)
            return QString();
        p += e->length;
    }
    if (size == cut.size())
        return cut;
    QString out(size, Qt::Uninitialized);
    QChar* w = out.data();
    for (const QChar* p = begin; p < end;) {
        if (*p != QLatin1Char('&')) {
            *w++ = *p++;
            continue;
        }
        const auto* e = entityAt(p, end);
        *w++ = QLatin1Char(e->c);
        p += e->length;
    }
    return out;
}

bool MailBodyShelf::event(QEvent* e) {
    if (e->type() == QEvent::DeferredDelete)
        return true;
    return QObject::event(e);
}
