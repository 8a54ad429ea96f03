#pragma once
// What a body costs a web view to lay out. A long run of text without a place to break (a
// colleague's 100 000 "{" or "<", a megabyte of one letter, one letter under 500 000 combining
// marks) costs the engine the square of its length; a page of such bodies froze the client for
// minutes. Before a body is drawn it gets a line break in every long run and is cut after its
// first part; the rest stays out of the page (even hidden, the page paid for it) until the reader
// asks for it. The break is a line break, not a soft one: between punctuation this engine lays a
// run of soft break points (<wbr>, U+200B) out with the square of its length as well, so the
// body's own are dropped. One linear pass, shared by the chat's transcript, the mail pane and the
// task pages.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <limits>

class LongBody {
public:
    // Code units of a run without a break point, about a line of the panes: a run that fits a
    // line breaks as the engine would break it. East Asian text and spaces end a run; an entity
    // counts as one. Blanks in a row are a run of their own, broken wherever they stand: where
    // white space is kept (pre, a style) the engine lays such a run out as one piece too, 16 000
    // tabs in 1.2 s. Inside an element seen to keep them the break is a line break, elsewhere a
    // line end, which collapses with the blanks where they collapse.
    static constexpr int kRunChars = 128;
    // Code units of one grapheme cluster shown (a letter with its marks, an emoji sequence): a
    // cluster is never split, but the marks past these are dropped. The engine shapes a cluster
    // of thousands of marks for seconds, and nothing shows them apart anyway.
    static constexpr int kClusterUnits = 32;
    // Code units of markup per code unit of text that the mail pane and the task pages let a
    // first part hold (`markup` of prepare()): a body of markup with little text (a table per
    // letter, rows without cells) shown up to its text alone would show most of itself.
    static constexpr int kMarkupPerChar = 8;
    // Code units of text per start tag that they let a first part hold (`tags` of prepare()): the
    // engine lays out every element of the part, and a part of small blocks or cells (a table per
    // letter) within the markup bound still cost the first screen over 100 ms (some 15 µs an
    // element). Even a body of one-letter paragraphs keeps a thousand and more, many screens.
    static constexpr int kCharsPerTag = 8;

    struct Parts {
        QString shown; // drawn at once, with break points
        QString rest;  // as it came (prepare it again to show it); empty when nothing was cut
    };
    // The HTML with break points, cut after `shown` text code units when it is longer, or at the
    // first start tag past `markup` code units or `tags` start tags of the part: the tags
    // open at the cut are closed at the end of the shown part and opened again at the start of
    // the rest, so each part is whole. Tags, entities and grapheme clusters are never split. The
    // pass stops at the cut: a long body costs what is shown.
    static Parts prepare(const QString& html, int shown, int run = kRunChars,
                         int markup = std::numeric_limits<int>::max(),
                         int tags = std::numeric_limits<int>::max());
    // The same for plain text: `shown` is HTML (the text escaped, with break points), `rest` the
    // text after the cut, still plain.
    static Parts prepareText(const QString& text, int shown, int run = kRunChars);

    // A rest as a pane keeps it until the reader asks for it: its UTF-8, compressed a block at a
    // time. The rest of a megabyte of "<", escaped, is eight megabytes as UTF-16 and a few
    // kilobytes packed; text packs to a third or less of its UTF-16. Packing costs a block
    // beside the text, not a copy of it.
    class Rest {
    public:
        Rest() = default;
        // `reopened` (the tags the cut opens again) and then `rest`, HTML or, `plain`, text.
        Rest(QStringView reopened, QStringView rest, bool plain);
        bool isEmpty() const { return m_chars == 0; }
        // Code units of the rest.
        int size() const { return m_chars; }
        // What it keeps.
        qint64 keptBytes() const { return m_packed.size(); }
        bool isPlain() const { return m_plain; }
        // The rest as it came (prepare's or prepareText's rest).
        QString text() const;
        // The rest with its break points, as prepare() (prepareText() for plain text) of text()
        // shows it whole.
        QString shown() const;

    private:
        QByteArray m_packed;
        int m_chars = 0;
        bool m_plain = false;
    };
    struct PackedParts {
        QString shown;
        Rest rest;        // packed; empty when nothing was cut
        int restFrom = 0; // where the cut body goes on in the rest: its length when nothing is cut
        int reopened = 0; // code units of the tags the rest opens again before that
    };
    // prepare() and prepareText() with the rest packed as it is cut: no UTF-16 copy of it is made.
    static PackedParts preparePacked(const QString& html, int shown, int run = kRunChars,
                                     int markup = std::numeric_limits<int>::max(),
                                     int tags = std::numeric_limits<int>::max());
    static PackedParts preparePackedText(const QString& text, int shown, int run = kRunChars);

    // The label of the control that shows the rest.
    static QString showRestText();
};
