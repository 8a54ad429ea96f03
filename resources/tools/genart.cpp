// Draws the client's own simple artwork (flat shapes, letters, colours) for every
// entry of artwork.list. Run once by hand; the output is committed, so the normal
// build never needs this tool:
//   g++ -std=c++17 -fPIC genart.cpp -o genart $(pkg-config --cflags --libs Qt5Gui)
//   QT_QPA_PLATFORM=offscreen ./genart artwork.list ..
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextStream>
#include <QtMath>
#include <cstdio>
#include <vector>

namespace {

// The state a picture's name implies. It only shifts colours; drawStill picks the shape separately
// from the name, folder and size.
enum class Variant { Normal, Hover, Pressed };

// Classifies by case-sensitive name endings, hover before pressed. Names of one or two characters
// are always Normal, so a picture called just "H" is not mistaken for the hover form of something
// else.
Variant variantOf(const QString &base)
{
    static const QRegularExpression hover(QStringLiteral("(hover|Hover|H|F|Focus|focus|S|_hl|_press|_selected)$"));
    // "_unselected" and "_noselected" end up here because the hover pattern needs an underscore
    // directly before "selected".
    static const QRegularExpression pressed(QStringLiteral("(C|U|Disabled|_noselected|_unselected)$"));
    if (base.contains(hover) && base.size() > 2)
        return Variant::Hover;
    if (base.contains(pressed) && base.size() > 2)
        return Variant::Pressed;
    return Variant::Normal;
}

// A stable colour per picture family, so a button and its hover image match.
QColor familyColour(const QString &base)
{
    QString family = base;
    // The pattern is anchored to the end, so one suffix goes: "send", "sendH" and "send12" all
    // become "send", while "send2H" becomes "send2". The hue depends on what is left, so changing
    // this list recolours pictures.
    family.remove(QRegularExpression(QStringLiteral("(hover|Hover|H|F|Focus|focus|S|C|U|_hl|Disabled|\\d+)$")));
    const QByteArray h = QCryptographicHash::hash(family.toUtf8(), QCryptographicHash::Md5);
    // Scales the first hash byte from 0..255 to a hue of 0..358, within the range fromHsv accepts;
    // 128 gives 180. The cast matters because a signed char would make bytes above 127 negative.
    const int hue = (static_cast<unsigned char>(h[0]) * 360) / 256;
    return QColor::fromHsv(hue, 150, 200);
}

QColor adjusted(QColor c, Variant v)
{
    if (v == Variant::Hover)
        return c.lighter(125);
    if (v == Variant::Pressed)
        return c.darker(130);
    return c;
}

// Maps a status word in the name to its dot colour. "offline" does not contain "online", so it
// falls through to the final grey.
QColor presenceColour(const QString &base)
{
    const QString b = base.toLower();
    if (b.contains(QLatin1String("online")))
        return QColor(0x3c, 0xb8, 0x79);
    if (b.contains(QLatin1String("busy")))
        return QColor(0xe0, 0x4b, 0x3a);
    if (b.contains(QLatin1String("leave")))
        return QColor(0xf5, 0xa6, 0x23);
    return QColor(0x9a, 0x9a, 0x9a);
}

// Skips leading punctuation, so "_close" gives "C". A name with no letter or digit still yields
// something to draw.
QChar letterOf(const QString &base)
{
    for (const QChar c : base) {
        if (c.isLetterOrNumber())
            return c.toUpper();
    }
    return QLatin1Char('Q');
}

void drawLetter(QPainter &p, const QRect &r, const QString &text, const QColor &colour)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // Text is 60 percent of the shorter side, so a 100x40 picture gets 24 pixels. The minimum of 6
    // keeps the size above zero on tiny pictures, as Qt rejects a pixel size of zero.
    f.setPixelSize(qMax(6, qMin(r.width(), r.height()) * 6 / 10));
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// Chooses one drawing from a chain of tests where the first match wins, so their order is part of
// the behaviour. Status words beat everything, and any other picture with a side of 100 or more
// becomes a panel even if its name says "arrow" or "close".
QImage drawStill(const QString &rel, const QSize &size)
{
    const QString base = QFileInfo(rel).completeBaseName();
    // The first path component; only the default head branch looks at it.
    const QString folder = rel.section(QLatin1Char('/'), 0, 0);
    QImage img(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is drawn over
    // it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r(0, 0, size.width(), size.height());
    const Variant v = variantOf(base);
    const QColor c = adjusted(familyColour(base), v);
    const QString lower = base.toLower();

    if (lower.contains(QLatin1String("online")) || lower.contains(QLatin1String("busy"))
        || lower.contains(QLatin1String("leave")) || lower.contains(QLatin1String("offline"))) {
        p.setPen(QPen(Qt::white, qMax(1, size.width() / 8)));
        p.setBrush(presenceColour(base));
        p.drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    } else if (folder == QLatin1String("defaultHeadImg") && size.width() >= 40) {
        p.fillRect(r, c);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        const int w = size.width();
        // Head and shoulders, measured from the width alone. At width 100 the head is a 40 pixel
        // circle at (30, 16), and the body is a 66x60 ellipse starting at y 60, so in a square
        // picture its lower part is cut off by the bottom edge.
        p.drawEllipse(QRect(w * 3 / 10, w / 6, w * 4 / 10, w * 4 / 10));
        p.drawEllipse(QRect(w / 6, w * 6 / 10, w * 4 / 6, w * 6 / 10));
    } else if (size.width() >= 100 || size.height() >= 100) {
        // Pictures and backgrounds: a soft gradient panel with a frame.
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, c.lighter(150));
        g.setColorAt(1, c);
        p.fillRect(r, g);
        p.setPen(QPen(c.darker(120), 2));
        p.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path, so insetting by 1 makes the frame cover
        // exactly the outer two pixels without being clipped.
        p.drawRect(r.adjusted(1, 1, -1, -1));
        drawLetter(p, r.adjusted(0, 0, 0, 0), QString(letterOf(base)), QColor(255, 255, 255, 200));
    } else if (lower.contains(QLatin1String("arrow")) || lower == QLatin1String("down")
               || lower.startsWith(QLatin1String("scroll")) || lower.startsWith(QLatin1String("tabbar"))
               || lower.startsWith(QLatin1String("menuup")) || lower.startsWith(QLatin1String("menudown"))) {
        // Direction words are tried in the order up, left, right. A name with none of them, such
        // as a plain "scroll", gets the downward triangle.
        const bool up = lower.contains(QLatin1String("up"));
        const bool left = lower.contains(QLatin1String("left"));
        const bool right = lower.contains(QLatin1String("right")) || lower.contains(QLatin1String("ight"));
        QPolygonF tri;
        const qreal w = size.width(), h = size.height();
        if (up)
            tri << QPointF(w / 2, h * 0.2) << QPointF(w * 0.85, h * 0.75) << QPointF(w * 0.15, h * 0.75);
        else if (left)
            tri << QPointF(w * 0.2, h / 2) << QPointF(w * 0.75, h * 0.15) << QPointF(w * 0.75, h * 0.85);
        else if (right)
            tri << QPointF(w * 0.8, h / 2) << QPointF(w * 0.25, h * 0.15) << QPointF(w * 0.25, h * 0.85);
        else
            tri << QPointF(w / 2, h * 0.8) << QPointF(w * 0.85, h * 0.25) << QPointF(w * 0.15, h * 0.25);
        p.setPen(Qt::NoPen);
        p.setBrush(v == Variant::Normal ? QColor(0x9a, 0x9a, 0x9a) : QColor(0x5a, 0x5a, 0x5a));
        p.drawPolygon(tri);
    } else if (lower.contains(QLatin1String("close")) || lower.contains(QLatin1String("del"))) {
        p.setPen(Qt::NoPen);
        // In the normal state the tile is fully transparent and only a grey cross shows; the other
        // two states get a red tile with a white cross.
        p.setBrush(v == Variant::Normal ? QColor(0, 0, 0, 0) : QColor(0xe0, 0x4b, 0x3a));
        p.drawRoundedRect(QRectF(r), 2, 2);
        p.setPen(QPen(v == Variant::Normal ? QColor(0x73, 0x73, 0x73) : Qt::white, qMax(1.0, size.width() / 10.0)));
        // The cross is inset by 30 percent of the width on both axes: on a 10x10 picture it runs
        // from 3 to 7.
        const qreal m = size.width() * 0.3;
        p.drawLine(QPointF(m, m), QPointF(size.width() - m, size.height() - m));
        p.drawLine(QPointF(size.width() - m, m), QPointF(m, size.height() - m));
    } else if (lower.contains(QLatin1String("check")) || lower.contains(QLatin1String("select"))
               || lower.contains(QLatin1String("indicator"))) {
        const bool on = v != Variant::Normal || lower.endsWith(QLatin1Char('4')) || lower.startsWith(QLatin1String("checked"))
                        || lower.endsWith(QLatin1String("_selected"));
        // "single" in the name selects a round indicator instead of a square box.
        const bool round = lower.contains(QLatin1String("single"));
        p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1));
        p.setBrush(on ? QColor(0x39, 0x96, 0xdc) : Qt::white);
        // Insetting by 1.5 puts the one pixel outline on whole pixels, which keeps straight edges
        // sharp under antialiasing.
        const QRectF box = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
        if (round)
            p.drawEllipse(box);
        else
            p.drawRoundedRect(box, 2, 2);
        if (on) {
            p.setPen(QPen(Qt::white, qMax(1.0, size.width() / 8.0)));
            const qreal w = size.width(), h = size.height();
            p.drawPolyline(QPolygonF() << QPointF(w * 0.25, h * 0.5) << QPointF(w * 0.45, h * 0.7) << QPointF(w * 0.78, h * 0.3));
        }
    } else if (size.width() <= 2 || size.height() <= 2) {
        // Separator lines: a side of one or two pixels has no room for a tile and a letter.
        p.fillRect(r, QColor(0xd2, 0xd2, 0xd2));
    } else {
        // Icons: a rounded tile carrying the first letter of the picture's name.
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), size.width() / 5.0, size.height() / 5.0);
        drawLetter(p, r, QString(letterOf(base)), Qt::white);
    }
    // Painting has to finish before the image is handed to the caller.
    p.end();
    return img;
}

