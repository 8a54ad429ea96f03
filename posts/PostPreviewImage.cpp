#include "posts/PostPreviewImage.h"

#include <QStringView>

namespace {
bool startsWithNoCase(const QString& text, int at, QLatin1String word) {
    if (at + word.size() > text.size())
        return false;
    return QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}
} // namespace

namespace PostPreviewImage {

QString firstImageSource(const QString& html) {
    // One pass: an <img tag whose first "src" before the tag's end is followed by ="...". A
    // later <img before the same end sees a part of the same attempts, so the search goes on
    // behind that end.
    int from = 0;
    for (int at; (at = html.indexOf(QLatin1String("<img"), from, Qt::CaseInsensitive)) >= 0;) {
        const int end = html.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            return QString();
        for (int p = at + 4; p < end; ++p) {
            if (!startsWithNoCase(html, p, QLatin1String("src")))
                continue;
            int q = p + 3;
            while (q < html.size() && html.at(q).isSpace())
                ++q;
            if (q >= html.size() || html.at(q) != QLatin1Char('='))
                continue;
            ++q;
            while (q < html.size() && html.at(q).isSpace())
                ++q;
            if (q >= html.size() || html.at(q) != QLatin1Char('"'))
                continue;
            const int close = html.indexOf(QLatin1Char('"'), q + 1);
            if (close < 0 || html.indexOf(QLatin1Char('>'), close + 1) < 0)
                return QString(); // no later tag can end either
            return html.mid(q + 1, close - q - 1);
        }
        from = end + 1;
    }
    return QString();
}

} // namespace PostPreviewImage
