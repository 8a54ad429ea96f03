// Random bodies through the message normalisation and the display conversion, as received
// messages go. Fails on a crash, on one input taking over 100 ms, or when the display HTML holds
// a tag, attribute, handler or address the client does not write itself.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "api/MsgRecords.h"
#include "app/ChatMessageHtml.h"
#include "app/ChatTextHelpers.h"
#include "app/SessionValues.h"
#include "im/chatview/MsgHtmlNormalize.h"
#include "im/chatview/MsgShotImgDownload.h"
#include "tests/chatview/HtmlOracle.h"

namespace {
// Pieces that make the interesting paths likely: tags, handlers, addresses, task numbers.
const char* const kPieces[] = {
    "<img src=\"", "\">", "<img src=\"faceimages/[001]\">", "<img src=\":/x.gif\">", "<img src=\"http://h/a.png\"",
    " onerror=\"", "<script>", "</script>", "<iframe src=\"", "<br>", "<BR/>", "javascript:", "http://", "www.",
    "https://h.cn/a/b?x=1&y=2", "T12345", "&lt;", "&#39;", "&", "\"", "'", "<", ">", "{\"fs\":12}*", "\r\n", "<a href=\"",
    "<body>", "</body>", "<p>", "</p>", "file:///etc/x.png", "（", "中", "/", ".", ":", "-", "#"};

QString bodyFrom(const uint8_t* data, size_t size)
{
    QString s;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b >= 0xC0 && (b & 0x3F) < sizeof kPieces / sizeof *kPieces)
            s += QString::fromUtf8(kPieces[b & 0x3F]);
        else if (b >= 0x80)
            s += QChar(0x4E00 + b);
        else
            s += QChar(b);
    }
    return s;
}

void check(bool ok, const char* what, const QString& detail)
{
    if (ok)
        return;
    std::fprintf(stderr, "%s: %s\n", what, QString(detail).replace(QChar(0), QLatin1String("\\0")).toUtf8().constData());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        setApiUserId(QStringLiteral("fuzz"));
        return true;
    }();
    (void)ready;
    const QString body = bodyFrom(data, size);
    QElapsedTimer timer;
    timer.start();

    msgHtmlFromPaste(body);
    msgHtmlFromEditor(body);
    MsgShotImgDownload::decorateLinks(body);

    QString html;
    MsgFontInfo font;
    bool dl = false;
    messageBodyToHtml(body, html, font, dl);
    QString why;
    bool ok = isSafeDisplayHtml(html, &why);
    check(ok, "unsafe display HTML", why + " in " + html);
    const QString sent = imagesAndLinksToDisplayHtml(body);
    ok = isSafeDisplayHtml(sent, &why);
    check(ok, "unsafe send HTML", why + " in " + sent);
    const QString pasted = imagesAndLinksToDisplayHtml(msgHtmlFromPaste(body));
    ok = isSafeDisplayHtml(pasted, &why);
    check(ok, "unsafe pasted HTML", why + " in " + pasted);

    // A busy machine can stall one run; an input that is really slow is slow again.
    if (timer.elapsed() > 100) {
        timer.restart();
        msgHtmlFromPaste(body);
        messageBodyToHtml(body, html, font, dl);
        imagesAndLinksToDisplayHtml(msgHtmlFromPaste(body));
        check(timer.elapsed() <= 100, "slow input", QString::number(timer.elapsed()) + " ms");
    }
    return 0;
}