// --- GIF writing (Qt reads GIF but cannot write it) ---

// 6x6x6 colour cube; index 216 is transparent.
const int kTransparent = 216;

// Turns a frame into one palette index per pixel, row by row with no padding, which is the input
// lzw expects. GIF has no partial transparency, so alpha below 128 becomes the transparent index
// and everything else becomes opaque.
QByteArray indexPixels(const QImage &src)
{
    // Guarantees 32-bit pixels with unpremultiplied colour, which the QRgb cast below relies on.
    const QImage img = src.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    out.reserve(img.width() * img.height());
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = line[x];
            if (qAlpha(px) < 128) {
                out.append(char(kTransparent));
                continue;
            }
            // Rounds each channel to the nearest of six levels, 0..5. For example (255, 128, 0)
            // becomes 5, 3, 0 and index 5*36 + 3*6 + 0 = 198. The largest result is 215, so a
            // colour can never collide with kTransparent.
            const int r = (qRed(px) * 5 + 127) / 255, g = (qGreen(px) * 5 + 127) / 255, b = (qBlue(px) * 5 + 127) / 255;
            out.append(char(r * 36 + g * 6 + b));
        }
    }
    return out;
}

// Packs variable-width codes into bytes, lowest bit first, as GIF requires. After each put fewer
// than 8 bits remain pending, so adding a 12-bit code needs at most 19 of the accumulator's 32
// bits.
class BitWriter
{
public:
    // The code must fit in the given width, since higher bits are not masked off and would corrupt
    // the next code. Writing 256 in 9 bits emits byte 0x00 and keeps a single 1 bit pending.
    void put(int code, int bits)
    {
        m_acc |= uint32_t(code) << m_nbits;
        m_nbits += bits;
        while (m_nbits >= 8) {
            m_bytes.append(char(m_acc & 0xff));
            m_acc >>= 8;
            m_nbits -= 8;
        }
    }
    // Flushes the last partial byte, padded with zero bits. Call it once, after the last put: the
    // pending count is not reset, so a second call could append that byte again.
    QByteArray finish()
    {
        if (m_nbits > 0)
            m_bytes.append(char(m_acc & 0xff));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    uint32_t m_acc = 0;
    int m_nbits = 0;
};

// Plain LZW as the GIF format defines it, 8-bit minimum code size.
QByteArray lzw(const QByteArray &pixels)
{
    // Codes 0..255 stand for single pixels, 256 clears the table and 257 ends the data, so the
    // first free code for a longer string is 258.
    const int minCode = 8, clear = 1 << minCode, eoi = clear + 1;
    BitWriter w;
    // Direct lookup from a known string's code and the next pixel to the code of the longer
    // string, with -1 for none. It costs about a million ints per call but needs no hashing.
    std::vector<int> table(4096 * 256, -1);
    int next = eoi + 1, bits = minCode + 1;
    w.put(clear, bits);
    int prefix = -1;
    for (const char ch : pixels) {
        // Through a signed char the transparent index 216 would turn negative and give a bad table
        // slot.
        const int k = static_cast<unsigned char>(ch);
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        const int slot = prefix * 256 + k;
        // The longer string is already known, so nothing is written yet. Three pixels of 216
        // therefore give the codes 256, 216, 258, 257.
        if (table[slot] >= 0) {
            prefix = table[slot];
            continue;
        }
        w.put(prefix, bits);
        if (next < 4096) {
            table[slot] = next++;
            // The decoder's table runs one entry behind this one, so the width grows only after
            // code 512 has been assigned, not 511. Growing one step earlier or later would make
            // every following code unreadable.
            if (next > (1 << bits) && bits < 12)
                ++bits;
        } else {
            // The table is full. The clear code has to go out at the old width, because the
            // decoder returns to 9 bits only after reading it.
            w.put(clear, bits);
            std::fill(table.begin(), table.end(), -1);
            next = eoi + 1;
            bits = minCode + 1;
        }
        // The pixel that broke the match starts the next string and has not been written yet.
        prefix = k;
    }
    // Writes the string still being matched when the pixels run out; empty input leaves prefix at
    // -1 and skips this.
    if (prefix >= 0)
        w.put(prefix, bits);
    w.put(eoi, bits);
    return w.finish();
}

// GIF stores 16-bit numbers low byte first: 300 becomes 0x2c, 0x01.
void putWord(QByteArray &a, int v)
{
    a.append(char(v & 0xff));
    a.append(char((v >> 8) & 0xff));
}

// Writes header, palette, optional loop block, then one control block and one image per frame.
// There must be at least one frame, and all must share the first one's size, because that size is
// written for each of them. The delay is in hundredths of a second.
QByteArray encodeGif(const std::vector<QImage> &frames, int delayCs)
{
    const int w = frames.front().width(), h = frames.front().height();
    QByteArray gif("GIF89a");
    putWord(gif, w);
    putWord(gif, h);
    gif.append(char(0xf7)); // global table, 8 bits, 256 entries
    gif.append(char(kTransparent));
    gif.append(char(0));
    for (int i = 0; i < 256; ++i) {
        if (i < 216) {
            // Reverses the index formula of indexPixels: 198 gives 255, 153, 0. The two must
            // change together. Entries from 216 up are white filler, needed because the header
            // promises 256 entries.
            gif.append(char((i / 36) * 51));
            gif.append(char(((i / 6) % 6) * 51));
            gif.append(char((i % 6) * 51));
        } else {
            gif.append(char(0xff)).append(char(0xff)).append(char(0xff));
        }
    }
    if (frames.size() > 1) {
        // The explicit length counts 3 introducer bytes, 11 for the name and 2 that open the loop
        // data; the word and the zero below complete the block.
        gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
        putWord(gif, 0); // loop for ever
        gif.append(char(0));
    }
    for (const QImage &f : frames) {
        gif.append("\x21\xf9\x04", 3);
        // Without the restore, transparent pixels would let the previous frame show through, and
        // the spinner's dots and the blinking eyes would pile up.
        gif.append(char(0x09)); // restore to background, transparency on
        putWord(gif, delayCs);
        gif.append(char(kTransparent));
        gif.append(char(0));
        gif.append(char(0x2c));
        putWord(gif, 0);
        putWord(gif, 0);
        putWord(gif, w);
        putWord(gif, h);
        // No flags: the frame uses the global palette and is not interlaced.
        gif.append(char(0));
        // The minimum code size, which must equal minCode in lzw.
        gif.append(char(8));
        const QByteArray data = lzw(indexPixels(f));
        // Image data travels in blocks of at most 255 bytes, each led by its length: 600 bytes
        // become 255, 255 and 90. The zero length after the loop ends the image.
        for (int pos = 0; pos < data.size(); pos += 255) {
            const int n = qMin(255, data.size() - pos);
            gif.append(char(n));
            gif.append(data.mid(pos, n));
        }
        gif.append(char(0));
    }
    gif.append(char(0x3b));
    return gif;
}

std::vector<QImage> drawEmoticon(int index, const QSize &size)
{
    std::vector<QImage> frames;
    // Keeps the hue between 30 and 89, orange to yellow-green; index 5 gives 185 % 60 + 30 = 35.
    const QColor face = QColor::fromHsv((index * 37) % 60 + 30, 200, 255);
    for (int f = 0; f < 2; ++f) {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = size.width();
        p.setPen(QPen(face.darker(140), 1));
        p.setBrush(face);
        p.drawEllipse(QRectF(1, 1, w - 2, w - 2));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0x30, 0x20));
        const qreal eyeH = f == 0 ? w / 7 : w / 14; // blink on the second frame
        p.drawEllipse(QRectF(w * 0.3, w * 0.32, w / 9, eyeH));
        p.drawEllipse(QRectF(w * 0.6, w * 0.32, w / 9, eyeH));
        p.setPen(QPen(QColor(0x40, 0x30, 0x20), 1.5));
        p.setBrush(Qt::NoBrush);
        // Each number gets its own mouth, so neighbouring emoticons differ.
        const int mouth = index % 4;
        // Box for the curved mouths. Qt measures arcs in sixteenths of a degree, counterclockwise
        // from the right, so 200 to 340 degrees is the lower curve, a smile, and 20 to 160 the
        // upper one, a frown.
        const QRectF m(w * 0.28, w * 0.45, w * 0.44, w * 0.3);
        if (mouth == 0)
            p.drawArc(m, 200 * 16, 140 * 16);
        else if (mouth == 1)
            p.drawLine(QPointF(w * 0.33, w * 0.7), QPointF(w * 0.67, w * 0.7));
        else if (mouth == 2)
            p.drawEllipse(QRectF(w * 0.42, w * 0.6, w * 0.16, w * 0.16));
        else
            p.drawArc(m.translated(0, w * 0.2), 20 * 16, 140 * 16);
        p.end();
        frames.push_back(img);
    }
    return frames;
}

