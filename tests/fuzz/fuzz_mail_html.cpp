// Random mail bodies through the mail allow-list, as every mail is shown or quoted. Fails on a
// crash, on one input taking over 100 ms, when the output still holds a script, a frame, a form,
// a sheet, an event handler, a CSS address, a link outside http, https and mailto or a picture
// that is not an http(s) address, or when cutting the output again changes it.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "FuzzHtmlCut.h"
#include "FuzzMarkupFragments.h"

namespace {
// The mail's own fragments: what a mail may try to load or send.
constexpr const char* kMailOnly[] = {"<meta http-equiv=\"refresh\" content=\"0;url=",
                                     "<base href=\"",
                                     "<form action=\"",
                                     "<link rel=stylesheet href=\"",
                                     "file:///etc/passwd",
                                     "qrc:/x.png",
                                     "http://127.0.0.1/p.png"};
constexpr auto kMailFragments = fuzzMarkupFragments(kMailOnly);

bool isHttpAddress(const QString& v) {
    return v.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           v.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// What must never be left: tags of script and frames, handlers, CSS addresses, and link or
// picture addresses outside the list (the output quotes every attribute with '"').
QString unsafePart(const QString& html) {
    const QString why = fuzzUnsafeTagOrHandler(html);
    if (!why.isEmpty())
        return why;
    static const QRegularExpression cssAddress(
        QStringLiteral("\\sstyle=\"[^\"]*(url|expression|image-set)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    if (cssAddress.match(html).hasMatch())
        return QStringLiteral("css address");
    return fuzzRefusedAddress(html, isHttpAddress);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString html = fuzzHtmlFrom(data, size, kMailFragments.at);
    // The list keeps a cut without tags as its text: escaped, it must be the cut exactly. Short
    // inputs only, so that the long hostile ones are not cut twice over.
    if (html.size() < 4096) {
        bool asText = false;
        const QString kept = cutToMailHtmlOrText(html, &asText);
        const QString cut = cutToMailHtml(html);
        if ((asText ? escapeHtml(kept) : kept) != cut || (asText && cut.contains(QLatin1Char('<'))))
            fuzzFail("text form differs from the cut", html);
    }
    return fuzzHtmlCut(html, cutToMailHtml, unsafePart);
}
