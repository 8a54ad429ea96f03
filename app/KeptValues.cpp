/*
 * Decides what is left of one attribute of a kept element. KeptValues::value() refuses overlong
 * raw values, has short ones judged directly and looks longer ones up among its earlier answers;
 * keptAttribute() does the judging by tag, name and target. An empty string is the one answer for
 * an attribute to leave out, be it unknown, refused or empty from the start. The checks run on the
 * result of plainText(), and that checked text is returned, not the raw value.
 */
#include "app/KeptValues.h"

#include "app/CutText.h"
#include "app/SafeHtml.h"

#include <QSet>
#include <QStringList>

#include <cstring>

namespace HtmlCut {
namespace {

// Compares with '0' to '9' because QChar::isDigit() would also accept the digits of other scripts.
// The length limit bounds the number as well: 5 allows at most 99999. Signs and percent marks
// fail.
bool allDigits(const QString& v, int maxLen) {
    if (v.isEmpty() || v.size() > maxLen)
        return false;
    for (const QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A colour: "#" and 3 to 6 hex digits, or a plain colour word.
bool isColourValue(const QString& v) {
    if (v.startsWith(QLatin1Char('#')))
        return isSafeColour(v.mid(1));
    if (v.isEmpty() || v.size() > 20)
        return false;
    // isLetter() is true for letters of any script, hence the separate ASCII limit.
    for (const QChar c : v)
        if (!c.isLetter() || c.unicode() > 0x7F)
            return false;
    return true;
}

// A font family list: letters (any script), digits, blanks, commas, hyphens and quotes.
bool isFontFace(const QString& v) {
    if (v.isEmpty() || v.size() > 100)
        return false;
    for (const QChar c : v)
        if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char(',') ||
              c == QLatin1Char('-') || c == QLatin1Char('_')))
            return false;
    return true;
}

// One declaration value of the kept properties: lengths, numbers, colours and keywords, never a
// function (url(), expression()), an escape or a comment.
bool isPlainCssValue(const QString& v) {
    if (v.isEmpty() || v.size() > 120)
        return false;
    for (const QChar c : v) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            continue;
        // Without brackets, colon, slash, backslash or quotes in this set, "1.5em" and "#ff0000"
        // pass while "rgb(1,2,3)" and "url(x)" fail.
        if (QStringLiteral(" #.,%-+").contains(c))
            continue;
        return false;
    }
    return true;
}

// Builds the style anew from the declarations that pass instead of cutting the bad ones out.
// "COLOR:red; position:fixed; width:" becomes "color: red": position is not in the set, and the
// value of width is empty. Order and repeats are kept, so a later declaration still overrides an
// earlier one.
QString cleanStyle(const QString& style) {
    static const QSet<QString> allowed{QStringLiteral("color"),           QStringLiteral("background-color"),
                                       QStringLiteral("font-size"),       QStringLiteral("font-family"),
                                       QStringLiteral("font-weight"),     QStringLiteral("font-style"),
                                       QStringLiteral("text-decoration"), QStringLiteral("text-align"),
                                       QStringLiteral("text-indent"),     QStringLiteral("line-height"),
                                       QStringLiteral("margin"),          QStringLiteral("margin-left"),
                                       QStringLiteral("margin-right"),    QStringLiteral("margin-top"),
                                       QStringLiteral("margin-bottom"),   QStringLiteral("padding"),
                                       QStringLiteral("padding-left"),    QStringLiteral("padding-right"),
                                       QStringLiteral("padding-top"),     QStringLiteral("padding-bottom"),
                                       QStringLiteral("border"),          QStringLiteral("border-collapse"),
                                       QStringLiteral("width"),           QStringLiteral("height"),
                                       QStringLiteral("vertical-align"),  QStringLiteral("white-space")};
    QStringList kept;
    for (const QString& decl : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = decl.indexOf(QLatin1Char(':'));
        // Skips a piece without a colon and one without a name before it. Only the first colon
        // divides; a second one stays in the value, where both checks refuse it.
        if (colon <= 0)
            continue;
        const QString name = decl.left(colon).trimmed().toLower();
        const QString value = decl.mid(colon + 1).trimmed();
        if (!allowed.contains(name))
            continue;
        // Font names often come quoted, and isFontFace() takes no quotes, so they are removed for
        // the check: 'Times New Roman', serif is tested as Times New Roman, serif.
        const bool ok = name == QLatin1String("font-family")
                            ? isFontFace(QString(value).remove(QLatin1Char('\'')).remove(QLatin1Char('"')))
                            : isPlainCssValue(value);
        // The quotes are left out of the written value too, so that it is exactly the text that
        // was checked.
        if (ok)
            kept << name + QLatin1String(": ") +
                        (name == QLatin1String("font-family")
                             ? QString(value).remove(QLatin1Char('\'')).remove(QLatin1Char('"'))
                             : value);
    }
    return kept.join(QLatin1String("; "));
}

// Looks at the scheme alone, in either case; "cid:", "data:" and relative sources are no web
// pictures.
bool isWebPicture(const QString& src) {
    return src.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           src.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString keptAttribute(GumboTag tag, const QString& name, const char* raw, Target target) {
    // Converts on demand, so an attribute that no branch below knows costs no conversion.
    const auto text = [raw] { return plainText(raw); };
    // Takes a plain function pointer, to which a lambda converts only if it captures nothing; the
    // digit limits below are therefore written inside the lambdas.
    const auto keptIf = [&text](bool (*ok)(const QString&)) {
        const QString v = text();
        return ok(v) ? v : QString();
    };
    // Style and align are settled before the switch and so apply to every tag, including those
    // that have no case of their own.
    if (name == QLatin1String("style")) {
        const QString s = cleanStyle(text());
        return s.isEmpty() ? QString() : s;
    }
    if (name == QLatin1String("align")) {
        const QString v = text().toLower();
        return QStringList{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center"),
                           QStringLiteral("justify")}
                       .contains(v)
                   ? v
                   : QString();
    }
    switch (tag) {
    case GUMBO_TAG_A:
        if (name == QLatin1String("href")) {
            const QString v = text().trimmed();
            return isAllowedLinkTarget(v) ? v : QString();
        }
        if (name == QLatin1String("title"))
            return text();
        return QString();
    case GUMBO_TAG_IMG:
        if (name == QLatin1String("src")) {
            const QString value = text();
            const QString src = value.trimmed();
            // The target matters for picture sources alone: no source at all, web pictures only,
            // or what isAllowedImageSource() admits.
            if (target == Target::MailWithoutPictures)
                return QString();
            if (target == Target::Mail)
                return isWebPicture(src) ? src : QString();
            return isAllowedImageSource(src) && !value.startsWith(QLatin1String("faceimages/")) ? src
                                                                                                : QString();
        }
        if (name == QLatin1String("width") || name == QLatin1String("height"))
            return keptIf([](const QString& v) { return allDigits(v, 5); });
        if (name == QLatin1String("alt") || name == QLatin1String("title"))
            return text();
        return QString();
    case GUMBO_TAG_FONT:
        if (name == QLatin1String("color"))
            return keptIf(isColourValue);
        // A single digit, so a relative size such as "+1" is refused.
        if (name == QLatin1String("size"))
            return keptIf([](const QString& v) { return allDigits(v, 1); });
        if (name == QLatin1String("face"))
            return keptIf(isFontFace);
        return QString();
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
        if (name == QLatin1String("colspan") || name == QLatin1String("rowspan"))
            return keptIf([](const QString& v) { return allDigits(v, 3); });
        // Cells may have a width in percent: "50%" passes here, while a picture's width must be
        // digits only.
        if (name == QLatin1String("width") || name == QLatin1String("valign"))
            return keptIf(isPlainCssValue);
        return QString();
    case GUMBO_TAG_TABLE:
        if (name == QLatin1String("border") || name == QLatin1String("cellpadding") ||
            name == QLatin1String("cellspacing"))
            return keptIf([](const QString& v) { return allDigits(v, 3); });
        if (name == QLatin1String("width"))
            return keptIf(isPlainCssValue);
        return QString();
    case GUMBO_TAG_OL:
        return name == QLatin1String("start") ? keptIf([](const QString& v) { return allDigits(v, 6); })
                                              : QString();
    default:
        return QString();
    }
}

} // namespace

QString KeptValues::value(GumboTag tag, const QString& name, const char* raw) {
    // Needs a zero-terminated, non-null value. The limit counts raw bytes, before plainText() has
    // converted anything.
    const size_t length = std::strlen(raw);
    if (length > size_t(kLongestKeptValue))
        return QString();
    // Short values never enter m_values, which thus grows only with distinct longer ones.
    if (length < kRememberedFrom)
        return keptAttribute(tag, name, raw, m_target);
    // The tag number ends at the first blank, and as the raw value holds no zero byte, the last
    // one in the key marks where it starts; different values cannot share a key. The target is not
    // part of it, so the answers hold only while m_target stays the same.
    QByteArray key = QByteArray::number(int(tag)) + ' ' + name.toUtf8();
    key.append('\0');
    key.append(raw, int(length));
    const auto it = m_values.constFind(key);
    if (it != m_values.cend())
        return *it;
    const QString kept = keptAttribute(tag, name, raw, m_target);
    // A refusal is stored as well, as an empty string, so a long value that was refused is not
    // judged again when it returns.
    m_values.insert(key, kept);
    return kept;
}

} // namespace HtmlCut