// Draws count dots on a circle in count frames, so the animation closes seamlessly after one full
// turn.
std::vector<QImage> drawSpinner(const QSize &size, int count, const QColor &colour)
{
    std::vector<QImage> frames;
    for (int f = 0; f < count; ++f) {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = size.width(), h = size.height();
        const qreal rad = qMin(w, h) * 0.36, dot = qMax(2.0, qMin(w, h) / 9.0);
        for (int i = 0; i < count; ++i) {
            const qreal a = 2 * M_PI * i / count;
            QColor c = colour;
            // Opacity rises with the dot's distance from the frame number; adding count keeps the
            // remainder from going negative. With 8 dots, frame 0 runs from 31 at dot 0 to 255 at
            // dot 7, and frame 1 has its strongest dot at 0, so the pattern turns clockwise. When
            // encoded as GIF, dots below 128 disappear.
            c.setAlpha(((i - f + count) % count + 1) * 255 / count);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(w / 2 + rad * qCos(a), h / 2 + rad * qSin(a)), dot, dot);
        }
        p.end();
        frames.push_back(img);
    }
    return frames;
}

// Frame f shows f concentric arcs opening to the right, from -45 to 45 degrees. The largest radius
// is 3/7 of the width, so it stays inside a square picture.
std::vector<QImage> drawSoundWaves(const QSize &size)
{
    std::vector<QImage> frames;
    for (int f = 1; f <= 3; ++f) {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = size.width();
        p.setPen(QPen(QColor(0x39, 0x96, 0xdc), 2));
        for (int i = 1; i <= f; ++i)
            p.drawArc(QRectF(w / 2 - i * w / 7, w / 2 - i * w / 7, 2 * i * w / 7, 2 * i * w / 7), -45 * 16, 90 * 16);
        p.end();
        frames.push_back(img);
    }
    return frames;
}

