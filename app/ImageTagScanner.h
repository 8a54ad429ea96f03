#pragma once
// Finds the picture tags of chat HTML one after another, the tags imageTagPattern() finds with
// minimal matching, in time linear in the text. A backtracking search starts over at every
// "<img" and runs to the end of a tag that never closes, so a body of such starts from any
// colleague would cost its length squared.

#include <QString>

class ImageTagScanner {
public:
    explicit ImageTagScanner(const QString& text);

    // The first tag that starts at or after `from`; false when there is none. Successive calls
    // with growing `from` take one pass over the text in all.
    bool next(int from);
    int position() const { return m_at; }
    int length() const { return m_end - m_at; }
    QString tag() const { return m_text.mid(m_at, m_end - m_at); }
    // The text between the quotes of the tag's first src="…".
    QString source() const { return m_text.mid(m_srcAt, m_srcEnd - m_srcAt); }
    // Where that text starts in the scanned text.
    int sourcePosition() const { return m_srcAt; }

private:
    // The first position at or after a query meeting a condition, remembered: the next query at
    // or after the last one starts where the last answer was.
    struct Cursor {
        int from = -1;
        int hit = -1;
    };
    template <typename Pred> int find(Cursor& c, int from, Pred pred) const;
    bool imgOpenAt(int i) const;
    // Position of the opening quote when src\s*=\s*" starts at i, else -1.
    int srcQuoteAt(int i) const;

    const QString m_text;
    const int m_n;
    Cursor m_open, m_tagGt, m_src, m_quote, m_endGt;
    int m_at = -1;
    int m_end = -1;
    int m_srcAt = -1;
    int m_srcEnd = -1;
};
