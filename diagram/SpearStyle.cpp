/*
 * Holds the font, colours and border pen for each display state, turns them to and from JSON, and
 * keeps one shared instance backed by a file in the program's folder. A value can be unset: a null
 * pointer for fonts and pens, an invalid QColor for colours. write() leaves unset values out and
 * read() leaves a state's values alone when its entry lacks them, so unset ones survive a round
 * trip. global() loads the file on demand and marks it loaded, and saveGlobal() writes nothing
 * until that has happened.
 */
#include "diagram/SpearStyle.h"

#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPen>
#include <QSaveFile>

#include "diagram/QuorJson.h"
#include "diagram/SystemHelper.h"

namespace {
// Must match the SpearState enumerators, since their values 0 to 3 index the arrays directly.
constexpr int kStateCount = 4;

QJsonObject colorObject(const QColor& c) {
    QJsonObject o;
    o.insert(QStringLiteral("r"), c.red());
    o.insert(QStringLiteral("g"), c.green());
    o.insert(QStringLiteral("b"), c.blue());
    o.insert(QStringLiteral("a"), c.alpha());
    return o;
}

int key(const QJsonObject& o, const char* name) {
    return QuorJson::wholeInt(o.value(QLatin1String(name)), 0);
}

QColor colorFrom(const QJsonObject& o) {
    const int r = key(o, "r"), g = key(o, "g"), b = key(o, "b"), a = key(o, "a");
    // QColor warns and goes invalid on a channel outside 0..255; the same result, quietly.
    auto in = [](int v) { return v >= 0 && v <= 255; };
    if (!in(r) || !in(g) || !in(b) || !in(a))
        return QColor();
    return QColor(r, g, b, a);
}

// Values beyond Qt's enumerators would be undefined once stored in the enum types; they read
// as a missing key would.
Qt::PenStyle penStyleFrom(int v) {
    // NoPen is 0 and CustomDashLine is 6 with no gaps between, so a range test is enough: 2 gives
    // DashLine, 7 gives NoPen.
    return v >= Qt::NoPen && v <= Qt::CustomDashLine ? Qt::PenStyle(v) : Qt::NoPen;
}
Qt::PenCapStyle capStyleFrom(int v) {
    // Cap values are spaced flags, not a run, so they are compared by name: 32 is RoundCap, while
    // 33 falls back to FlatCap.
    return v == Qt::SquareCap || v == Qt::RoundCap ? Qt::PenCapStyle(v) : Qt::FlatCap;
}
Qt::PenJoinStyle joinStyleFrom(int v) {
    return v == Qt::BevelJoin || v == Qt::RoundJoin || v == Qt::SvgMiterJoin ? Qt::PenJoinStyle(v)
                                                                             : Qt::MiterJoin;
}

// Stays false while the file is missing or does not parse, which keeps global() retrying and stops
// saveGlobal() from putting defaults over a file it could not read.
bool g_globalLoaded = false;
} // namespace

struct SpearStyle::Private {
    std::unique_ptr<QFont> fonts[kStateCount];
    QColor textColors[kStateCount];
    QColor textBkColors[kStateCount];
    std::unique_ptr<QPen> pens[kStateCount];
    int textCount = 6;
    bool inheritance = false;
};

SpearStyle::SpearStyle() : d(std::make_unique<Private>()) {}
SpearStyle::~SpearStyle() = default;

// The pointer belongs to the style and dies when this state's font is next replaced or cleared, so
// copy the font rather than keep the pointer.
const QFont* SpearStyle::textFont(SpearState state) const { return d->fonts[state].get(); }
void SpearStyle::setTextFont(SpearState state, const QFont& font) {
    d->fonts[state] = std::make_unique<QFont>(font);
}
QColor SpearStyle::textColor(SpearState state) const { return d->textColors[state]; }
void SpearStyle::setTextColor(SpearState state, const QColor& color) { d->textColors[state] = color; }
QColor SpearStyle::textBkColor(SpearState state) const { return d->textBkColors[state]; }
void SpearStyle::setTextBkColor(SpearState state, const QColor& color) { d->textBkColors[state] = color; }
const QPen* SpearStyle::broderPen(SpearState state) const { return d->pens[state].get(); }
void SpearStyle::setBroderPen(SpearState state, const QPen& pen) {
    d->pens[state] = std::make_unique<QPen>(pen);
}
int SpearStyle::textCount() const { return d->textCount; }
void SpearStyle::setTextCount(int count) { d->textCount = count; }
bool SpearStyle::inheritanceParent() const { return d->inheritance; }
void SpearStyle::setInheritanceParent(bool inherit) { d->inheritance = inherit; }