// Picks the animation by base name: three digits in square brackets give an emoticon, so "[012]"
// is number 12. Any unrecognised name becomes a spinner that turns once in 0.8 seconds, 8 frames
// of 10 hundredths.
QByteArray gifFor(const QString &rel, const QSize &size)
{
    const QString base = QFileInfo(rel).completeBaseName();
    static const QRegularExpression face(QStringLiteral("^\\[(\\d{3})\\]$"));
    const auto m = face.match(base);
    if (m.hasMatch())
        return encodeGif(drawEmoticon(m.captured(1).toInt(), size), 40);
    if (base == QLatin1String("soundPlaying"))
        return encodeGif(drawSoundWaves(size), 30);
    return encodeGif(drawSpinner(size, 8, QColor(0x39, 0x96, 0xdc)), 10);
}

// Builds the icon as text in a 24x24 view box from the base name alone; a size in the list has no
// effect on it.
QByteArray svgFor(const QString &rel)
{
    const QString base = QFileInfo(rel).completeBaseName();
    QString body;
    static const QRegularExpression running(QStringLiteral("^running_progress_(\\d+)$"));
    const auto m = running.match(base);
    if (m.hasMatch()) {
        // A ring filled clockwise to the progress value.
        const int pct = m.captured(1).toInt();
        const double a = 2 * M_PI * pct / 100.0;
        // The end of the arc, measured clockwise from the top; y is subtracted because SVG's y
        // axis points down. At 25 the wedge ends at (21, 12). Above 50 the large-arc flag must be
        // 1, or the shorter way round would be drawn. At 0 only the white disc remains.
        const double x = 12 + 9 * qSin(a), y = 12 - 9 * qCos(a);
        body = QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"10\" fill=\"#ffffff\" stroke=\"#3996dc\" stroke-width=\"2\"/>");
        if (pct > 0)
            body += QStringLiteral("<path d=\"M12 12 L12 3 A9 9 0 %1 1 %2 %3 Z\" fill=\"#3996dc\"/>")
                        .arg(pct > 50 ? 1 : 0)
                        .arg(x, 0, 'f', 2)
                        .arg(y, 0, 'f', 2);
    } else if (base == QLatin1String("finish") || base == QLatin1String("finish_delay")) {
        const QString c = base == QLatin1String("finish") ? QStringLiteral("#3cb879") : QStringLiteral("#f5a623");
        body = QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"10\" fill=\"%1\"/>"
                              "<polyline points=\"7,12 11,16 17,8\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.5\"/>")
                   .arg(c);
    } else if (base == QLatin1String("cancel")) {
        body = QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"10\" fill=\"#9a9a9a\"/>"
                              "<path d=\"M8 8 L16 16 M16 8 L8 16\" stroke=\"#ffffff\" stroke-width=\"2.5\"/>");
    } else if (base == QLatin1String("postpone")) {
        body = QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"10\" fill=\"#e04b3a\"/>"
                              "<path d=\"M12 6 L12 12 L16 14\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.5\"/>");
    } else if (base.startsWith(QLatin1String("waitting"))) {
        const QString c = base == QLatin1String("waitting") ? QStringLiteral("#b7b7b7") : QStringLiteral("#6d799f");
        body = QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"10\" fill=\"%1\"/>"
                              "<circle cx=\"7\" cy=\"12\" r=\"1.8\" fill=\"#ffffff\"/>"
                              "<circle cx=\"12\" cy=\"12\" r=\"1.8\" fill=\"#ffffff\"/>"
                              "<circle cx=\"17\" cy=\"12\" r=\"1.8\" fill=\"#ffffff\"/>")
                   .arg(c);
    } else if (base == QLatin1String("expand") || base == QLatin1String("contract")) {
        body = QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"9\" fill=\"#ffffff\" stroke=\"#3cb879\" stroke-width=\"2\"/>"
                              "<path d=\"M7 12 L17 12\" stroke=\"#3cb879\" stroke-width=\"2\"/>");
        // The shared bar is a minus; a second, vertical bar makes it a plus.
        if (base == QLatin1String("expand"))
            body += QStringLiteral("<path d=\"M12 7 L12 17\" stroke=\"#3cb879\" stroke-width=\"2\"/>");
    } else if (base == QLatin1String("head")) {
        body = QStringLiteral("<polygon points=\"2,12 22,3 22,21\" fill=\"#3cb879\"/>");
    } else if (base == QLatin1String("tail")) {
        body = QStringLiteral("<polygon points=\"2,3 22,12 2,21 8,12\" fill=\"#3cb879\"/>");
    } else {
        body = QStringLiteral("<rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" rx=\"4\" fill=\"#3996dc\"/>");
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">\n"
                          "%1\n</svg>\n")
        .arg(body)
        .toUtf8();
}

