// Build-time tool: draws every entry of artwork.list into the build tree, where the resource
// bundles are compiled from. Icons come from the line icon set, emoticons from the emoji set
// (both installed by scripts/setup.sh); everything else (gradients, presence dots, spinners,
// progress rings, tones) is drawn here. Colours are names of the palette file, which the
// style sheets share: "$name" in a sheet becomes the palette's value.
//
//   qv_artgen <artwork.list> <palette> <source folder> <icon folder> <emoji folder> <output folder>
//
// A line of the list: <path> <W>x<H>[/<glyph>] <source> <colour>[/<background>] [variant]
// Variants change colour or stroke weight only, never the shape, so a button's states line up.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtEndian>
#include <QtMath>

#include <QSet>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Failure {
    QString message;
};

[[noreturn]] void fail(const QString& message) { throw Failure{message}; }

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return f.readAll();
}

using Palette = QHash<QString, QColor>;

Palette readPalette(const QString& path) {
    Palette palette;
    static const QRegularExpression line(QStringLiteral("^([a-z][a-z0-9-]*)\\s+(#[0-9a-fA-F]{6})$"));
    int number = 0;
    for (const QByteArray& raw : readFile(path).split('\n')) {
        ++number;
        const QString text = QString::fromUtf8(raw).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const auto m = line.match(text);
        if (!m.hasMatch())
            fail(QStringLiteral("%1:%2: expected \"name #rrggbb\"").arg(path).arg(number));
        palette.insert(m.captured(1), QColor(m.captured(2)));
    }
    return palette;
}

enum class Variant { Normal, Hover, Pressed, Disabled };

struct Entry {
    QString where; // list file and line, for messages
    QString path;
    QSize size;
    int glyph = 0; // 0: the source's default glyph size
    QString kind;
    QString argument;
    QColor colour;
    QColor background; // invalid: none
    Variant variant = Variant::Normal;
    qreal weight = 2.0; // stroke width of line icons, in units of their 24-unit box
};

struct Folders {
    QString source, icons, emoji, output;
};

class ListReader {
public:
    ListReader(const Palette& palette) : m_palette(palette) {}

    std::vector<Entry> read(const QString& path) {
        std::vector<Entry> entries;
        int number = 0;
        for (const QByteArray& raw : readFile(path).split('\n')) {
            ++number;
            const QString text = QString::fromUtf8(raw).trimmed();
            if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
                continue;
            m_where = QStringLiteral("%1:%2").arg(path).arg(number);
            entries.push_back(parse(text.split(QRegularExpression(QStringLiteral("\\s+")))));
        }
        return entries;
    }

private:
    QColor colour(const QString& name) const {
        if (!m_palette.contains(name))
            fail(QStringLiteral("%1: colour \"%2\" is not in the palette").arg(m_where, name));
        return m_palette.value(name);
    }

    // A state takes the palette's "<colour>-<state>" when there is one; greys turn to the
    // primary colour on hover and press, the usual sign of a live control.
    QColor stateColour(const QString& name, Variant v, bool foreground) const {
        if (v == Variant::Normal)
            return colour(name);
        if (v == Variant::Disabled)
            return foreground ? colour(QStringLiteral("grey-300")) : colour(name);
        const QString state = v == Variant::Hover ? QStringLiteral("hover") : QStringLiteral("pressed");
        if (m_palette.contains(name + QLatin1Char('-') + state))
            return colour(name + QLatin1Char('-') + state);
        if (foreground && name.startsWith(QLatin1String("grey-")))
            return colour(v == Variant::Hover ? QStringLiteral("primary")
                                              : QStringLiteral("primary-pressed"));
        return colour(name);
    }

