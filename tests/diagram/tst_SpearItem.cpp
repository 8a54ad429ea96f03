// A spear by itself: display text, sizes, line, the places of its text and badges, extent,
// and what its painting puts on the page.
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QTextDocument>
#include <QtMath>

#include "EditorFixture.h"
#include "diagram/QuorScene.h"
#include "diagram/SpearItem.h"
#include "diagram/SpearStyle.h"
#include "diagram/TaskStatusItem.h"
#include "diagram/TextItem.h"

using namespace editortest;

namespace {
// A badge of a known width.
class BoxItem : public QGraphicsItem {
public:
    // The width serves as the height too, and the box starts at (0, 0). A BoxItem(16) is a 16 by
    // 16 square whose half is 8, which keeps the expected badge positions easy to work out by
    // hand.
    explicit BoxItem(double width) : m_width(width) {}
    QRectF boundingRect() const override { return QRectF(0, 0, m_width, m_width); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    double m_width;
};

// A head spear with one child spear of the given direction; the child's text gets a fixed
// width, so its sizes are known.
struct Bone {
    // The head is held by value and is the graphics parent of child, so its destructor deletes the
    // child. That is why Bone has no delete of its own; a test must not delete child's parent
    // chain by hand either.
    SpearItem head{QStringLiteral("head"), 0, 20};
    SpearItem* child;
    // The default text width of 40 is what the size tests count on when they pass a direction
    // alone.
    explicit Bone(int direction, double textWidth = 40) {
        child = new SpearItem(QStringLiteral("x"), direction, 20);
        child->setParentItem(&head);
        child->textItem()->setTextWidth(textWidth);
    }
};

// Calls paint() directly, without a scene or view, so item coordinates equal image pixels: a line
// set from x 180 to 20 at y 50 is found at those very pixels. The page starts white, so a white
// pixel means that nothing was painted there. Lines outside 200 by 100 would leave no trace.
QImage paintOf(SpearItem* spear, QStyle::State state = QStyle::State_None) {
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    option.state = state;
    spear->paint(&painter, &option, nullptr);
    return image;
}

// Compares each axis on its own with an absolute tolerance. It is meant for points that come out
// of sines, tangents or rotations, where an exact comparison could fail on rounding.
bool near(const QPointF& a, const QPointF& b, double eps = 0.01) {
    return qAbs(a.x() - b.x()) < eps && qAbs(a.y() - b.y()) < eps;
}
} // namespace

// Each slot builds its own spears and models, so the order of the slots doesn't matter. A slot
// ending in _data supplies the rows for the slot with the same name, which then runs once for each
// row.
class tst_SpearItem : public QObject {
    Q_OBJECT
private slots:
    void newSpearKeepsItsArguments() {
        SpearItem spear(QStringLiteral("title"), -1, 20);
        QCOMPARE(spear.direction(), -1);
        QCOMPARE(spear.offset(), 0.0);
        QVERIFY(!spear.treeItem());
        QVERIFY(spear.textDisplay().isEmpty());
        QVERIFY(spear.isMovable());
        // setOffset adds to the offset already there instead of replacing it: 0 + 5 + 5 gives the
        // 10 below. Code that calls it twice on the same spear moves the spear twice.
        spear.setOffset(5);
        spear.setOffset(5);
        QCOMPARE(spear.offset(), 10.0);
    }

    void displayTextFollowsTheTextCount_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cut") << 6 << "abcdefgh"
                             << "abcdef";
        QTest::newRow("equal length") << 6 << "abcdef"
                                      << "abcdef";
        // A count of zero or less means no cut, so an empty display can't be asked for through the
        // count.
        QTest::newRow("zero shows all") << 0 << "abcdefgh"
                                        << "abcdefgh";
        QTest::newRow("negative shows all") << -3 << "abcdefgh"
                                            << "abcdefgh";
        QTest::newRow("one") << 1 << "abc"
                             << "a";
    }
    void displayTextFollowsTheTextCount() {
        QFETCH(int, count);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QuorModel model;
        load(model, node(QStringLiteral("h"), {node(QStringLiteral("a"), {}, {{"title", title}})}));
        const QModelIndex a = byUuid(model, QStringLiteral("a"));
        // The count is stored in the node before the spear gets its index, and the display is read
        // right after setModelIndex with no refresh in between.
        model.getTreeItem(a)->setSpearStyle(QJsonObject{{"textCount", count}});
        SpearItem spear(title, 0, 20);
        spear.setModelIndex(a);
        QCOMPARE(spear.textDisplay(), shown);
        QCOMPARE(spear.textItem()->toPlainText(), shown);
        // The cut reaches the display string and the text item, while text() still returns the
        // whole title. Editing must start from text(), or the part behind the cut would be lost.
        QCOMPARE(spear.text(), title);
    }

