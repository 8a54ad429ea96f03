#pragma once
// A mail body's cut to the mail allow-list as the cut store, the page's shelf and the list hold
// it: a cut without tags as the text it shows, escaped only where HTML is asked for. A megabyte
// of "<" is four million characters escaped and one million as text.

#include <QMetaType>
#include <QString>

class MailCut {
public:
    MailCut() = default;
    // The body cut on this thread.
    static MailCut of(const QString& body);
    // A cut made elsewhere (cutToMailHtml() and the like), held as text when it holds no tag.
    static MailCut fromCut(const QString& cut);
    // HTML held as it is, whatever it holds: a body yet to be cut.
    static MailCut fromHtml(const QString& html) { return MailCut(html, false); }

    bool isText() const { return m_isText; }
    bool isEmpty() const { return m_held.isEmpty(); }
    // What is held: the text when isText(), else the HTML.
    const QString& held() const { return m_held; }
    // The cut as HTML: the text escaped as the cutter escapes it.
    QString html() const;
    // The text a cut without tags shows; a null string for markup.
    QString text() const { return m_isText ? m_held : QString(); }
    // Whether it holds a picture.
    bool hasPictures() const;

    bool operator==(const MailCut& other) const {
        return m_isText == other.m_isText && m_held == other.m_held;
    }

private:
    MailCut(const QString& held, bool isText) : m_held(held), m_isText(isText) {}

    QString m_held;
    bool m_isText = false;
};

Q_DECLARE_METATYPE(MailCut)