void SpearStyle::read(const QJsonObject& object) {
    if (object.isEmpty())
        return;
    d->inheritance = object.value(QLatin1String("inheritanceParent")).toBool(false);
    d->textCount = key(object, "textCount");
    const QJsonArray states = object.value(QLatin1String("spearStates")).toArray();
    for (const QJsonValue& v : states) {
        const QJsonObject entry = v.toObject();
        // A negative number wraps to a huge unsigned one, so the single test below drops both -1
        // and 4 before they can index the arrays.
        const unsigned state = unsigned(key(entry, "state"));
        if (state >= unsigned(kStateCount))
            continue;
        const QJsonValue font = entry.value(QLatin1String("font"));
        if (font.isString()) {
            QFont f;
            // A string QFont cannot parse leaves the state's earlier font in place.
            if (f.fromString(font.toString()))
                d->fonts[state] = std::make_unique<QFont>(f);
        }
        const QJsonObject text = entry.value(QLatin1String("textColor")).toObject();
        // Unlike a missing object, one with a channel out of range does change the state:
        // colorFrom() gives an invalid colour and the text colour becomes unset.
        if (!text.isEmpty())
            d->textColors[state] = colorFrom(text);
        const QJsonObject bk = entry.value(QLatin1String("textBkColor")).toObject();
        if (!bk.isEmpty())
            d->textBkColors[state] = colorFrom(bk);
        const QJsonObject pen = entry.value(QLatin1String("broderPen")).toObject();
        if (!pen.isEmpty()) {
            // The pen's colour channels sit in the same object as its width and styles, just as
            // write() lays them out.
            QPen p(QBrush(colorFrom(pen)), qreal(key(pen, "width")), penStyleFrom(key(pen, "style")),
                   capStyleFrom(key(pen, "capStyle")), joinStyleFrom(key(pen, "joinStyle")));
            d->pens[state] = std::make_unique<QPen>(p);
        }
    }
}

void SpearStyle::write(QJsonObject& object) const {
    object = QJsonObject();
    object.insert(QStringLiteral("inheritanceParent"), d->inheritance);
    object.insert(QStringLiteral("textCount"), d->textCount);
    QJsonArray states;
    for (int s = 0; s < kStateCount; ++s) {
        QJsonObject entry;
        if (d->fonts[s])
            entry.insert(QStringLiteral("font"), d->fonts[s]->toString());
        if (d->textColors[s].isValid())
            entry.insert(QStringLiteral("textColor"), colorObject(d->textColors[s]));
        if (d->textBkColors[s].isValid())
            entry.insert(QStringLiteral("textBkColor"), colorObject(d->textBkColors[s]));
        if (const QPen* pen = d->pens[s].get()) {
            QJsonObject p = colorObject(pen->color());
            p.insert(QStringLiteral("width"), pen->width());
            p.insert(QStringLiteral("style"), int(pen->style()));
            p.insert(QStringLiteral("capStyle"), int(pen->capStyle()));
            p.insert(QStringLiteral("joinStyle"), int(pen->joinStyle()));
            entry.insert(QStringLiteral("broderPen"), p);
        }
        // Tested before the state number goes in, since after that no entry would be empty and
        // unset states would be written too.
        if (entry.isEmpty())
            continue;
        entry.insert(QStringLiteral("state"), s);
        states.append(entry);
    }
    object.insert(QStringLiteral("spearStates"), states);
}

// read() cannot unset a font or pen by omission, and the setters take no null, so this is the way
// back to unset.
void SpearStyle::clearState(SpearState state) {
    d->fonts[state].reset();
    d->textColors[state] = QColor();
    d->textBkColors[state] = QColor();
    d->pens[state].reset();
}

QString SpearStyle::spearStyleFilePath() {
    return SystemHelper::appliactionDirPath() + QStringLiteral("global.spearstyle");
}

SpearStyle* SpearStyle::global() {
    // Made on first use rather than at load time: a QFont or QPen must not outlive the
    // application object, and a function-local static goes with the library.
    static SpearStyle style;
    // Every spear's paint asks for the style: without a file the retry is an existence check.
    if (!g_globalLoaded && QFile::exists(spearStyleFilePath())) {
        QFile file(spearStyleFilePath());
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
            if (!doc.isNull()) {
                style.read(doc.object());
                g_globalLoaded = true;
            }
        }
    }
    return &style;
}

void SpearStyle::saveGlobal() {
    if (!g_globalLoaded)
        return;
    QJsonObject object;
    // The flag is already set here, so global() returns the instance without reading the file over
    // the changes to be saved.
    global()->write(object);
    // Through a temporary file: a crash mid-write must not leave a cut style file.
    QSaveFile file(spearStyleFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    file.commit();
}
