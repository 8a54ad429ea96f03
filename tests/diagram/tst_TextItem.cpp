// A spear's title measured and painted against a plain text item holding the same text and
// font, and kept free of a text control on the paths a diagram takes.
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QTextDocument>

#include "diagram/QuorScene.h"
#include "diagram/SpearItem.h"
#include "diagram/TextItem.h"

namespace {
// The names are those used in the font column. Any name not matched above ends up as the bold
// italic Sans, so a misspelt row would silently test that font.
QFont fontNamed(const QString& name) {
    if (name == QLatin1String("default"))
        return QFont();
    // If this font is not installed Qt substitutes another; the comparisons still hold because
    // both items get the same request.
    if (name == QLatin1String("cjk 12"))
        return QFont(QStringLiteral("WenQuanYi Micro Hei"), 12);
    QFont font(QStringLiteral("Sans"), 15, QFont::Bold);
    font.setItalic(true);
    return font;
}

// What a plain text item with this text and font shows, drawn into an image.
QImage pictureOf(QGraphicsItem* item, QStyle::State state = QStyle::State_None) {
    QImage image(420, 160, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The 10 pixel margin leaves room for a frame on the box's edge. The selection test adds the
    // same 10 to find its pixel, so change both together.
    painter.translate(10, 10);
    QStyleOptionGraphicsItem option;
    option.state = state;
    option.rect = item->boundingRect().toAlignedRect();
    // An item may limit its drawing to the exposed rectangle, so it is set to the whole box, as
    // for a full repaint.
    option.exposedRect = item->boundingRect();
    item->paint(&painter, &option, nullptr);
    return image;
}

const QString kChinese = QStringLiteral("\u6d4b\u8bd5\u4e00\u4e0b\u6807\u9898\u7684\u957f\u5ea6\u4efb\u52a1");
} // namespace

// Each layout test sets up a TextItem and a QGraphicsTextItem alike and asks for equal sizes,
// boxes and pixels, so Qt's own layout is the measure and no expected numbers depend on installed
// fonts.
class tst_TextItem : public QObject {
    Q_OBJECT
private slots:
    void measuresAndPaintsLikeADocument_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("font");
        const QStringList fonts{QStringLiteral("default"), QStringLiteral("cjk 12"),
                                QStringLiteral("bold italic 15")};
        // The texts aim at layout corners: nothing at all, outer spaces, a tab, paragraph breaks,
        // a line break inside a paragraph (U+2028) and a final newline, which leaves an empty last
        // paragraph.
        const QList<QPair<const char*, QString>> texts{
            {"empty", QString()},
            {"latin", QStringLiteral("title text")},
            {"chinese", kChinese},
            {"mixed", QStringLiteral("Plan \u8ba1\u5212 (3)")},
            {"spaces around", QStringLiteral("  lead and trail  ")},
            {"tab", QStringLiteral("a\tb")},
            {"two paragraphs", QStringLiteral("first\nsecond line")},
            {"carriage return", QStringLiteral("one\r\ntwo")},
            {"line separator", QStringLiteral("one\u2028two")},
            {"trailing newline", QStringLiteral("end\n")},
        };
        // Ten texts in three fonts give 30 rows.
        for (const QString& font : fonts)
            for (const auto& text : texts)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(text.first), font)))
                    << text.second << font;
    }
    void measuresAndPaintsLikeADocument() {
        QFETCH(QString, text);
        QFETCH(QString, font);
        QGraphicsTextItem plain;
        plain.setFont(fontNamed(font));
        plain.setPlainText(text);
        TextItem title(QString(), nullptr);
        title.setFont(fontNamed(font));
        title.setPlainText(text);
        // Size, box and picture are read before document() is called, so they come from the
        // title's own layout and not from a document made for the occasion.
        QCOMPARE(title.documentSize(), plain.document()->size());
        QCOMPARE(title.boundingRect(), plain.boundingRect());
        QCOMPARE(pictureOf(&title), pictureOf(&plain));
        // Asked for afterwards, the document holds the same and measures the same.
        QCOMPARE(title.document()->toPlainText(), plain.toPlainText());
        QCOMPARE(title.document()->size(), plain.document()->size());
    }

    void fixedTextWidthBreaksLinesLikeADocument_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::newRow("short, wide") << QStringLiteral("x") << 300.0;
        QTest::newRow("latin, narrow") << QStringLiteral("title text that breaks") << 40.0;
        // There are no spaces to break at here, so the lines have to break between characters.
        QTest::newRow("chinese, narrow") << kChinese << 60.0;
    }
    void fixedTextWidthBreaksLinesLikeADocument() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QGraphicsTextItem plain(text);
        plain.setTextWidth(width);
        TextItem title(text, nullptr);
        title.setTextWidth(width);
        QCOMPARE(title.documentSize(), plain.document()->size());
        QCOMPARE(pictureOf(&title), pictureOf(&plain));
        // Back to no width: measured by the title's own layout again.
        title.setTextWidth(-1);
        // -1 is Qt's value for no fixed width.
        plain.setTextWidth(-1);
        QCOMPARE(title.documentSize(), plain.document()->size());
    }

    void sizeFollowsEveryChange() {
        QGraphicsScene scene;
        auto* title = new TextItem(QStringLiteral("ab"), nullptr);
        // The scene takes ownership of the title, so it is not deleted here. Being in a scene also
        // means a size change has to be announced to it.
        scene.addItem(title);
        QGraphicsTextItem plain(QStringLiteral("ab"));
        QCOMPARE(title->boundingRect(), plain.boundingRect());
        title->setPlainText(kChinese);
        plain.setPlainText(kChinese);
        QCOMPARE(title->boundingRect(), plain.boundingRect());
        // Two changes before anyone looks: the size read is that of both.
        title->setFont(fontNamed(QStringLiteral("cjk 12")));
        title->setPlainText(QStringLiteral("abc"));
        plain.setFont(fontNamed(QStringLiteral("cjk 12")));
        plain.setPlainText(QStringLiteral("abc"));
        QCOMPARE(title->boundingRect(), plain.boundingRect());
        // The title sits at the origin without a transform, so its scene box equals its own box.
        QCOMPARE(title->sceneBoundingRect(), plain.boundingRect());
        // Once made, the document follows the title.
        QTextDocument* document = title->document();
        title->setPlainText(QStringLiteral("later"));
        title->setFont(QFont());
        // The pointer was taken before the two changes: the existing document must be updated, not
        // replaced by a new one.
        QCOMPARE(document->toPlainText(), QStringLiteral("later"));
        QCOMPARE(document->defaultFont(), QFont());
        plain.setFont(QFont());
        plain.setPlainText(QStringLiteral("later"));
        QCOMPARE(title->documentSize(), plain.document()->size());
    }

    void selectedTitleShowsTheDashedFrame() {
        TextItem title(QStringLiteral("title"), nullptr);
        const QImage normal = pictureOf(&title);
        const QImage selected = pictureOf(&title, QStyle::State_Selected);
        // The frame runs along the edge of the box, which the text never reaches.
        const QRectF box = title.boundingRect().translated(10, 10);
        // The middle of the top edge, moved by the margin used in pictureOf; a box starting at 0
        // puts it in pixel row 10.
        const QPoint onEdge(qRound(box.center().x()), qFloor(box.top()));
        // White without selection shows that the colour found in the selected picture belongs to
        // the frame.
        QCOMPARE(normal.pixelColor(onEdge), QColor(Qt::white));
        QVERIFY(selected.pixelColor(onEdge) != QColor(Qt::white));
    }

    // The title's hit area is its box, and mouse, hover and paint never make it build a text
    // control: a diagram of thousands of titles would pay for each.
    void aShownDiagramMakesNoTextControl() {
        QuorScene scene;
        QGraphicsView view(&scene);
        view.resize(400, 300);
        auto* head = new SpearItem(QStringLiteral("h"), 0, 20);
        auto* spear = new SpearItem(QStringLiteral("title"), 0, 20);
        // Hung below the head first, so adding the head to the scene brings this spear along and
        // the scene owns both.
        spear->setParentItem(head);
        scene.addItem(head);
        head->updatePosition();
        head->setLine(0, 0, -300, 0);
        spear->setOffset(60);
        spear->updatePosition();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        TextItem* title = spear->textItem();
        const QRectF box = title->boundingRect();
        QVERIFY(title->contains(box.center()));
        // One unit past the corner must already miss, so the hit area has no extra margin.
        QVERIFY(!title->contains(box.bottomRight() + QPointF(1, 1)));
        QCOMPARE(title->shape().boundingRect(), box);
        const QPoint onText = view.mapFromScene(title->mapToScene(box.center()));
        // Move, click, double click, key and repaint are sent in turn because each could be the
        // event that makes a text item build its control.
        QTest::mouseMove(view.viewport(), onText);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, onText);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, onText);
        QTest::keyClick(view.viewport(), Qt::Key_A);
        view.viewport()->repaint();
        // Proves that the clicks arrived; without it the next check would also pass if every event
        // had missed the title.
        QVERIFY(title->isSelected() || spear->isSelected());
        // QGraphicsTextItem makes its text control a QObject child of itself, so having no
        // children means none was built.
        QVERIFY(title->findChildren<QObject*>().isEmpty());
        // The typed A must not have reached the text.
        QCOMPARE(title->toPlainText(), QStringLiteral("title"));
    }
};

QTEST_MAIN(tst_TextItem)
#include "tst_TextItem.moc"
