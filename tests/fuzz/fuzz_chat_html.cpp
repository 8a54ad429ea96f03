// Random bodies through the message normalisation and the display conversion, as received
// messages go. Fails on a crash, on one input taking over 100 ms of CPU time, or when the display HTML holds
// a tag, attribute, handler or address the client does not write itself. An input whose first
// byte is 0xFF is repeated to 25 000 characters and goes the way a received body goes (display
// HTML, summary, the pictures to fetch, its first page and each part shown after it) and through
// the editor's passes: a pass that is not linear shows in how its time grows. (The unit tests time
// longer bodies.) Short inputs also check the picture-tag scanner against the pattern.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/ChatBodyRest.h"
#include "app/ChatMessageHtml.h"
#include "app/ChatTextHelpers.h"
#include "app/ImageTagScanner.h"
#include "app/MsgRecords.h"
#include "app/SessionValues.h"
#include "im/chatview/MsgHtmlNormalize.h"
#include "im/chatview/MsgShotImgDownload.h"
#include "tests/chatview/HtmlOracle.h"
#include "tests/fuzz/FuzzChildRun.h"
#include "tests/fuzz/FuzzCpuTimer.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/FakePictureDownloads.h"

namespace {
// Long enough that its rest is shown in parts.
constexpr int kLongInputChars = 25000;

// Pieces that make the interesting paths likely: tags, handlers, addresses, task numbers.
const char* const kPieces[] = {"<img src=\"",
                               "\">",
                               "<img src=\"faceimages/[001]\">",
                               "<img src=\":/x.gif\">",
                               "<img src=\"http://h/a.png\"",
                               " onerror=\"",
                               "<script>",
                               "</script>",
                               "<iframe src=\"",
                               "<br>",
                               "<BR/>",
                               "javascript:",
                               "http://",
                               "www.",
                               "https://h.cn/a/b?x=1&y=2",
                               "T12345",
                               "&lt;",
                               "&#39;",
                               "&",
                               "\"",
                               "'",
                               "<",
                               ">",
                               "{\"fs\":12}*",
                               "\r\n",
                               "<a href=\"",
                               "<body>",
                               "</body>",
                               "<p>",
                               "</p>",
                               "file:///etc/x.png",
                               "（",
                               "中",
                               "/",
                               ".",
                               ":",
                               "-",
                               "#"};

QString bodyFrom(const uint8_t* data, size_t size) {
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

void check(bool ok, const char* what, const QString& detail) {
    if (ok)
        return;
    std::fprintf(stderr, "%s: %s\n", what,
                 QString(detail).replace(QChar(0), QLatin1String("\\0")).toUtf8().constData());
    std::abort();
}

// The linear scanner against the backtracking pattern it stands for, on inputs short enough for
// the pattern: the same tags at the same places with the same sources.
void sameTagsAsThePattern(const QString& text) {
    // The lazy pattern of a backtracking engine with defined semantics: the first src="…" of a
    // tag decides, as in the scanner (the old minimal mode of QRegExp could take a later one).
    const QRegularExpression re(imageTagPattern(), QRegularExpression::CaseInsensitiveOption |
                                                       QRegularExpression::InvertedGreedinessOption);
    ImageTagScanner tags(text);
    int pos = 0;
    for (;;) {
        const QRegularExpressionMatch m = re.match(text, pos);
        const int at = m.hasMatch() ? m.capturedStart() : -1;
        const bool found = tags.next(pos);
        check(found == (at >= 0), "picture tags differ", text);
        if (!found)
            return;
        check(tags.position() == at && tags.length() == m.capturedLength() && tags.source() == m.captured(1),
              "picture tag differs", text);
        pos = at + m.capturedLength();
    }
}

// What the main thread does with a received text body.
void receivedBody(const QString& body) {
    QString html;
    MsgFontInfo font;
    bool dl = false;
    messageBodyToHtml(body, html, font, dl);
    QString why;
    check(isSafeDisplayHtml(html, &why), "unsafe display HTML", why);
    htmlToPlainSummary(html);
    FakePictureDownloads pictures; // never asked: the scan starts no download
    MsgShotImgDownload scan(pictures.queue, html, QStringLiteral("k"), nullptr, nullptr, 1);
    // As the transcript shows it: the first page, then its rest a part at a time.
    FakeDirectoryLookup names;
    ActRecordInfo rec;
    rec.id = QStringLiteral("k");
    rec.isSendSucc = true;
    rec.body = body;
    MsgInformation msg;
    recordToMsgInformation(names, rec, USER_CHAT_WIDGET, msg);
    check(isSafeDisplayHtml(msg.displayHtml, &why), "unsafe first page", why);
    for (int at = 0; msg.bodyRest && at < msg.bodyRest->size();) {
        const int from = at;
        const QString part = cutPageToDisplayHtml(msg.bodyRest->take(at, 4000, 2048), dl);
        check(at > from, "a part of the rest did not move on", QString::number(from));
        check(isSafeDisplayHtml(part, &why), "unsafe part of the rest", why);
    }
}
// A long body through the received path and the editor's passes (a pasted body is anyone's too).
void longBodyPasses(const QString& body) {
    receivedBody(body);
    msgHtmlFromPaste(body);
    msgHtmlFromEditor(body);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        setApiUserId(QStringLiteral("fuzz"));
        return true;
    }();
    (void)ready;
    // Long inputs cost far more than short ones under the sanitizers; a budget keeps a bounded run
    // bounded in time, the rest of it going to the short inputs. Counted in inputs, some 20 s of
    // them, not in time: a run of one seed takes the same course however loaded the machine.
    static int longInputsLeft = 300;
    if (size > 1 && data[0] == 0xFF && longInputsLeft > 0) {
        --longInputsLeft;
        const QString piece = bodyFrom(data + 1, size - 1);
        const QString body = piece.repeated(qMax(1, kLongInputChars / qMax(1, piece.size())));
        FuzzCpuTimer timer;
        longBodyPasses(body);
        // Time alone cannot tell a slow linear pass under the sanitizers or a loaded machine from a
        // pass that is not linear: the growth can. A quarter of the body costs a quarter of the time
        // when every pass is linear, a sixteenth when one is quadratic.
        {
            // A stall of a loaded machine can fall into one measurement, and a load that rises
            // while the whole runs makes it look slow against the quarter before it: the quarter
            // is timed on both sides of the whole, and the slower of the two counts. A pass that
            // is not linear fails every attempt.
            const QString why = fuzzSlowAgain(timer.elapsed(), 100, [&] {
                const QString quarter = body.left(body.size() / 4);
                const auto quarterTime = [&] {
                    FuzzCpuTimer t;
                    longBodyPasses(quarter);
                    return t.elapsed();
                };
                QString slow;
                for (int attempt = 0; attempt < 3; ++attempt) {
                    const qint64 before = quarterTime();
                    FuzzCpuTimer again;
                    longBodyPasses(body);
                    const qint64 wholeMs = again.elapsed();
                    const qint64 quarterMs = qMax<qint64>(qMax(before, quarterTime()), 20);
                    if (wholeMs <= 10 * quarterMs)
                        return QString();
                    slow = QString::number(wholeMs) + " ms for " + QString::number(body.size()) +
                           " characters, " + QString::number(quarterMs) + " ms for a quarter of them";
                }
                return slow;
            });
            check(why.isEmpty(), "slow long input", why);
        }
        return 0;
    }
    const QString body = bodyFrom(data, size);
    if (body.size() <= 4096)
        sameTagsAsThePattern(body);
    FuzzCpuTimer timer;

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

    // A first run can pay for caches filled once; an input that is really slow is slow every time.
    const qint64 budget = fuzzSlowBudgetMs(body.size());
    {
        const QString why = fuzzSlowAgain(timer.elapsed(), budget, [&] {
            qint64 took = budget + 1;
            for (int attempt = 0; attempt < 3 && took > budget; ++attempt) {
                FuzzCpuTimer again;
                msgHtmlFromPaste(body);
                messageBodyToHtml(body, html, font, dl);
                imagesAndLinksToDisplayHtml(msgHtmlFromPaste(body));
                took = again.elapsed();
            }
            return took > budget ? QString::number(took) + " ms" : QString();
        });
        check(why.isEmpty(), "slow input", why);
    }
    return 0;
}