    Entry parse(const QStringList& f) {
        Entry e;
        e.where = m_where;
        if (f.size() < 3 || f.size() > 5)
            fail(QStringLiteral("%1: expected <path> <size> <source> [colour] [variant]").arg(m_where));
        e.path = f.at(0);
        if (e.path.contains(QLatin1String("..")) || e.path.startsWith(QLatin1Char('/')))
            fail(QStringLiteral("%1: path must stay inside the bundle folder").arg(m_where));
        if (f.at(1) != QLatin1String("-")) {
            static const QRegularExpression size(QStringLiteral("^(\\d+)x(\\d+)(?:/(\\d+))?$"));
            const auto m = size.match(f.at(1));
            if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(2).toInt() < 1)
                fail(QStringLiteral("%1: bad size \"%2\"").arg(m_where, f.at(1)));
            e.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
            e.glyph = m.captured(3).toInt();
        }
        e.kind = f.at(2).section(QLatin1Char(':'), 0, 0);
        e.argument = f.at(2).section(QLatin1Char(':'), 1);
        if (f.size() > 4) {
            static const QHash<QString, Variant> variants{{QStringLiteral("normal"), Variant::Normal},
                                                          {QStringLiteral("hover"), Variant::Hover},
                                                          {QStringLiteral("pressed"), Variant::Pressed},
                                                          {QStringLiteral("disabled"), Variant::Disabled}};
            if (!variants.contains(f.at(4)))
                fail(QStringLiteral("%1: unknown state \"%2\"").arg(m_where, f.at(4)));
            e.variant = variants.value(f.at(4));
        }
        if (e.variant == Variant::Pressed)
            e.weight = 2.5;
        if (f.size() > 3 && f.at(3) != QLatin1String("-")) {
            const QStringList names = f.at(3).split(QLatin1Char('/'));
            e.colour = stateColour(names.at(0), e.variant, true);
            if (names.size() > 1)
                e.background = stateColour(names.at(1), e.variant, false);
        }
        static const QStringList noSize{QStringLiteral("sheet"), QStringLiteral("copy"),
                                        QStringLiteral("tone")};
        if (!noSize.contains(e.kind) && !e.size.isValid() && !e.path.endsWith(QLatin1String(".svg")))
            fail(QStringLiteral("%1: a picture needs a size").arg(m_where));
        return e;
    }

    const Palette& m_palette;
    QString m_where;
};

// --- Sources ---

QString svgPathOf(const Entry& e, const Folders& dirs) {
    if (e.kind == QLatin1String("emoji"))
        return dirs.emoji + QLatin1Char('/') + e.argument.toLower() + QStringLiteral(".svg");
    const bool filled = e.kind == QLatin1String("filled");
    return dirs.icons + (filled ? QStringLiteral("/filled/") : QStringLiteral("/outline/")) + e.argument +
           QStringLiteral(".svg");
}

// The icon set draws in "currentColor" with a stroke width on the root element: both become
// the entry's colour and weight.
QByteArray iconSvg(const Entry& e, const Folders& dirs) {
    const QString file = svgPathOf(e, dirs);
    if (!QFile::exists(file))
        fail(QStringLiteral("%1: no picture \"%2\" (%3)").arg(e.where, e.argument, file));
    QByteArray svg = readFile(file);
    if (e.kind == QLatin1String("emoji"))
        return svg;
    const QColor c = e.colour.isValid() ? e.colour : QColor(Qt::black);
    svg.replace("currentColor", c.name().toLatin1());
    svg.replace("stroke-width=\"2\"", "stroke-width=\"" + QByteArray::number(e.weight) + "\"");
    return svg;
}

QImage blank(const QSize& size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void renderSvg(QPainter& p, const QByteArray& svg, const QRectF& box, const QString& where) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        fail(QStringLiteral("%1: the picture does not parse as SVG").arg(where));
    renderer.render(&p, box);
}

QRectF centred(const QSize& size, qreal side) {
    return QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side);
}

QImage drawIcon(const Entry& e, const Folders& dirs) {
    QImage img = blank(e.size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal shortSide = qMin(e.size.width(), e.size.height());
    qreal side = e.glyph;
    if (e.background.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(e.background);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(e.size)), shortSide / 5.0, shortSide / 5.0);
        if (side == 0)
            side = shortSide * 0.62;
    } else if (side == 0) {
        side = shortSide <= 24 ? shortSide : shortSide * 0.75;
    }
    // At a dozen pixels or less the set's 2-unit stroke thins to a blur: draw it a little heavier.
    Entry glyph = e;
    if (side <= 12)
        glyph.weight += 0.5;
    renderSvg(p, iconSvg(glyph, dirs), centred(e.size, side), e.where);
    return img;
}

