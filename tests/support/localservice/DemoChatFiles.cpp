/*
 * Makes a small set of PNG, WAV and DOCX files in memory and serves them over HTTP. files() builds
 * the table on first use; find() looks an id up in it, url() writes an entry's address and
 * handle() takes such an address apart again. Since the table is never changed afterwards, the
 * bytes sent match the sizes read through find().
 */
#include "tests/support/localservice/DemoChatFiles.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QUrl>

#include <cmath>

#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoAttachFiles.h"

namespace {
const char* const kPrefix = "/demo/chatfiles/";
const int kSampleRate = 8000;

QByteArray contentType(const QString& name) {
    if (name.endsWith(QLatin1String(".png")))
        return "image/png";
    if (name.endsWith(QLatin1String(".wav")))
        return "audio/wav";
    if (name.endsWith(QLatin1String(".docx")))
        return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    return "application/octet-stream";
}
} // namespace

DemoEndpoint DemoChatFiles::install() {
    return [](const HttpTestRequest& req, const DemoPerson&, HttpTestReply& out) { return handle(req, out); };
}

const QList<DemoChatFiles::File>& DemoChatFiles::files() {
    // Filled by the first caller and const from then on, so the pointers find() returns into it
    // stay valid between calls.
    static const QList<File> all = [] {
        const QString doc = QStringLiteral("登录页改版方案.docx");
        // The last number of a voice entry is its duration and must equal the seconds given to
        // voice().
        return QList<File>{
            {QStringLiteral("img-0001"), QStringLiteral("登录页效果图.png"), picture(320, 200, 0x3b7ddd, 0),
             0},
            {QStringLiteral("img-0002"), QStringLiteral("测试通过率.png"), picture(320, 200, 0x5cb85c, 6), 0},
            {QStringLiteral("voc-0001"), QStringLiteral("voice-0001.wav"), voice(4, 140), 4},
            {QStringLiteral("voc-0002"), QStringLiteral("voice-0002.wav"), voice(6, 230), 6},
            {QStringLiteral("voc-0003"), QStringLiteral("voice-0003.wav"), voice(3, 150), 3},
            {QStringLiteral("doc-0001"), doc, DemoAttachFiles::document(doc), 0},
        };
    }();
    return all;
}

const DemoChatFiles::File* DemoChatFiles::find(const QString& id) {
    for (const File& f : files())
        if (f.id == id)
            return &f;
    return nullptr;
}

QString DemoChatFiles::url(const QString& baseUrl, const File& file) {
    // kPrefix starts with the slash, so `baseUrl` must not end in one. Percent-encoding turns the
    // Chinese names into ASCII.
    return baseUrl + QLatin1String(kPrefix) + QString::fromLatin1(QUrl::toPercentEncoding(file.id)) +
           QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(file.name));
}

QByteArray DemoChatFiles::picture(int width, int height, unsigned tint, int bars) {
    const QColor accent(QRgb(tint | 0xFF000000u));
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(0xf4, 0xf6, 0xf9));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (bars <= 0) {
        // A sign-in page: a banner, a card with two fields and a button.
        p.setBrush(accent);
        p.drawRect(0, 0, width, height / 4);
        p.setBrush(Qt::white);
        const QRectF card(width * 0.2, height * 0.3, width * 0.6, height * 0.6);
        p.drawRoundedRect(card, 8, 8);
        p.setBrush(QColor(0xdd, 0xe2, 0xea));
        // The bottom offset cancels the card's height, so 40 is the lower edge counted from the
        // card's top. At 320 x 200 the card spans y 60 to 180 and this field 76 to 100.
        p.drawRoundedRect(card.adjusted(16, 16, -16, -card.height() + 40), 4, 4);
        p.drawRoundedRect(card.adjusted(16, 52, -16, -card.height() + 76), 4, 4);
        p.setBrush(accent);
        p.drawRoundedRect(card.adjusted(16, 92, -16, -card.height() + 118), 4, 4);
    } else {
        // A bar chart climbing towards the right.
        p.setBrush(QColor(0xcc, 0xd2, 0xdb));
        p.drawRect(20, height - 24, width - 40, 2);
        const double step = double(width - 40) / bars;
        for (int i = 0; i < bars; ++i) {
            // Bars rise from 45% to 95% of the room: 68.4 to 144.4 pixels for height 200 and 6
            // bars. A single bar divides by 1 instead of 0.
            const double h = (height - 48) * (0.45 + 0.5 * i / double(bars - 1 > 0 ? bars - 1 : 1));
            p.setBrush(i == bars - 1 ? accent : accent.lighter(150));
            p.drawRoundedRect(QRectF(20 + i * step + step * 0.2, height - 24 - h, step * 0.6, h), 3, 3);
        }
    }
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

QByteArray DemoChatFiles::voice(int seconds, int pitch) {
    const int samples = qMax(0, seconds) * kSampleRate;
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = quint32(samples) * 2;
    s.writeRawData("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 4 seconds give 64000 data bytes, 64036 here and
    // 64044 in all.
    s << quint32(36 + dataBytes);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(kSampleRate) << quint32(kSampleRate * 2)
      << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << dataBytes;
    // Syllables of a gliding voiced tone with two overtones, short pauses between them.
    const double pi = 3.14159265358979323846;
    const double syllable = 0.28;
    double phase = 0;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / kSampleRate;
        const int k = int(t / syllable);
        const double in = std::fmod(t, syllable) / syllable;
        // A half sine over the first 80% of the syllable starts and ends at zero, which avoids
        // clicks; the rest, 0.056 s, is silent.
        const double envelope = in < 0.8 ? std::sin(pi * in / 0.8) : 0.0;
        const double f = pitch * (1.0 + 0.12 * std::sin(2 * pi * 0.7 * t) + 0.08 * ((k * 7) % 5 - 2) / 2.0);
        // The phase is summed sample by sample, so a change of `f` bends the tone without a jump
        // in the wave.
        phase += 2 * pi * f / kSampleRate;
        const double v = std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase);
        // The three sines add up to 1.65 at most, so the peak stays below 14850 and fits 16 bits.
        s << qint16(std::lround(envelope * v * 9000.0));
    }
    return out;
}

bool DemoChatFiles::handle(const HttpTestRequest& req, HttpTestReply& out) {
    if (!req.path.startsWith(QLatin1String(kPrefix)))
        return false;
    const QStringList parts = req.path.mid(int(qstrlen(kPrefix))).split(QLatin1Char('/'));
    const File* f = parts.size() == 2 ? find(parts.at(0)) : nullptr;
    // The name is compared in its plain form, so `req.path` has to be percent-decoded by now. A
    // known id with another name is a 404 too.
    if (!f || parts.at(1) != f->name) {
        out.status = 404;
        out.body = "not found";
        return true;
    }
    out.status = 200;
    out.body = f->data;
    out.headers.append(qMakePair(QByteArray("Content-Type"), contentType(f->name)));
    return true;
}
