#pragma once
// The cut of a long text message past its first page, as the chat keeps it: undecorated (links,
// task numbers and emoticons are made a page at a time, when the page is shown) and packed in
// blocks. Decorated whole, a body of task numbers was 27 times its length, and every copy of the
// message kept that. Copies of a message share it; what it reads does not change once made (a
// rest made from its body is cut and packed when it is first read).

#include "app/LongBody.h"

#include <QString>
#include <QVector>

#include <functional>

class ChatBodyRest {
public:
    // Text units (an entity, a character) past which a word that decoration may make a link or a
    // task number is cut anyway: such a run is no word of anyone's.
    static constexpr int kLongestToken = 256;
    // Code units past its share within which a page ends at the next line break instead.
    static constexpr int kLineSlack = 1024;

    // `cut` is a chat cut: escaped text, "<br>" and picture tags, nothing nested.
    explicit ChatBodyRest(QStringView cut);
    // The cut `makeCut` makes, from `from` on, made and packed when the rest is first read: a
    // body's arrival then costs its first page only. Main thread only, as the chat's display is.
    ChatBodyRest(std::function<QString()> makeCut, int from);

    // Code units of the cut.
    int size() const {
        made();
        return m_size;
    }
    // What it keeps.
    qint64 keptBytes() const;
    // The cut from `from` on, up to `chars` text units or `tags` tags, ending before a tag or
    // between words (pageEnd()); `from` moves past it, to size() at the end.
    QString take(int& from, int chars, int tags) const;
    // The whole cut.
    QString text() const;

    // Where a page of the chat cut `cut` that starts at `from` ends once it holds `chars` text
    // units or `tags` tags: before the next line break within `lineSlack` units, else at the
    // first place after that which splits no tag, entity or surrogate pair, nor a word an
    // address or a task number could be part of (letters, digits, the characters of an address),
    // unless that word goes on for kLongestToken units. -1 when `cut` ends first and `more` says
    // that it goes on; its size when it ends and nothing follows.
    static int pageEnd(const QString& cut, int from, int chars, int tags, int lineSlack, bool more = false);

private:
    // pageEnd() as a scan that goes on where it stopped when the cut it reads grows.
    struct PageScan {
        int at = 0;
        int text = 0;
        int tagCount = 0;
        int over = 0; // units past the page's share, inside a word
        bool lookedForLine = false;
        bool wordBefore = false;
        int end(const QString& cut, int chars, int tags, int lineSlack, bool more);
    };
    void pack(QStringView cut) const;
    // Packs the cut of a rest made when first read.
    void made() const;

    mutable std::function<QString()> m_makeCut; // until the rest is first read
    mutable int m_from = 0;
    mutable QVector<LongBody::Rest> m_blocks;
    mutable QVector<int> m_starts; // where each block begins in the cut
    mutable int m_size = 0;
};