// Short mono 8 kHz 8-bit tones: a chime for messages, a buzz for shakes.
QByteArray wavFor(const QString &rel)
{
    const QString base = QFileInfo(rel).completeBaseName();
    const int rate = 8000;
    QByteArray pcm;
    auto tone = [&](double freq, double seconds) {
        const int n = int(rate * seconds);
        for (int i = 0; i < n; ++i) {
            // Fades each tone in and out over 10 ms, 80 samples, so it does not start or stop with
            // a click. Sample 40 is at half volume.
            const double env = qMin(1.0, qMin(i, n - i) / (rate * 0.01));
            // 8-bit WAV samples are unsigned with silence at 128; an amplitude of 90 keeps them
            // within 38..218, so they cannot wrap.
            pcm.append(char(128 + int(90 * env * qSin(2 * M_PI * freq * i / rate))));
        }
    };
    if (base == QLatin1String("msg")) {
        tone(880, 0.12);
        tone(1320, 0.16);
    } else if (base == QLatin1String("shake")) {
        for (int i = 0; i < 4; ++i)
            tone(i % 2 ? 180 : 240, 0.07);
    } else {
        tone(660, 0.25);
    }
    QByteArray wav("RIFF");
    auto le32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xff));
    };
    auto le16 = [&](quint16 v) {
        wav.append(char(v & 0xff));
        wav.append(char(v >> 8));
    };
    // The size of everything after this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the data header, plus the samples. The 2000-sample default tone gives 2036.
    le32(36 + pcm.size());
    wav.append("WAVEfmt ");
    // Format chunk: 16 bytes long, PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame, bits per sample. The two rates are equal only because a frame is a single
    // byte; stereo or 16-bit sound would change both the second rate and the frame size.
    le32(16);
    le16(1);
    le16(1);
    le32(rate);
    le32(rate);
    le16(1);
    le16(8);
    wav.append("data");
    le32(pcm.size());
    wav.append(pcm);
    return wav;
}

