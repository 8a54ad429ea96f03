#pragma once
// A mail body's cut to the mail allow-list as the cut store, the page's shelf and the list hold
// it: a cut without tags as the text it shows, escaped only where HTML is asked for. A megabyte
// of "<" is four million characters escaped and one million as text.
// A cut longer than the reading pane's first part is kept as that part, ready to be shown, and
// the rest packed (LongBody::Rest), on the thread that cut it: as UTF-16 a megabyte of "<" in
// markup is a cut of eight megabytes, and the store and the shelf held it whole beside the
// copies of its rest the pane made. The whole is unpacked where it is asked for (a reply, a
// forward, a task made of the mail).

#include <QMetaType>
#include <QString>

#include "app/LongBody.h"

class MailCut {
public:
    // Text of a cut shown in the pane before the reader asks for the rest (code units): several
    // screens.
    static constexpr int kShownChars = 16000;
    // Markup of that first part at most (a body of markup with little text is cut by it).
    static constexpr int kShownMarkup = kShownChars * LongBody::kMarkupPerChar;
    // And its start tags at most (a body of small blocks or cells is cut by it).
    static constexpr int kShownTags = kShownChars / LongBody::kCharsPerTag;

    MailCut() = default;
    // The body cut on this thread; the body is let go of as soon as it is cut.
    static MailCut of(QString body);
    // A cut made elsewhere (cutToMailHtml() and the like), held as text when it holds no tag.
    static MailCut fromCut(const QString& cut);
    // HTML held as it is, whatever it holds: a body yet to be cut.
    static MailCut fromHtml(const QString& html) { return MailCut(html, false); }

    bool isText() const { return m_isText; }
    bool isEmpty() const { return m_size == 0; }
    // Code units of what is held: the text when isText(), else the HTML.
    int size() const { return m_size; }
    // Bytes it keeps.
    qint64 keptBytes() const;
    // What is held, whole: the text when isText(), else the HTML.
    QString held() const;
    // The cut as HTML: the text escaped as the cutter escapes it.
    QString html() const;
    // The text a cut without tags shows; a null string for markup.
    QString text() const { return m_isText ? held() : QString(); }
    // Whether it holds a picture.
    bool hasPictures() const;

    // The pane's first part, with break points in its long runs (LongBody).
    QString shown() const;
    // Whether the cut is longer than that part.
    bool hasRest() const { return !m_rest.isEmpty(); }
    // The rest after shown(), with its break points; empty when the cut is shown whole.
    QString shownRest() const { return m_rest.shown(); }

    bool operator==(const MailCut& other) const {
        return m_isText == other.m_isText && m_size == other.m_size && held() == other.held();
    }

private:
    MailCut(const QString& held, bool isText);

    // The whole when it is shown whole; else the shown part's source, packed, in m_head, and
    // the rest in m_rest.
    QString m_held;
    QString m_shown;
    LongBody::Rest m_head;
    LongBody::Rest m_rest;
    int m_reopened = 0; // code units of the tags m_rest opens again before the cut goes on
    int m_size = 0;
    bool m_isText = false;
    bool m_pictures = false;
};

Q_DECLARE_METATYPE(MailCut)