    // The cut needs an opening parenthesis directly followed by a digit. "Plan(3 open)" gives
    // "Plan", "(1) all" has nothing before the parenthesis and gives an empty string, and "(x)" is
    // left alone.
    void headNodeDisplayStopsBeforeANumberInParentheses_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("display");
        QTest::newRow("word then number") << "Plan(3 open)"
                                          << "Plan";
        QTest::newRow("starts with number") << "(1) all"
                                            << "";
        QTest::newRow("parenthesis without digit") << "Plan (x)"
                                                   << "Plan (x)";
    }
    void headNodeDisplayStopsBeforeANumberInParentheses() {
        QFETCH(QString, title);
        QFETCH(QString, display);
        QuorModel model;
        load(model, node(QStringLiteral("h"), {node(QStringLiteral("a"))}, {{"title", title}}));
        // Count 0 turns off the cut by length, so that whatever is missing from the display was
        // taken off by the parenthesis rule.
        model.getTreeItem(model.index(0, 0))->setSpearStyle(QJsonObject{{"textCount", 0}});
        SpearItem spear(title, 0, 20);
        spear.setModelIndex(model.index(0, 0));
        QCOMPARE(spear.textDisplay(), display);
        // For the head, the text item and textDisplay() differ: the item shows the full title, and
        // just the returned string is shortened.
        QCOMPARE(spear.textItem()->toPlainText(), title);
        // Below the head no cut is made.
        const QModelIndex a = byUuid(model, QStringLiteral("a"));
        model.getTreeItem(a)->setSpearStyle(QJsonObject{{"textCount", 0}});
        SpearItem other(title, 0, 20);
        other.setModelIndex(a);
        QCOMPARE(other.textDisplay(), title);
    }

    void widthSumsChildrenByTrack() {
        Bone bone(0);
        const double headW = bone.head.textWidth();
        // The child is already parented to the head here, yet the width is that of the head's text
        // alone. Children count only through sumChildSize, not through being in the item tree.
        QCOMPARE(bone.head.spearWidth(), headW);
        // The same three widths go to both spears, so the two ways of adding them up can be
        // compared. The head puts children on two sides in turn and takes the longer side, max(10
        // + 30, 20) = 40; the horizontal child adds them in one row, 10 + 20 + 30 = 60.
        for (double w : {10.0, 20.0, 30.0}) {
            bone.head.sumChildSize(QSizeF(w, 5));
            bone.child->sumChildSize(QSizeF(w, 5));
        }
        // Head: 10 + 30 on one side against 20 on the other.
        QCOMPARE(bone.head.spearWidth(), headW + 40);
        QCOMPARE(bone.child->spearWidth(), 40.0 + 60);
    }

    void slantingWidthAddsTheWidestChild() {
        Bone bone(1, 40);
        // 0.34202 is the cosine of 70 degrees, the slant of the bone. A text 40 wide therefore
        // takes about 13.7 horizontally, and the text height is added to that.
        const double base = bone.child->textHeight() + 40 * 0.34202;
        QCOMPARE(bone.child->spearWidth(), base);
        bone.child->sumChildSize(QSizeF(70, 1));
        bone.child->sumChildSize(QSizeF(25, 1));
        // Children of a slanting bone lie one above the other, so their widths don't add up: the
        // wider one, 70, counts and 25 changes nothing.
        QCOMPARE(bone.child->spearWidth(), base + 70);
    }

    void slantingHeight_data() {
        QTest::addColumn<double>("textWidth");
        QTest::addColumn<double>("height");
        // The bone is as long as the larger of its text and the sum of its children's heights,
        // plus 30. The children give 15 + 25 = 40, so a text of 30 yields 40 + 30 = 70, and a text
        // of 50 yields 50 + 30 = 80.
        QTest::newRow("children longer") << 30.0 << 70.0;
        QTest::newRow("text longer") << 50.0 << 80.0;
    }
    void slantingHeight() {
        QFETCH(double, textWidth);
        QFETCH(double, height);
        Bone bone(-1, textWidth);
        bone.child->sumChildSize(QSizeF(1, 15));
        bone.child->sumChildSize(QSizeF(1, 25));
        QCOMPARE(bone.child->spearHeight(), height);
    }

    void horizontalHeightDependsOnTheParentsDirection_data() {
        QTest::addColumn<int>("parentDirection");
        QTest::addColumn<bool>("added");
        // Under a downward bone the children's heights are added to the leaf's own height; under
        // an upward bone the larger of the two is taken.
        QTest::newRow("below a downward bone") << 1 << true;
        QTest::newRow("below an upward bone") << -1 << false;
    }
    void horizontalHeightDependsOnTheParentsDirection() {
        QFETCH(int, parentDirection);
        QFETCH(bool, added);
        Bone bone(parentDirection);
        auto* leaf = new SpearItem(QStringLiteral("y"), 0, 20);
        leaf->setParentItem(bone.child);
        // The leaf's own height is its text height plus 20. It is read from the leaf and not
        // written as a number, because the text height depends on the font of the machine.
        const double own = leaf->textHeight() + 20;
        // The child is made 7 taller than the leaf itself, so that the maximum and the sum give
        // different results: own + 7 against own + own + 7.
        leaf->sumChildSize(QSizeF(1, own + 7));
        QCOMPARE(leaf->spearHeight(), added ? own + own + 7 : own + 7);
        // initData clears the sums collected so far. Without it the child of height 3 would come
        // on top of the earlier one; after it, the result is own + 3 below a downward bone and
        // plain own below an upward one, since 3 is the smaller height.
        leaf->initData(0);
        leaf->sumChildSize(QSizeF(1, 3));
        QCOMPARE(leaf->spearHeight(), added ? own + 3 : own);
    }

    void backboneAngle_data() {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("angle");
        // The angle is atan(5 / length), but never more than the cap. The two meet at a length of
        // about 2292: for 2000 the formula gives 0.0025 and the cap applies, for 2300 it gives
        // about 0.00217 and the formula applies. The last two rows stand on either side of that
        // point.
        QTest::newRow("capped") << 1000.0 << 0.002181661564992912;
        QTest::newRow("long") << 3000.0 << std::atan(5.0 / 3000.0);
        QTest::newRow("just below the cap length") << 2000.0 << 0.002181661564992912;
        QTest::newRow("just above it") << 2300.0 << std::atan(5.0 / 2300.0);
    }
    void backboneAngle() {
        QFETCH(double, length);
        QFETCH(double, angle);
        Bone bone(1);
        bone.head.setLine(0, 0, -length, 0);
        QCOMPARE(bone.head.backboneAngle(), angle);
        // Only the head has a wedge. A spear below it reports 0, whatever its own line is.
        QCOMPARE(bone.child->backboneAngle(), 0.0);
    }

    void headLineRunsLeftByItsWidth() {
        SpearItem head(QStringLiteral("h"), 0, 20);
        head.textItem()->setTextWidth(300);
        head.updatePosition();
        // The root is at the origin and the line runs towards negative x, so the tail is at -300.
        // Expected positions in the other tests are negative for the same reason.
        QCOMPARE(head.line(), QLineF(0, 0, -300, 0));
        QVERIFY(!head.statusItem()->isVisible());
    }

    void slantingBoneLeavesTheBackboneAt70Degrees_data() {
        QTest::addColumn<int>("direction");
        QTest::newRow("down") << 1;
        QTest::newRow("up") << -1;
    }
    void slantingBoneLeavesTheBackboneAt70Degrees() {
        QFETCH(int, direction);
        Bone bone(direction, 70); // height 70 + 30
        bone.head.textItem()->setTextWidth(500);
        // The head gets its line before the child is placed, because the child's root is measured
        // along that line and on the edge of its wedge.
        bone.head.updatePosition();
        bone.child->setOffset(100);
        bone.child->updatePosition();
        const QLineF line = bone.child->line();
        QCOMPARE(bone.child->spearHeight(), 100.0);
        // The bone is 100 long and leans back by 70 degrees: dx = -100 * cos 70 = -34.202 for both
        // directions, and dy = 100 * sin 70 = 93.969, with the direction as its sign.
        QVERIFY(qAbs(line.dx() - -34.202) < 0.001);
        QVERIFY(qAbs(line.dy() - direction * 93.969) < 0.001);
        // The root sits on the edge of the backbone wedge, 100 along it.
        const double halfThickness = std::tan(bone.head.backboneAngle()) * (500 - 100);
        QVERIFY(near(line.p1(), QPointF(-100, direction * halfThickness)));
    }

    void horizontalBoneLiesAlongItsSlantingParent() {
        Bone bone(1, 70);
        bone.head.textItem()->setTextWidth(500);
        bone.head.updatePosition();
        // The slanting parent must have its line before the leaf is placed; the leaf takes its
        // root from it.
        bone.child->updatePosition();
        auto* leaf = new SpearItem(QStringLiteral("y"), 0, 20);
        leaf->setParentItem(bone.child);
        leaf->textItem()->setTextWidth(60);
        leaf->setOffset(50);
        leaf->updatePosition();
        const QLineF parent = bone.child->line();
        // Walks 50 units from the parent's root towards its end. The parent is 70 + 30 = 100 long,
        // so this is its middle. The offset is measured along the slanted line, not along x or y.
        const QPointF along = parent.p1() + (parent.p2() - parent.p1()) * (50 / parent.length());
        QVERIFY(near(leaf->line().p1(), along));
        QCOMPARE(leaf->line().dy(), 0.0);
        QCOMPARE(leaf->line().dx(), -60.0);
    }

    void textSitsAgainstTheRoot_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("rotation");
        // A factor of 1 stands for the full width or height, so (1, 1) is the bottom right corner
        // and (1, 0) the top right one, both before rotation.
        QTest::addColumn<QPointF>("corner"); // in the text's own coordinates, 1 = width/height
        QTest::addColumn<QPointF>("fromRoot");
        QTest::newRow("horizontal: bottom right 10 before the root")
            << 0 << 0.0 << QPointF(1, 1) << QPointF(-10, 0);
        // The sign of the rotation is opposite to the direction, which keeps the text along the
        // bone. The corner that touches the root changes with it, from bottom right to top right.
        QTest::newRow("upward: bottom right at the root") << -1 << 70.0 << QPointF(1, 1) << QPointF(0, 0);
        QTest::newRow("downward: top right at the root") << 1 << -70.0 << QPointF(1, 0) << QPointF(0, 0);
    }
    void textSitsAgainstTheRoot() {
        QFETCH(int, direction);
        QFETCH(double, rotation);
        QFETCH(QPointF, corner);
        QFETCH(QPointF, fromRoot);
        Bone bone(direction, 45);
        bone.head.textItem()->setTextWidth(400);
        bone.head.updatePosition();
        bone.child->setOffset(60);
        bone.child->updatePosition();
        TextItem* text = bone.child->textItem();
        QCOMPARE(text->rotation(), rotation);
        // mapToParent applies the rotation and the position of the text, and gives the corner in
        // the spear's coordinates, the same ones its line is in.
        const QPointF c = text->mapToParent(
            QPointF(corner.x() * bone.child->textWidth(), corner.y() * bone.child->textHeight()));
        QVERIFY2(near(c, bone.child->line().p1() + fromRoot, 0.05),
                 qPrintable(QStringLiteral("%1,%2").arg(c.x()).arg(c.y())));
    }

    void badgePlaces() {
        Bone bone(0);
        bone.child->setLine(0, 0, -200, 30);
        bone.child->setLinkItem(new BoxItem(16));
        // The link badge goes half its width beyond the far end of the line: -200 - 16 / 2 = -208,
        // at the height of that end.
        QCOMPARE(bone.child->linkBuddyPosition(), QPointF(-208, 30));
        bone.child->setExpandBuddy(new BoxItem(10));
        // An expand badge pushes the link badge out by half of its own width as well: -208 - 10 /
        // 2 = -213.
        QCOMPARE(bone.child->linkBuddyPosition(), QPointF(-213, 30));
        QCOMPARE(bone.child->expandBuddyPosition(), QPointF(0, -8));
        // The state badge is placed relative to the text's position. From (-50, -12) the shift is
        // (-10, +10) for a horizontal spear, (-20, -10) for an upward one and none for a downward
        // one.
        bone.child->textItem()->setPos(-50, -12);
        QCOMPARE(bone.child->TaskStateItemPosition(), QPointF(-60, -2));
        // No updatePosition follows the change of direction, so both places have to be worked out
        // from the current direction at the time of the call.
        bone.child->setDirection(-1);
        QCOMPARE(bone.child->TaskStateItemPosition(), QPointF(-70, -22));
        QCOMPARE(bone.child->expandBuddyPosition(), QPointF(-5, 0));
        bone.child->setDirection(1);
        QCOMPARE(bone.child->TaskStateItemPosition(), QPointF(-50, -12));
        QCOMPARE(bone.child->expandBuddyPosition(), QPointF(-10, -10));
    }

    void replacingABadgeDropsTheOldOne() {
        QGraphicsScene scene;
        auto* spear = new SpearItem(QStringLiteral("x"), 0, 20);
        scene.addItem(spear);
        auto* first = new BoxItem(4);
        spear->setLinkItem(first);
        QCOMPARE(first->parentItem(), spear);
        spear->setLinkItem(new BoxItem(5));
        // The old badge is compared by address and not dereferenced, as it may be gone by now. The
        // new badge was allocated before setLinkItem ran, so it can't have taken over the same
        // address.
        QVERIFY(!scene.items().contains(first));
        // Null is a valid argument and leaves the spear without a link badge.
        spear->setLinkItem(nullptr);
        QVERIFY(!spear->linkItem());
    }

    void horizontalExtent() {
        Bone bone(0, 50);
        bone.child->setLine(0, 0, -100, 0);
        bone.child->textItem()->setPos(-60, -14);
        const double bottom = qMax(0.0, -14 + bone.child->textHeight());
        // The extent is the union of the line and the text, grown by 10.5 on each side. The line
        // spans x from -100 to 0 and holds the text, hence -110.5 and a width of 100 + 21. The top
        // is -14 - 10.5 = -24.5, and the bottom is the lower of the text's edge and the line at 0.
        QCOMPARE(bone.child->boundingRect(), QRectF(-110.5, -24.5, 121, bottom + 14 + 21));
    }

    void childSpearsInOrderAndOutOfRange() {
        SpearItem head(QStringLiteral("h"), 0, 20);
        auto* a = new SpearItem(QStringLiteral("a"), 1, 20);
        auto* b = new SpearItem(QStringLiteral("b"), -1, 20);
        a->setParentItem(&head);
        b->setParentItem(&head);
        QCOMPARE(head.childCount(), 2);
        QCOMPARE(head.childSpear(1), b);
        // An index outside the children gives null, on both ends of the range, so callers have to
        // check the result.
        QVERIFY(!head.childSpear(2));
        QVERIFY(!head.childSpear(-1));
        QCOMPARE(b->depth(), 1);
        QVERIFY(head.isHeader());
        QVERIFY(!a->isHeader());
        // Folding the head hides its direct children, and setMoving below passes the flag on to
        // them in the same way.
        head.setExpand(false);
        QVERIFY(!a->isVisible() && !b->isVisible());
        head.setMoving(true);
        QVERIFY(a->isMoving() && b->isMoving());
    }

    void unmovableBoneIsThinAndRed() {
        QuorModel model;
        load(model, node(QStringLiteral("h"), {node(QStringLiteral("a"), {}, {{"ismovable", false}})}));
        const QModelIndex a = byUuid(model, QStringLiteral("a"));
        SpearStyle style;
        // A wide blue pen is given to the node so that the red, thin line can't be mistaken for a
        // missing style: being unmovable overrides both the colour and the width.
        style.setBroderPen(SpearStyle::ssNormal, QPen(QBrush(Qt::blue), 5));
        QJsonObject json;
        style.write(json);
        model.getTreeItem(a)->setSpearStyle(json);
        SpearItem head(QStringLiteral("h"), 0, 20);
        auto* spear = new SpearItem(QStringLiteral("a"), 0, 20);
        spear->setParentItem(&head);
        spear->setModelIndex(a);
        spear->setLine(180, 50, 20, 50);
        const QImage image = paintOf(spear);
        QCOMPARE(image.pixelColor(100, 50), QColor(Qt::red));
        // Two pixels off the axis is within reach of a pen 5 wide but not of a thin one, so this
        // pixel tells the width and the one at y 50 tells the colour.
        QCOMPARE(image.pixelColor(100, 52), QColor(Qt::white));
        // Only the node changes here; the spear isn't given its index again. The second painting
        // must therefore read the flag and the pen from the node anew.
        model.getTreeItem(a)->setSpearItemIsMovable(true);
        const QImage styled = paintOf(spear);
        QCOMPARE(styled.pixelColor(100, 50), QColor(Qt::blue));
        QCOMPARE(styled.pixelColor(100, 52), QColor(Qt::blue));
    }

    void boneWithoutStyleIsBlackAndThin() {
        SpearItem head(QStringLiteral("h"), 0, 20);
        auto* spear = new SpearItem(QStringLiteral("a"), 0, 20);
        spear->setParentItem(&head);
        // No index was set, so there is no node to take a style from, and painting and font() have
        // to fall back to defaults.
        spear->setLine(180, 50, 20, 50);
        const QImage image = paintOf(spear);
        QCOMPARE(image.pixelColor(100, 50), QColor(Qt::black));
        QCOMPARE(image.pixelColor(100, 52), QColor(Qt::white));
        QCOMPARE(spear->font(), QFont());
    }

    void movingBoneDrawsNoLineButItsMarker() {
        SpearItem head(QStringLiteral("h"), 0, 20);
        auto* spear = new SpearItem(QStringLiteral("a"), 0, 20);
        spear->setParentItem(&head);
        spear->setLine(180, 50, 20, 50);
        spear->setMoving(true);
        QImage image = paintOf(spear);
        // A pixel on the line but away from its middle at x 100, where the marker will stand, so
        // it stays white before and after linking.
        QCOMPARE(image.pixelColor(60, 50), QColor(Qt::white));
        spear->setLinked(true, 0);
        image = paintOf(spear);
        // No children: the marker sits halfway along the line.
        QCOMPARE(image.pixelColor(100, 50), QColor(Qt::black));
        QCOMPARE(image.pixelColor(60, 50), QColor(Qt::white));
        // Being linked decides the state even while the spear is also moving.
        QCOMPARE(spearStateOf(spear), SpearStyle::ssLinked);
    }

    // The title takes its colours from its node's style, for the state it is painted in.
    void titleTakesTheColoursOfItsState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("styleState");
        QTest::addColumn<bool>("highlighted");
        // The normal state also has a background colour in the style, yet none is painted: the
        // page must stay white. The other three states fill theirs.
        QTest::newRow("normal") << int(QStyle::State_None) << false << int(SpearStyle::ssNormal) << false;
        QTest::newRow("hovered") << int(QStyle::State_MouseOver) << false << int(SpearStyle::ssHovered)
                                 << true;
        QTest::newRow("selected") << int(QStyle::State_Selected) << false << int(SpearStyle::ssSelected)
                                  << true;
        QTest::newRow("linked") << int(QStyle::State_None) << true << int(SpearStyle::ssLinked) << true;
    }
    void titleTakesTheColoursOfItsState() {
        QFETCH(int, state);
        QFETCH(bool, linked);
        QFETCH(int, styleState);
        QFETCH(bool, highlighted);
        QuorModel model;
        load(model, node(QStringLiteral("h"), {node(QStringLiteral("a"))}));
        const QModelIndex a = byUuid(model, QStringLiteral("a"));
        SpearStyle style;
        for (int s = SpearStyle::ssNormal; s <= SpearStyle::ssLinked; ++s) {
            // Each state gets colours of its own, red for the text and green for the background:
            // state 0 has 1, state 1 has 11, and so on. A mix-up of states or of the two colours
            // thus shows in the compared value.
            style.setTextColor(SpearStyle::SpearState(s), QColor(10 * s + 1, 0, 0));
            style.setTextBkColor(SpearStyle::SpearState(s), QColor(0, 10 * s + 1, 0));
        }
        QJsonObject json;
        style.write(json);
        model.getTreeItem(a)->setSpearStyle(json);
        SpearItem head(QStringLiteral("h"), 0, 20);
        auto* spear = new SpearItem(QStringLiteral("a"), 0, 20);
        spear->setParentItem(&head);
        spear->setModelIndex(a);
        spear->setLinked(linked, 0);
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        option.state = QStyle::State(state);
        // The option's rectangle is much larger than the title, which makes it visible that the
        // background fills this rectangle and not just the text's box.
        option.rect = QRect(0, 0, 200, 100);
        spear->textItem()->paint(&painter, &option, nullptr);
        // The painter is ended before the image is read, so that all drawing has reached the
        // pixels.
        painter.end();
        // The hovered and selected states are known to the title through the option alone, so its
        // text colour is set during paint(). Read before painting, it would not yet match the
        // state.
        QCOMPARE(spear->textItem()->defaultTextColor(), QColor(10 * styleState + 1, 0, 0));
        // Far from the title's own box, inside what the option asks to be painted.
        QCOMPARE(image.pixelColor(190, 90),
                 highlighted ? QColor(0, 10 * styleState + 1, 0) : QColor(Qt::white));
    }

    void markerStandsBetweenChildren() {
        SpearItem head(QStringLiteral("h"), 0, 20);
        auto* spear = new SpearItem(QStringLiteral("a"), 0, 20);
        spear->setParentItem(&head);
        spear->setLine(190, 50, 10, 50);
        const double starts[] = {170, 130, 90};
        for (double x : starts) {
            auto* child = new SpearItem(QStringLiteral("c"), 1, 20);
            child->setParentItem(spear);
            // The start of each child lies on the parent's line at y 50. These starts, 170, 130
            // and 90, split the line into the gaps between which the marker is placed.
            child->setLine(x, 50, x - 5, 60);
        }
        spear->setMoving(true);
        spear->setLinked(true, 3);
        // Halfway between the third child's start (90) and the far end (10).
        QImage image = paintOf(spear);
        QCOMPARE(image.pixelColor(50, 50), QColor(Qt::black));
        QCOMPARE(image.pixelColor(80, 50), QColor(Qt::white));
        // Position 1 is the gap after the first child: halfway between 170 and 130 is 150. The
        // number counts the children that stand before the marker.
        spear->setLinked(true, 1);
        image = paintOf(spear);
        QCOMPARE(image.pixelColor(150, 50), QColor(Qt::black));
    }

    void backboneWedgeThickness() {
        SpearItem head(QStringLiteral("h"), 0, 20);
        head.setLine(0, 0, -1000, 0);
        QImage image(1100, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // Moves the head's root to x 1050 and its tail to x 50, so the whole wedge fits on the
            // page with room on both sides.
            painter.translate(1050, 20);
            QStyleOptionGraphicsItem option;
            head.paint(&painter, &option, nullptr);
        }
        // About 4.4 pixels thick near the head end, a point at the tail.
        auto thickness = [&image](int x) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == SpearItem::defaultColor())
                    ++n;
            return n;
        };
        // Column 1030 is 980 from the tail, where the wedge is 2 * 980 * tan(angle), about 4.3
        // thick. Column 100 is only 50 from the tail, about 0.2. The bounds leave room for
        // rounding to whole pixels.
        QVERIFY(thickness(1030) >= 3 && thickness(1030) <= 6);
        QVERIFY(thickness(100) <= 2);
    }

    void hoveringTheTitleShowsThePointingHand() {
        QuorScene scene;
        QGraphicsView view(&scene);
        view.resize(400, 300);
        auto* head = new SpearItem(QStringLiteral("h"), 0, 20);
        auto* spear = new SpearItem(QStringLiteral("title text"), 0, 20);
        spear->setParentItem(head);
        // The scene takes over the head, and with it the spear, so neither is deleted here.
        scene.addItem(head);
        head->textItem()->setTextWidth(300);
        head->updatePosition();
        spear->setOffset(60);
        spear->updatePosition();
        view.show();
        // Mouse moves reach the items through the shown window, so the test waits until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QPoint onText =
            view.mapFromScene(spear->textItem()->mapToScene(spear->textItem()->boundingRect().center()));
        QTest::mouseMove(view.viewport(), onText);
        // The cursor changes while events are processed, so it is polled until it matches or time
        // runs out; an immediate comparison could come too early.
        QTRY_COMPARE(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(view.viewport(), QPoint(5, 5));
        QTRY_COMPARE(view.viewport()->cursor().shape(), Qt::ArrowCursor);
    }

private:
    // Turns the value of displayState() into the enum, since QCOMPARE wants the same type on both
    // sides.
    static SpearStyle::SpearState spearStateOf(SpearItem* spear) {
        return static_cast<SpearStyle::SpearState>(spear->displayState());
    }
};

QTEST_MAIN(tst_SpearItem)
#include "tst_SpearItem.moc"