// A neutral silhouette standing on the bottom edge of a flat tile: one person ("person") or
// two, the second behind the first ("group").
QImage drawHead(const Entry& e, const Folders& dirs) {
    if (e.argument != QLatin1String("person") && e.argument != QLatin1String("group"))
        fail(QStringLiteral("%1: a head is \"person\" or \"group\"").arg(e.where));
    QImage img = blank(e.size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), e.background.isValid() ? e.background : QColor(Qt::white));
    Entry person = e;
    person.kind = QStringLiteral("filled");
    person.argument = QStringLiteral("user");
    const QByteArray svg = iconSvg(person, dirs);
    // The set's person ends 2 units above the bottom of its 24-unit box; push it down so the
    // shoulders meet the edge instead of floating above it.
    const qreal w = e.size.width(), h = e.size.height();
    auto standing = [h](qreal side) { return h - side * 22.0 / 24.0 + 1; };
    if (e.argument == QLatin1String("group")) {
        const qreal side = qMin(w, h) * 0.6;
        p.setOpacity(0.7);
        renderSvg(p, svg, QRectF(w * 0.46, standing(side) - side * 0.1, side, side), e.where);
        p.setOpacity(1.0);
        renderSvg(p, svg, QRectF(w * 0.1, standing(side), side, side), e.where);
    } else {
        const qreal side = qMin(w, h) * 0.78;
        renderSvg(p, svg, QRectF((w - side) / 2.0, standing(side), side, side), e.where);
    }
    return img;
}

