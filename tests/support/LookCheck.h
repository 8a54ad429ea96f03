#pragma once
// What a person sees of a shown window, asserted on its widgets: a text that does not fit its
// control is cut off on screen, and a control drawn by a picture that failed to load or was
// stretched into a flat tile shows nothing but one colour.
#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QWidget>
#include <QtMath>

namespace lookcheck {

inline QString describe(const QWidget* w, const QString& text, int need, int room) {
    return QStringLiteral("%1 %2 \"%3\": %4 px of text in %5 px")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
        .arg(need)
        .arg(room);
}

inline int widestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

// Every visible label, line edit, push button and check box under root whose one-line text is
// wider than the room its control leaves for it; one description per offender.
inline QStringList clippedTexts(const QWidget* root) {
    QStringList found;
    const QWidget* window = root->window();
    auto visible = [window](const QWidget* w) { return w->isVisibleTo(window) && w->width() > 0; };
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        const QString text = l->text();
        if (!visible(l) || text.isEmpty())
            continue;
        const int room = l->contentsRect().width() - 2 * l->margin() - qMax(0, l->indent());
        const int height = l->contentsRect().height() - 2 * l->margin();
        const bool rich =
            l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            // Laid out as the label lays it out: one line per paragraph unless it wraps.
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (l->wordWrap())
                doc.setTextWidth(room);
            const int needWidth = qCeil(doc.idealWidth());
            const int needHeight = qCeil(doc.size().height());
            if (!l->wordWrap() && needWidth > room)
                found << describe(l, doc.toPlainText(), needWidth, room);
            else if (needHeight > height + 2)
                found << describe(l, doc.toPlainText(), needHeight, height) + QStringLiteral(" (height)");
            continue;
        }
        if (l->wordWrap()) {
            // Wrapped lines that need more height than the label has lose their last lines.
            const int need = l->heightForWidth(l->width());
            if (need > l->height() + 2)
                found << describe(l, text, need, l->height()) + QStringLiteral(" (height)");
            continue;
        }
        const int need = widestLine(l->fontMetrics(), text);
        if (need > room)
            found << describe(l, text, need, room);
        // Glyphs cut at the top or bottom: the ink of the lines is taller than the label (the
        // font's empty leading above and below may be cut without harm).
        const int lines = text.count(QLatin1Char('\n')) + 1;
        const int ink = (lines - 1) * l->fontMetrics().lineSpacing() +
                        l->fontMetrics().tightBoundingRect(text.section(QLatin1Char('\n'), 0, 0)).height();
        if (ink > height)
            found << describe(l, text, ink, height) + QStringLiteral(" (height)");
    }
    for (const QLineEdit* e : root->findChildren<QLineEdit*>()) {
        const QString text = e->displayText();
        if (!visible(e) || text.isEmpty())
            continue;
        // The edit's own 2-pixel side margins, its text margins and its frame.
        const QMargins m = e->textMargins();
        const int frame =
            e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const int room = e->contentsRect().width() - m.left() - m.right() - 2 * frame - 4;
        const int need = e->fontMetrics().horizontalAdvance(text);
        if (need > room)
            found << describe(e, text, need, room);
    }
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        const QString text = b->text();
        if (!visible(b) || text.isEmpty())
            continue;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        int room = 0;
        if (qobject_cast<const QPushButton*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
            if (!b->icon().isNull())
                room -= b->iconSize().width() + 4;
            if (static_cast<const QPushButton*>(b)->menu())
                room -= b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
        } else if (qobject_cast<const QCheckBox*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width();
        } else if (qobject_cast<const QRadioButton*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width();
        } else {
            continue;
        }
        const QString shown = QString(text).remove(QLatin1Char('&'));
        const int need = widestLine(b->fontMetrics(), shown);
        if (need > room)
            found << describe(b, shown, need, room);
    }
    return found;
}

// True when the widget paints more than one flat colour inside its edge: some pixels away from
// the border differ clearly from the colour that covers most of it. A failed picture, a blank
// tile or a bare default button all fail.
inline bool paintsPicture(QWidget* w) {
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (img.width() < 6 || img.height() < 6)
        return false;
    const QRect inside = img.rect().adjusted(2, 2, -2, -2);
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[img.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb px = img.pixel(x, y);
            ink += qAbs(qRed(px) - qRed(ground)) + qAbs(qGreen(px) - qGreen(ground)) +
                               qAbs(qBlue(px) - qBlue(ground)) >
                           90
                       ? 1
                       : 0;
        }
    return ink >= qMax(4, inside.width() * inside.height() / 100);
}

// Names of the given controls under root that are missing or paint no picture.
inline QStringList blankPictures(const QWidget* root, const QStringList& objectNames) {
    QStringList blank;
    for (const QString& name : objectNames) {
        QWidget* w = root->findChild<QWidget*>(name);
        if (!w || !paintsPicture(w))
            blank << name;
    }
    return blank;
}

// Visible buttons under root without caption or icon that look like Qt's bare default button
// of their size: a grey stub that shows its user nothing to press. Swatches, pictures and
// see-through hit areas over a picture all differ from it.
inline QStringList bareButtons(const QWidget* root) {
    QStringList bare;
    const QWidget* window = root->window();
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(window) || !b->text().isEmpty() || !b->icon().isNull() || b->width() < 6 ||
            b->height() < 6)
            continue;
        QPushButton plain;
        plain.setAttribute(Qt::WA_DontShowOnScreen);
        plain.resize(b->size());
        const QImage mine = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage standard = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (mine.size() != standard.size())
            continue;
        int same = 0;
        for (int y = 0; y < mine.height(); ++y)
            for (int x = 0; x < mine.width(); ++x)
                same += mine.pixel(x, y) == standard.pixel(x, y);
        if (same * 100 >= mine.width() * mine.height() * 95)
            bare << QStringLiteral("QPushButton %1 (%2x%3) is a bare default button")
                        .arg(b->objectName())
                        .arg(b->width())
                        .arg(b->height());
    }
    return bare;
}

// Everything a person would see as unfinished in a shown window: cut texts and bare buttons.
inline QStringList windowProblems(const QWidget* root) { return clippedTexts(root) + bareButtons(root); }

// windowProblems as a test's condition: true when there is none, else each one is printed.
inline bool looksFinished(const QWidget* root, const QString& what) {
    const QStringList problems = windowProblems(root);
    for (const QString& p : problems)
        qWarning("%s: %s", qPrintable(what), qPrintable(p));
    return problems.isEmpty();
}

// What differs in a menu from the main menu's look: a white menu with a light grey edge, and
// beside each entry without an icon nothing but white (Qt's own look puts a check box or a
// sunken icon column there). One description per difference.
inline QStringList menuLookProblems(QMenu* menu) {
    QStringList found;
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    const QImage img = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (img.pixelColor(0, img.height() / 2) != QColor(0xe1, 0xe1, 0xe1))
        found << QStringLiteral("edge %1").arg(img.pixelColor(0, img.height() / 2).name());
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->icon().isNull())
            continue;
        const QRect r = menu->actionGeometry(a);
        int marks = 0;
        for (int y = r.top() + 1; y < r.bottom(); ++y)
            for (int x = r.left() + 1; x < r.left() + 14; ++x)
                marks += img.pixel(x, y) != qRgb(255, 255, 255);
        if (marks > 0)
            found << QStringLiteral("%1 px beside \"%2\"").arg(marks).arg(a->text().trimmed());
    }
    return found;
}

} // namespace lookcheck
