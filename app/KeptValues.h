#pragma once
// The attributes the allow-list cut keeps, by element and by where the cut goes, and their values
// as the cut writes them: styles of text and box properties only, links to http, https and
// mailto, pictures the target may show.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstddef>

#include <gumbo.h>

namespace HtmlCut {

// Where the cut text goes: the editor's own pages, or a mail frame that loads nothing but
// pictures from the web, and those only when the user asks.
enum class Target { Editor, Mail, MailWithoutPictures };

// The kept value of each attribute, each long value decoded once: a formatting element the parser
// opens again after every block is a copy of the first with all its attributes, and a long value
// decoded for every copy cost its length at every block.
class KeptValues {
public:
    explicit KeptValues(Target target) : m_target(target) {}

    // The value of an attribute the element keeps, or a null string. `raw` is the parser's text
    // of the value, decoded only for a name the element may keep: an attribute of a megabyte that
    // goes costs no copy of it, and one past kLongestKeptValue goes undecoded.
    QString value(GumboTag tag, const QString& name, const char* raw);

private:
    static constexpr size_t kRememberedFrom = 256;
    const Target m_target;
    QHash<QByteArray, QString> m_values;
};

} // namespace HtmlCut