// Used when the list gives no size. A trailing 12, 14 or 20 in the name wins over the folder rule.
// The closing bracket keeps "[014]" from matching, so under faceimages/ it gets 24x24.
QSize defaultSize(const QString &rel)
{
    const QString base = QFileInfo(rel).completeBaseName();
    static const QRegularExpression px(QStringLiteral("(12|14|20)$"));
    const auto m = px.match(base);
    if (m.hasMatch())
        return QSize(m.captured(1).toInt(), m.captured(1).toInt());
    if (rel.startsWith(QLatin1String("faceimages/")))
        return QSize(24, 24);
    return QSize(20, 20);
}

// Creates missing folders and overwrites an existing file. A failed mkpath is not checked here
// because the open then fails too.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(data) == data.size();
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before drawLetter uses fonts. It also removes Qt's own options from argc and
    // argv, so the argument count is checked after it.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: genart <artwork.list> <resources folder>\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    int written = 0;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // An entry is a path and an optional WIDTHxHEIGHT, separated by spaces, so a path cannot
        // contain a space.
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString rel = parts.value(0);
        QSize size = defaultSize(rel);
        if (parts.size() > 1) {
            const QStringList wh = parts.at(1).split(QLatin1Char('x'));
            // "64x32" gives 64 by 32. A missing or unreadable number becomes 0, which for a still
            // makes a null image and ends in the failure exit below.
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        }
        const QString suffix = QFileInfo(rel).suffix().toLower();
        QByteArray data;
        if (suffix == QLatin1String("gif")) {
            data = gifFor(rel, size);
        } else if (suffix == QLatin1String("svg")) {
            data = svgFor(rel);
        } else if (suffix == QLatin1String("wav")) {
            data = wavFor(rel);
        } else {
            // Every other suffix is a still, and anything but "jpg" is stored as PNG data.
            QImage img = drawStill(rel, size);
            const bool jpg = suffix == QLatin1String("jpg");
            if (jpg) {
                // JPEG has no alpha channel, so the picture is first laid over white to give
                // transparent areas a defined colour.
                QImage opaque(img.size(), QImage::Format_RGB32);
                opaque.fill(Qt::white);
                QPainter p(&opaque);
                p.drawImage(0, 0, img);
                p.end();
                img = opaque;
            }
            QByteArray buf;
            QBuffer b(&buf);
            b.open(QIODevice::WriteOnly);
            // The format is named because a buffer has no file name to infer it from. A failed
            // save leaves the buffer empty, which the check below catches.
            img.save(&b, jpg ? "JPG" : "PNG", jpg ? 80 : -1);
            data = buf;
        }
        // The first failure stops the run; files already written stay in place.
        if (data.isEmpty() || !writeFile(out.filePath(rel), data)) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(rel));
            return 1;
        }
        ++written;
    }
    std::printf("%d files\n", written);
    return 0;
}