QImage drawEmoji(const Entry& e, const Folders& dirs) {
    QImage img = blank(e.size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = e.glyph ? e.glyph : qMin(e.size.width(), e.size.height());
    renderSvg(p, iconSvg(e, dirs), centred(e.size, side), e.where);
    return img;
}

// Vertical gradient from the colour to the background colour; with an argument the gradient
// covers that many rows and the rest is white (a banner over a plain panel).
QImage drawGradient(const Entry& e) {
    QImage img = blank(e.size);
    QPainter p(&img);
    const int rows = e.argument.isEmpty() ? e.size.height() : qMin(e.argument.toInt(), e.size.height());
    QLinearGradient g(0, 0, 0, rows);
    g.setColorAt(0, e.colour);
    g.setColorAt(1, e.background.isValid() ? e.background : e.colour);
    p.fillRect(QRect(0, 0, e.size.width(), rows), g);
    if (rows < e.size.height())
        p.fillRect(QRect(0, rows, e.size.width(), e.size.height() - rows), Qt::white);
    return img;
}

// A gradient card with a large line icon in the middle (template and help pictures).
QImage drawCard(const Entry& e, const Folders& dirs) {
    Entry bg = e;
    bg.colour = e.background.isValid() ? e.background.lighter(104) : QColor(Qt::white);
    bg.background = e.background.isValid() ? e.background.darker(104) : QColor(Qt::white);
    bg.argument.clear();
    QImage img = drawGradient(bg);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Entry icon = e;
    icon.kind = QStringLiteral("icon");
    icon.weight = 1.5;
    const qreal side = e.glyph ? e.glyph : qMin(e.size.width(), e.size.height()) * 0.45;
    renderSvg(p, iconSvg(icon, dirs), centred(e.size, side), e.where);
    return img;
}

// A button-sized picture: a rounded plate in the background colour with a thin edge, and on
// it a glyph and a caption side by side, centred. The button shows it unscaled, so neither the
// glyph nor the caption is ever stretched. "plate:-" is a bare plate for a button that draws
// its own text.
QImage drawPlate(const Entry& e, const Folders& dirs) {
    QImage img = blank(e.size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(e.size)).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMin(4.0, e.size.height() / 4.0);
    QColor edge = e.colour.isValid() ? e.colour : QColor(Qt::gray);
    edge.setAlphaF(0.35);
    p.setPen(QPen(edge, 1));
    p.setBrush(e.background.isValid() ? QBrush(e.background) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(box, radius, radius);

    const QString icon = e.argument.section(QLatin1Char(':'), 0, 0);
    const QString caption = e.argument.section(QLatin1Char(':'), 1);
    if (icon.isEmpty())
        fail(QStringLiteral("%1: a plate names a glyph or \"-\"").arg(e.where));
    const bool hasGlyph = icon != QLatin1String("-");
    const qreal side = e.glyph ? e.glyph : qMin(20.0, e.size.height() * 0.6);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(qBound(11, int(e.size.height() * 0.45), 14));
    const QFontMetricsF fm(font);
    const qreal gap = hasGlyph && !caption.isEmpty() ? 5 : 0;
    const qreal width = (hasGlyph ? side : 0) + gap + (caption.isEmpty() ? 0 : fm.horizontalAdvance(caption));
    if (width > e.size.width() - 4)
        fail(QStringLiteral("%1: \"%2\" does not fit on a %3 pixel plate")
                 .arg(e.where, caption)
                 .arg(e.size.width()));
    qreal x = (e.size.width() - width) / 2.0;
    if (hasGlyph) {
        Entry glyph = e;
        glyph.kind = QStringLiteral("icon");
        glyph.argument = icon;
        renderSvg(p, iconSvg(glyph, dirs), QRectF(x, (e.size.height() - side) / 2.0, side, side), e.where);
        x += side + gap;
    }
    if (!caption.isEmpty()) {
        p.setFont(font);
        p.setPen(e.colour.isValid() ? e.colour : QColor(Qt::black));
        p.drawText(QRectF(x, 0, e.size.width() - x, e.size.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   caption);
    }
    return img;
}

// The priority matrix behind the four quadrant buttons of the priority dialog: important
// above, urgent on the right, each quadrant a tile with its flag and its name where its button
// lies; "matrix:<k>" lights quadrant k (1 important and urgent ... 4 ordinary), 0 none.
QImage drawMatrix(const Entry& e, const Folders& dirs, const Palette& palette) {
    struct Quadrant {
        QRectF box;
        const char *ink, *ground, *title, *text;
    };
    const Quadrant quadrants[] = {
        {QRectF(280, 0, 190, 150), "red", "red-50", "\u4f18\u5148\u7ea71", "\u91cd\u8981\u4e14\u7d27\u6025"},
        {QRectF(80, 0, 190, 150), "orange", "orange-50", "\u4f18\u5148\u7ea72", "\u91cd\u8981"},
        {QRectF(280, 160, 190, 150), "primary", "primary-50", "\u4f18\u5148\u7ea73", "\u7d27\u6025"},
        {QRectF(80, 160, 190, 150), "grey-600", "grey-100", "\u4f18\u5148\u7ea74", "\u666e\u901a"},
    };
    const int lit = e.argument.toInt();
    if (lit < 0 || lit > 4 || e.size != QSize(550, 371))
        fail(QStringLiteral("%1: a matrix is 550x371 and lights quadrant 0 to 4").arg(e.where));
    auto colour = [&](const char* name) {
        if (!palette.contains(QLatin1String(name)))
            fail(QStringLiteral("%1: colour \"%2\" is not in the palette").arg(e.where, QLatin1String(name)));
        return palette.value(QLatin1String(name));
    };
    QImage img = blank(e.size);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont title(QStringLiteral("WenQuanYi Micro Hei"));
    title.setPixelSize(15);
    title.setBold(true);
    QFont text(title);
    text.setPixelSize(13);
    text.setBold(false);
    for (int i = 0; i < 4; ++i) {
        const Quadrant& q = quadrants[i];
        const bool on = lit == i + 1;
        const QColor ink = colour(q.ink);
        p.setPen(QPen(on ? ink : colour("grey-200"), on ? 2 : 1));
        p.setBrush(on ? colour(q.ground) : colour("grey-50"));
        p.drawRoundedRect(q.box.adjusted(1, 1, -1, -1), 6, 6);
        Entry flag = e;
        flag.kind = QStringLiteral("filled");
        flag.argument = QStringLiteral("flag");
        flag.colour = ink;
        renderSvg(p, iconSvg(flag, dirs), QRectF(q.box.center().x() - 20, q.box.top() + 28, 40, 40), e.where);
        p.setPen(ink);
        p.setFont(title);
        p.drawText(QRectF(q.box.left(), q.box.top() + 78, q.box.width(), 22), Qt::AlignCenter,
                   QString::fromUtf8(q.title));
        p.setPen(colour("grey-700"));
        p.setFont(text);
        p.drawText(QRectF(q.box.left(), q.box.top() + 102, q.box.width(), 20), Qt::AlignCenter,
                   QString::fromUtf8(q.text));
    }
    // The two axes between the quadrants.
    p.setPen(QPen(colour("grey-400"), 1, Qt::DashLine));
    p.drawLine(QPointF(275, 0), QPointF(275, 310));
    p.drawLine(QPointF(80, 155), QPointF(470, 155));
    return img;
}

// A prompt card standing in a corner of a page: a rounded card in the background colour, its
// glyph above two lines of text and a small close mark near the top right corner, at the spot
// the page's widget takes clicks for it (the square 93..99 x 23..29 of a 117x90 card). The
// hover state lightens the card and turns the mark red.
QImage drawPrompt(const Entry& e, const Folders& dirs, const Palette& palette) {
    const QStringList parts = e.argument.split(QLatin1Char(':'));
    if (parts.size() != 3 || e.size != QSize(117, 90))
        fail(QStringLiteral("%1: a prompt is 117x90 and names a glyph and two lines").arg(e.where));
    const bool hover = e.variant == Variant::Hover || e.variant == Variant::Pressed;
    QImage img = blank(e.size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor card = e.background.isValid() ? e.background : palette.value(QStringLiteral("green"));
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? card.lighter(112) : card);
    p.drawRoundedRect(QRectF(2, 14, 113, 74), 6, 6);
    const QColor ink = e.colour.isValid() ? e.colour : QColor(Qt::white);
    p.setPen(QPen(hover ? palette.value(QStringLiteral("red")) : ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(93.5, 23.5), QPointF(99.5, 29.5));
    p.drawLine(QPointF(99.5, 23.5), QPointF(93.5, 29.5));
    Entry glyph = e;
    glyph.kind = QStringLiteral("icon");
    glyph.argument = parts.at(0);
    glyph.colour = ink;
    renderSvg(p, iconSvg(glyph, dirs), QRectF(47, 21, 22, 22), e.where);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setPen(ink);
    p.setFont(font);
    p.drawText(QRectF(4, 46, 109, 18), Qt::AlignCenter, parts.at(1));
    font.setPixelSize(11);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRectF(4, 64, 109, 18), Qt::AlignCenter, parts.at(2));
    return img;
}

QImage drawDot(const Entry& e) {
    QImage img = blank(e.size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = qMin(e.size.width(), e.size.height());
    const qreal ring = qMax(1.0, d / 8.0);
    p.setPen(QPen(Qt::white, ring));
    p.setBrush(e.colour);
    p.drawEllipse(centred(e.size, d - ring));
    return img;
}

// One frame of the ring that turns around the head image while a login runs.
QImage drawOrbit(const Entry& e) {
    const QStringList kn = e.argument.split(QLatin1Char('/'));
    const int k = kn.value(0).toInt(), n = qMax(1, kn.value(1).toInt());
    QImage img = blank(e.size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = qMin(e.size.width(), e.size.height());
    const qreal w = d * 0.045;
    const QRectF ring = centred(e.size, d - w - 1);
    QColor faint = e.colour;
    faint.setAlphaF(0.25);
    p.setPen(QPen(faint, w));
    p.drawEllipse(ring);
    p.setPen(QPen(e.colour, w, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, int((90 - 360.0 * (k - 1) / n) * 16), -90 * 16);
    return img;
}

std::vector<QImage> drawSpinner(const Entry& e) {
    std::vector<QImage> frames;
    const int count = 12;
    for (int f = 0; f < count; ++f) {
        QImage img = blank(e.size);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal d = qMin(e.size.width(), e.size.height());
        const qreal w = qMax(2.0, d / 10.0);
        const QRectF ring = centred(e.size, d - w - 2);
        QColor faint = e.colour;
        faint.setAlphaF(0.22);
        p.setPen(QPen(faint, w));
        p.drawEllipse(ring);
        p.setPen(QPen(e.colour, w, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, int((90 - 360.0 * f / count) * 16), -100 * 16);
        frames.push_back(img);
    }
    return frames;
}

std::vector<QImage> drawWaves(const Entry& e, const Folders& dirs) {
    std::vector<QImage> frames;
    for (const char* name : {"volume-2", "volume"}) {
        Entry icon = e;
        icon.kind = QStringLiteral("icon");
        icon.argument = QLatin1String(name);
        frames.push_back(drawIcon(icon, dirs));
    }
    return frames;
}

// A task's progress: a ring filled clockwise to the value.
QByteArray ringSvg(const Entry& e, const Palette& palette) {
    const int pct = qBound(0, e.argument.toInt(), 100);
    const QString c = e.colour.isValid() ? e.colour.name() : palette.value(QStringLiteral("primary")).name();
    const QString track = palette.value(QStringLiteral("grey-200")).name();
    QString body =
        QStringLiteral(
            "<circle cx=\"12\" cy=\"12\" r=\"10\" fill=\"#ffffff\" stroke=\"%1\" stroke-width=\"2\"/>")
            .arg(track);
    if (pct == 100) {
        body += QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"9\" fill=\"%1\"/>").arg(c);
    } else if (pct > 0) {
        const double a = 2 * M_PI * pct / 100.0;
        body += QStringLiteral("<path d=\"M12 12 L12 3 A9 9 0 %1 1 %2 %3 Z\" fill=\"%4\"/>")
                    .arg(pct > 50 ? 1 : 0)
                    .arg(12 + 9 * qSin(a), 0, 'f', 2)
                    .arg(12 - 9 * qCos(a), 0, 'f', 2)
                    .arg(c);
    }
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 "
                          "0 24 24\">%1</svg>\n")
        .arg(body)
        .toUtf8();
}

// --- GIF (Qt reads GIF but cannot write it) ---

const int kTransparent = 255;

// Up to 255 colours of the frames: the most frequent 5-bit cells, each the mean of its pixels.
// Semi-transparent pixels are made opaque in their own colour (unpremultiplied), so edges keep
// the picture's colour instead of a halo from a guessed background.
std::vector<QRgb> paletteOf(const std::vector<QImage>& frames) {
    struct Cell {
        qint64 r = 0, g = 0, b = 0, n = 0;
    };
    std::map<int, Cell> cells;
    for (const QImage& f : frames) {
        for (int y = 0; y < f.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < f.width(); ++x) {
                if (qAlpha(line[x]) < 128)
                    continue;
                const int key =
                    (qRed(line[x]) >> 3) << 10 | (qGreen(line[x]) >> 3) << 5 | (qBlue(line[x]) >> 3);
                Cell& c = cells[key];
                c.r += qRed(line[x]);
                c.g += qGreen(line[x]);
                c.b += qBlue(line[x]);
                ++c.n;
            }
        }
    }
    std::vector<std::pair<qint64, QRgb>> ranked;
    for (const auto& kv : cells) {
        const Cell& c = kv.second;
        ranked.emplace_back(c.n, qRgb(int(c.r / c.n), int(c.g / c.n), int(c.b / c.n)));
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<QRgb> colours;
    for (const auto& r : ranked) {
        if (colours.size() == 255)
            break;
        colours.push_back(r.second);
    }
    if (colours.empty())
        colours.push_back(qRgb(0, 0, 0));
    return colours;
}

QByteArray indexPixels(const QImage& f, const std::vector<QRgb>& colours) {
    QHash<QRgb, int> nearest;
    QByteArray out;
    out.reserve(f.width() * f.height());
    for (int y = 0; y < f.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
        for (int x = 0; x < f.width(); ++x) {
            if (qAlpha(line[x]) < 128) {
                out.append(char(kTransparent));
                continue;
            }
            const QRgb px = line[x] | 0xff000000u;
            auto it = nearest.find(px);
            if (it == nearest.end()) {
                int best = 0, bestDist = INT_MAX;
                for (int i = 0; i < int(colours.size()); ++i) {
                    const int dr = qRed(px) - qRed(colours[i]), dg = qGreen(px) - qGreen(colours[i]),
                              db = qBlue(px) - qBlue(colours[i]);
                    const int dist = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
                    if (dist < bestDist) {
                        bestDist = dist;
                        best = i;
                    }
                }
                it = nearest.insert(px, best);
            }
            out.append(char(it.value()));
        }
    }
    return out;
}

class BitWriter {
public:
    void put(int code, int bits) {
        m_acc |= quint32(code) << m_nbits;
        m_nbits += bits;
        while (m_nbits >= 8) {
            m_bytes.append(char(m_acc & 0xff));
            m_acc >>= 8;
            m_nbits -= 8;
        }
    }
    QByteArray finish() {
        if (m_nbits > 0)
            m_bytes.append(char(m_acc & 0xff));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_nbits = 0;
};

// LZW as the GIF format defines it, with an 8-bit minimum code size.
QByteArray lzw(const QByteArray& pixels) {
    const int minCode = 8, clear = 1 << minCode, eoi = clear + 1;
    BitWriter w;
    std::vector<int> table(4096 * 256, -1);
    int next = eoi + 1, bits = minCode + 1;
    w.put(clear, bits);
    int prefix = -1;
    for (const char ch : pixels) {
        const int k = static_cast<unsigned char>(ch);
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        const int slot = prefix * 256 + k;
        if (table[slot] >= 0) {
            prefix = table[slot];
            continue;
        }
        w.put(prefix, bits);
        if (next < 4096) {
            table[slot] = next++;
            if (next > (1 << bits) && bits < 12)
                ++bits;
        } else {
            w.put(clear, bits);
            std::fill(table.begin(), table.end(), -1);
            next = eoi + 1;
            bits = minCode + 1;
        }
        prefix = k;
    }
    if (prefix >= 0)
        w.put(prefix, bits);
    w.put(eoi, bits);
    return w.finish();
}

void putWord(QByteArray& a, int v) {
    a.append(char(v & 0xff));
    a.append(char((v >> 8) & 0xff));
}

QByteArray encodeGif(std::vector<QImage> frames, int delayCs) {
    for (QImage& f : frames)
        f = f.convertToFormat(QImage::Format_ARGB32);
    const std::vector<QRgb> colours = paletteOf(frames);
    const int w = frames.front().width(), h = frames.front().height();
    QByteArray gif("GIF89a");
    putWord(gif, w);
    putWord(gif, h);
    gif.append(char(0xf7)); // global table of 256 entries
    gif.append(char(kTransparent));
    gif.append(char(0));
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < int(colours.size()) ? colours[i] : qRgb(255, 255, 255);
        gif.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    if (frames.size() > 1) {
        gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
        putWord(gif, 0); // loop for ever
        gif.append(char(0));
    }
    for (const QImage& f : frames) {
        gif.append("\x21\xf9\x04", 3);
        gif.append(char(0x09)); // restore to background, transparency on
        putWord(gif, delayCs);
        gif.append(char(kTransparent));
        gif.append(char(0));
        gif.append(char(0x2c));
        putWord(gif, 0);
        putWord(gif, 0);
        putWord(gif, w);
        putWord(gif, h);
        gif.append(char(0));
        gif.append(char(8));
        const QByteArray data = lzw(indexPixels(f, colours));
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

// --- Sounds: short tones with a soft attack and an exponential decay, 16-bit mono ---

QByteArray toneWav(const Entry& e) {
    const int rate = 22050;
    QByteArray pcm;
    auto tone = [&](double freq, double seconds) {
        const int n = int(rate * seconds);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / rate;
            const double env = qMin(1.0, t / 0.005) * qExp(-t * 6.0 / seconds);
            const double s = qSin(2 * M_PI * freq * t) + 0.25 * qSin(4 * M_PI * freq * t);
            const qint16 v = qint16(qBound(-32767.0, 9000 * env * s, 32767.0));
            char b[2];
            qToLittleEndian(v, b);
            pcm.append(b, 2);
        }
    };
    if (e.argument == QLatin1String("chime")) {
        tone(880, 0.14);
        tone(1318.5, 0.22);
    } else if (e.argument == QLatin1String("buzz")) {
        for (int i = 0; i < 4; ++i)
            tone(i % 2 ? 196 : 247, 0.08);
    } else if (e.argument == QLatin1String("bell")) {
        tone(659.3, 0.35);
    } else {
        fail(QStringLiteral("%1: unknown tone \"%2\"").arg(e.where, e.argument));
    }
    QByteArray wav("RIFF");
    auto le32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto le16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    le32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(rate);
    le32(rate * 2);
    le16(2);
    le16(16);
    wav.append("data");
    le32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

// Style sheets and pages get the palette's colours in place of "$name".
QByteArray withPalette(const QByteArray& text, const Palette& palette, const QString& where) {
    static const QRegularExpression token(QStringLiteral("\\$([a-z][a-z0-9]*(?:-[a-z0-9]+)*)"));
    const QString in = QString::fromLatin1(text);
    QString out;
    int last = 0;
    for (auto it = token.globalMatch(in); it.hasNext();) {
        const auto m = it.next();
        if (!palette.contains(m.captured(1)))
            fail(QStringLiteral("%1: colour \"%2\" is not in the palette").arg(where, m.captured(1)));
        out += in.mid(last, m.capturedStart() - last) + palette.value(m.captured(1)).name();
        last = m.capturedEnd();
    }
    out += in.mid(last);
    return out.toLatin1();
}

QByteArray encodeStill(QImage img, const QString& suffix) {
    const bool jpg = suffix == QLatin1String("jpg");
    if (jpg) {
        QImage opaque(img.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter p(&opaque);
        p.drawImage(0, 0, img);
        p.end();
        img = opaque;
    } else {
        img = img.convertToFormat(QImage::Format_ARGB32);
    }
    QByteArray buf;
    QBuffer b(&buf);
    b.open(QIODevice::WriteOnly);
    if (!img.save(&b, jpg ? "JPG" : "PNG", jpg ? 90 : -1))
        fail(QStringLiteral("cannot encode %1 pictures").arg(suffix));
    return buf;
}

QImage drawStill(const Entry& e, const Folders& dirs) {
    if (e.kind == QLatin1String("icon") || e.kind == QLatin1String("filled"))
        return drawIcon(e, dirs);
    if (e.kind == QLatin1String("head"))
        return drawHead(e, dirs);
    if (e.kind == QLatin1String("emoji"))
        return drawEmoji(e, dirs);
    if (e.kind == QLatin1String("gradient"))
        return drawGradient(e);
    if (e.kind == QLatin1String("card"))
        return drawCard(e, dirs);
    if (e.kind == QLatin1String("dot"))
        return drawDot(e);
    if (e.kind == QLatin1String("plate"))
        return drawPlate(e, dirs);
    if (e.kind == QLatin1String("orbit"))
        return drawOrbit(e);
    fail(QStringLiteral("%1: \"%2\" makes no still picture").arg(e.where, e.kind));
}

QByteArray produce(const Entry& e, const Folders& dirs, const Palette& palette) {
    const QString suffix = QFileInfo(e.path).suffix().toLower();
    if (e.kind == QLatin1String("copy"))
        return readFile(dirs.source + QLatin1Char('/') + e.path);
    if (e.kind == QLatin1String("sheet"))
        return withPalette(readFile(dirs.source + QLatin1Char('/') + e.path), palette, e.where);
    if (e.kind == QLatin1String("tone"))
        return toneWav(e);
    if (suffix == QLatin1String("svg")) {
        if (e.kind == QLatin1String("ring"))
            return ringSvg(e, palette);
        if (e.kind == QLatin1String("icon") || e.kind == QLatin1String("filled"))
            return iconSvg(e, dirs);
        fail(QStringLiteral("%1: \"%2\" makes no SVG").arg(e.where, e.kind));
    }
    if (suffix == QLatin1String("gif")) {
        if (e.kind == QLatin1String("spinner"))
            return encodeGif(drawSpinner(e), 8);
        if (e.kind == QLatin1String("waves"))
            return encodeGif(drawWaves(e, dirs), 40);
        return encodeGif({drawStill(e, dirs)}, 0);
    }
    if (suffix == QLatin1String("png") && e.kind == QLatin1String("prompt"))
        return encodeStill(drawPrompt(e, dirs, palette), suffix);
    if (suffix == QLatin1String("png") && e.kind == QLatin1String("matrix"))
        return encodeStill(drawMatrix(e, dirs, palette), suffix);
    if (suffix == QLatin1String("png") && e.kind == QLatin1String("ring")) {
        QImage img = blank(e.size);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        renderSvg(p, ringSvg(e, palette), centred(e.size, qMin(e.size.width(), e.size.height())), e.where);
        p.end();
        return encodeStill(img, suffix);
    }
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg"))
        return encodeStill(drawStill(e, dirs), suffix);
    fail(QStringLiteral("%1: no way to make a .%2 file").arg(e.where, suffix));
}

// Unchanged files keep their time stamps, so only bundles whose pictures changed rebuild.
void writeIfChanged(const QString& path, const QByteArray& data) {
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == data)
        return;
    old.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

int main(int argc, char** argv) {
    // Captions are drawn with the system's fonts, which need a GUI application; no display is
    // needed for drawing into images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 7) {
        std::fprintf(stderr, "usage: qv_artgen <artwork.list> <palette> <source folder> <icon folder> "
                             "<emoji folder> <output folder>\n");
        return 2;
    }
    auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    const Folders dirs{arg(3), arg(4), arg(5), arg(6)};
    try {
        const Palette palette = readPalette(arg(2));
        const std::vector<Entry> entries = ListReader(palette).read(arg(1));
        QSet<QString> seen;
        for (const Entry& e : entries) {
            if (seen.contains(e.path))
                fail(QStringLiteral("%1: %2 is listed twice").arg(e.where, e.path));
            seen.insert(e.path);
            const QByteArray data = produce(e, dirs, palette);
            if (data.isEmpty())
                fail(QStringLiteral("%1: nothing drawn").arg(e.where));
            writeIfChanged(dirs.output + QLatin1Char('/') + e.path, data);
        }
        std::printf("%d files\n", int(entries.size()));
    } catch (const Failure& f) {
        std::fprintf(stderr, "qv_artgen: %s\n", qPrintable(f.message));
        return 1;
    }
    return 0;
}
