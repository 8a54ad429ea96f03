/*
 * Hands mail cuts to the page by key, and writes them straight into the page's mail frames.
 * publish() adds the object to each new document of the main frame that passes the origin check.
 * The list maker calls beginList(), then put() for each mail, then keepOnlyListed() to drop cuts
 * the new list lacks. Every slot checks readable() again, so a key gives nothing once the frame is
 * gone or shows another origin.
 */
#include "mail/client/MailBodyShelf.h"

#include <QEvent>
#include <QRegularExpression>
#include <QWebElement>
#include <QWebFrame>

#include "web/WebOrigin.h"

MailBodyShelf::MailBodyShelf(QWebFrame* mainFrame, QObject* owner)
    : ScriptPublishedObject(owner), m_frame(mainFrame) {
    if (mainFrame)
        connect(mainFrame, &QWebFrame::javaScriptWindowObjectCleared, this, &MailBodyShelf::publish);
}

MailBodyShelf::~MailBodyShelf() = default;

// Runs each time the frame's window object is cleared, since a new document starts without the
// objects added to the last one. The flag falls first, so isPublished() is false after a move to a
// page that gets no object.
void MailBodyShelf::publish() {
    m_published = false;
    if (!m_frame || !WebOrigin::isTrusted(m_frame))
        return;
    // With QtOwnership the script engine's garbage collection never deletes the shelf.
    m_frame->addToJavaScriptWindowObject(QStringLiteral("mailbodies"), this, QWebFrame::QtOwnership);
    m_published = true;
}

bool MailBodyShelf::readable() const { return m_frame && WebOrigin::isTrusted(m_frame); }

// For mail "m7", version 3 and hash 91 the key is "m7", a line feed, then "3/91".
QString MailBodyShelf::keyOf(const QString& mailId, int version, uint bodyHash) {
    return mailId + QLatin1Char('\n') + QString::number(version) + QLatin1Char('/') +
           QString::number(bodyHash);
}

QString MailBodyShelf::put(const QString& mailId, int version, uint bodyHash, const MailCut& cut) {
    const QString key = keyOf(mailId, version, bodyHash);
    m_cuts.insert(key, cut);
    m_listed.insert(key);
    return key;
}

// With A and B kept, beginList() and then put() of B and C leave B and C here, and A goes. Called
// right after beginList(), it empties the shelf.
void MailBodyShelf::keepOnlyListed() {
    for (auto it = m_cuts.begin(); it != m_cuts.end();) {
        if (m_listed.contains(it.key()))
            ++it;
        else
            it = m_cuts.erase(it);
    }
}

QString MailBodyShelf::html(const QString& key) const {
    const auto cut = m_cuts.constFind(key);
    return readable() && cut != m_cuts.cend() ? cut->shown() : QString();
}

QString MailBodyShelf::restHtml(const QString& key) const {
    const auto cut = m_cuts.constFind(key);
    return readable() && cut != m_cuts.cend() ? cut->shownRest() : QString();
}

bool MailBodyShelf::hasRest(const QString& key) const {
    const auto cut = m_cuts.constFind(key);
    return readable() && cut != m_cuts.cend() && cut->hasRest();
}

QString MailBodyShelf::text(const QString& key) const {
    // An unknown key gives a default MailCut, which is not text, so the result is a null string as
    // it is for markup.
    return readable() ? m_cuts.value(key).text() : QString();
}

bool MailBodyShelf::pictures(const QString& key) const {
    return readable() && m_cuts.value(key).hasPictures();
}

bool MailBodyShelf::fill(const QString& frameName, const QString& key) {
    const auto cut = m_cuts.constFind(key);
    if (!readable() || cut == m_cuts.cend())
        return false;
    return write(frameName, cut->shown(), false);
}

bool MailBodyShelf::fillRest(const QString& frameName, const QString& key) {
    const auto cut = m_cuts.constFind(key);
    if (!readable() || cut == m_cuts.cend())
        return false;
    // A cut shown whole has no rest and gives false, with the frame left as it was.
    const QString rest = cut->shownRest();
    return !rest.isEmpty() && write(frameName, rest, true);
}

// Callers check readable() first, because m_frame is used here without a test.
bool MailBodyShelf::write(const QString& frameName, const QString& html, bool append) {
    // What the page's own check looks for before a body goes into a frame.
    static const QRegularExpression active(
        QStringLiteral("<(meta|base|link|script|style|iframe|frame|object|embed|applet|form|svg|math)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!frameName.startsWith(QLatin1String("mail:")) || html.contains(active))
        return false;
    // Only direct children of the main frame are searched, so a frame inside a mail is not found
    // by its name.
    const QList<QWebFrame*> frames = m_frame->childFrames();
    for (QWebFrame* frame : frames) {
        if (frame->frameName() != frameName)
            continue;
        QWebElement body = frame->findFirstElement(QStringLiteral("body#mailhtml"));
        if (body.isNull())
            return false;
        // Appending keeps the part already laid out; setInnerXml() replaces all the body holds.
        if (append)
            body.appendInside(html);
        else
            body.setInnerXml(html);
        return true;
    }
    return false;
}
