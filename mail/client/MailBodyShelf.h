#pragma once
// The cut mail bodies a mail page reads through its "mailbodies" object instead of inside script
// source. A body written into a script costs the GUI thread its Base64, the script's compile and
// the page's decoding, several times its length; read from here it is one copy into the page.
// Published like the page bridge: only on a trusted document of the main frame, and the mails'
// body frames run no script. Every public slot can be called from the page, so the slots only
// read, but for fill() and fillRest(), which write a cut only into a body frame of this page.
// Script may call deleteLater() on it; the deferred delete is swallowed.
// A long cut is shown in two parts (LongBody): its first part, with break points in its long runs,
// and the rest once the reader asks for it; a megabyte of one unbroken run laid out whole took the
// engine minutes. The cut keeps the two apart, the rest packed, so that showing the first part
// makes no copy of the rest.

#include "web/ScriptPublishedObject.h"
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include "mail/client/MailCut.h"

class QWebFrame;

class MailBodyShelf : public ScriptPublishedObject {
    Q_OBJECT
public:
    // Cuts at least this long go through the shelf; shorter ones stay in the page's JSON.
    static constexpr int kShelvedFrom = 4096;
    // The bounds of a cut's first part (MailCut, which keeps the part and the rest apart).
    static constexpr int kShownChars = MailCut::kShownChars;
    static constexpr int kShownMarkup = MailCut::kShownMarkup;
    static constexpr int kShownTags = MailCut::kShownTags;

    MailBodyShelf(QWebFrame* mainFrame, QObject* owner);
    ~MailBodyShelf() override;

    // Keeps a mail's cut; the key names the mail, its version and its body, so that a changed
    // body gets a key of its own and the page sees the change.
    QString put(const QString& mailId, int version, uint bodyHash, const MailCut& cut);
    // The key put() gives; any thread.
    static QString keyOf(const QString& mailId, int version, uint bodyHash);
    // A list that replaces the page's rows is being made: the cuts put from now on are the
    // ones it shows, and keepOnlyListed() drops the rest once it went out.
    void beginList() { m_listed.clear(); }
    void keepOnlyListed();
    int count() const { return m_cuts.size(); }
    // The cut under the key, for native code.
    MailCut cutUnder(const QString& key) const { return m_cuts.value(key); }
    bool isPublished() const { return m_published; }

public slots:
    // The first part of the cut under the key as HTML, with break points; empty when unknown. A
    // cut held as text is escaped for it.
    QString html(const QString& key) const;
    // The rest after html() the same way; empty when the cut is shown whole.
    QString restHtml(const QString& key) const;
    // Whether the cut is longer than its first part.
    bool hasRest(const QString& key) const;
    // The cut as text when it holds no tag, else empty (the page then takes html()): a text
    // node costs the page far less than the parse of its escaped text.
    QString text(const QString& key) const;
    // Whether the cut holds a picture.
    bool pictures(const QString& key) const;
    // Writes the cut under the key into the body ("mailhtml") of this page's body frame named
    // `frameName`, without the copies of it that reading it into the page's script makes. False
    // when there is no such frame, body or cut, or when the cut holds an element the frame
    // would still act on (a refresh, a sheet, a frame): the page then takes those out itself.
    bool fill(const QString& frameName, const QString& key);
    // Adds the rest of the cut after the first part fill() wrote, with the same checks.
    bool fillRest(const QString& frameName, const QString& key);

private:
    void publish();
    bool readable() const;
    // Writes `html` into the body of the body frame `frameName`, replacing it or after it.
    bool write(const QString& frameName, const QString& html, bool append);

    QPointer<QWebFrame> m_frame;
    QHash<QString, MailCut> m_cuts;
    QSet<QString> m_listed;
    bool m_published = false;
};
