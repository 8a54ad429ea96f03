// The badges beside a spear: the status picture chosen from status and progress, the expand
// badge that builds and toggles child spears, and the link badge with the schemes it opens.
#include <QDesktopServices>
#include <QGraphicsSvgItem>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>
#include <QTest>
#include <QUrl>

#include "EditorFixture.h"
#include "diagram/ExpandItem.h"
#include "diagram/GraphicsView.h"
#include "diagram/LinkItem.h"
#include "diagram/LinkOpener.h"
#include "diagram/QuorScene.h"
#include "diagram/SvgItem.h"
#include "diagram/TaskStatusInfo.h"
#include "diagram/TaskStatusItem.h"

using namespace editortest;

namespace {
// Takes the centre of the item's own box through the scene to viewport pixels, the coordinates
// QTest::mouseClick expects for the viewport. The point goes stale once the item moves or the view
// scrolls, so ask for it just before a click.
QPoint viewPointOf(QuorEditor& editor, QGraphicsItem* item) {
    return editor.view()->mapFromScene(item->mapToScene(item->boundingRect().center()));
}

// Calls paint() directly, with no scene or view, so the given transform alone decides where the
// badge lands. Whatever falls outside the 120 by 120 image is lost.
QImage badgePicture(QGraphicsItem* item, const QTransform& transform) {
    QImage image(120, 120, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the white ground gives soft edges a known colour to
    // blend with and makes two pictures comparable.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(transform);
    QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    return image;
}

// The largest difference of one colour channel over the two pictures, and how many pixels differ.
QPair<int, int> differences(const QImage& a, const QImage& b) {
    int largest = 0, pixels = 0;
    // The loops run over the size of a, so b must be at least as large.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // For a white pixel against (250, 240, 255) the channels differ by 5, 15 and 0, so d
            // is 15 and the pixel counts once. Alpha is not compared.
            const int d =
                qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))), qAbs(qBlue(p) - qBlue(q)));
            largest = qMax(largest, d);
            pixels += d > 0;
        }
    return {largest, pixels};
}
} // namespace

// Takes every address the desktop would open, for the schemes the tests use, while it lives.
class DesktopLinks : public QObject {
    Q_OBJECT
public:
    // While a handler is set, QDesktopServices::openUrl calls it instead of starting a program.
    // The handler is found by its name, so take must stay a slot and keep that spelling.
    DesktopLinks() {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "take");
    }
    // Handlers belong to the whole process, so they are given back here; otherwise they would
    // affect later tests.
    ~DesktopLinks() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // Addresses in the order they arrived, so a test can check both how many were opened and
    // which.
    QList<QUrl> seen;

public slots:
    void take(const QUrl& url) { seen << url; }

private:
    // Refused schemes are listed too: if one were let through by mistake, it would show up in seen
    // instead of launching something. Add a scheme here before using it in a test.
    static constexpr const char* kSchemes[] = {"http", "https", "mailto", "file", "javascript", "myapp"};
};

// Goes from the rule that names a picture, through the badge that shows it, to real clicks in an
// editor window. The rule and painting tests need no window; the click tests build an Editing,
// show it and wait until it is exposed.
class tst_TaskBadges : public QObject {
    Q_OBJECT
private slots:

    // Status travels as a plain int so that the rows can also hold values outside the enumeration,
    // such as 8 and -1.
    void identifierByStatusAndProgress_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("identifier");
        QTest::newRow("unknown") << 0 << 0 << "unknown";
        QTest::newRow("cancel") << 1 << 50 << "cancel";
        QTest::newRow("finish") << 2 << 0 << "finish";
        QTest::newRow("finish late") << 3 << 0 << "finish_delay";
        QTest::newRow("postponed") << 4 << 0 << "postpone";
        // A running task's progress is rounded up to the next ten: 1 gives 10, 10 stays 10, 11
        // gives 20 and 55 gives 60. Zero and anything below it give 0.
        QTest::newRow("running -5") << 5 << -5 << "running_progress_0";
        QTest::newRow("running 0") << 5 << 0 << "running_progress_0";
        QTest::newRow("running 1") << 5 << 1 << "running_progress_10";
        QTest::newRow("running 10") << 5 << 10 << "running_progress_10";
        QTest::newRow("running 11") << 5 << 11 << "running_progress_20";
        QTest::newRow("running 55") << 5 << 55 << "running_progress_60";
        QTest::newRow("running 90") << 5 << 90 << "running_progress_90";
        // Above 90 the rounding stops and a running task gets the same identifier as status 7, so
        // 90 and 91 lie on either side of the border.
        QTest::newRow("running 91") << 5 << 91 << "waitting_agree";
        QTest::newRow("running 100") << 5 << 100 << "waitting_agree";
        QTest::newRow("running 150") << 5 << 150 << "waitting_agree";
        QTest::newRow("waiting") << 6 << 0 << "waitting";
        QTest::newRow("waiting for approval") << 7 << 0 << "waitting_agree";
        QTest::newRow("eight") << 8 << 0 << "unknown";
        QTest::newRow("negative") << -1 << 0 << "unknown";
    }
    // Checks the static rule and an object built from the same pair, so the two ways to the
    // identifier cannot drift apart.
    void identifierByStatusAndProgress() {
        QFETCH(int, status);
        QFETCH(int, progress);
        QFETCH(QString, identifier);
        QCOMPARE(TaskStatusInfo::identifierByStatusAndProgress(static_cast<TaskStatus>(status), progress),
                 identifier);
        const TaskStatusInfo info(static_cast<TaskStatus>(status), progress);
        QCOMPARE(info.identifier(), identifier);
        QCOMPARE(info.progress(), progress); // stored unchecked
        // In these rows an empty path goes with unknown and with no other identifier; the badge
        // relies on this to tell that there is nothing to draw.
        QCOMPARE(info.iconPath().isEmpty(), identifier == QLatin1String("unknown"));
    }

    void settersKeepTheirRanges() {
        TaskStatusInfo info(TaskStatusRunning, 40);
        // Both out-of-range values are ignored, so the status stays at 5, the running status given
        // above. The constructor is different: it keeps what it is given, which is why the last
        // check can build an invalid status 9.
        info.setStatus(static_cast<TaskStatus>(8));
        info.setStatus(static_cast<TaskStatus>(-1));
        QCOMPARE(int(info.status()), 5);
        info.setProgress(101);
        info.setProgress(-1);
        QCOMPARE(info.progress(), 40);
        // 100 is still within range, while 101 was refused. The identifier read next reflects the
        // new progress, so it is not fixed at construction.
        info.setProgress(100);
        QCOMPARE(info.identifier(), QStringLiteral("waitting_agree"));
        info.setStatus(TaskStatusFinish);
        QCOMPARE(info.iconPath(), QStringLiteral(":/quorvaneDiagram/status/finish.svg"));
        QVERIFY(info.isStatusVaild());
        QVERIFY(!TaskStatusInfo(static_cast<TaskStatus>(9), 0).isStatusVaild());
    }

    void badgeShowsThePictureOfItsNode() {
        QuorModel model;
        load(model,
             node(QStringLiteral("h"), {node(QStringLiteral("a"), {}, {{"status", 2}}),
                                        node(QStringLiteral("b"), {}, {{"status", 5}, {"progress", 35}})}));
        SpearItem spear(QStringLiteral("a"), 0, 20);
        // A new badge shows nothing.
        QVERIFY(!spear.statusItem()->renderer()->isValid());
        QVERIFY(spear.statusItem()->svgFile().isEmpty());
        // The picture comes from the node behind the index: a has status 2, hence finish. The same
        // spear is then pointed at b, which must replace the picture rather than keep the first.
        spear.setModelIndex(byUuid(model, QStringLiteral("a")));
        QCOMPARE(spear.statusItem()->status(), 2);
        QCOMPARE(spear.statusItem()->svgFile(), QStringLiteral(":/quorvaneDiagram/status/finish.svg"));
        QVERIFY(spear.statusItem()->renderer()->isValid());
        spear.setModelIndex(byUuid(model, QStringLiteral("b")));
        // Progress 35 rounds up to 40.
        QCOMPARE(spear.statusItem()->statusInfo()->identifier(), QStringLiteral("running_progress_40"));
        QCOMPARE(spear.statusItem()->svgFile(),
                 QStringLiteral(":/quorvaneDiagram/status/running_progress_40.svg"));
        // Status 0 has no picture: the last one stays.
        spear.setTaskStatus(0);
        // Setting the status on the spear writes through to the node it currently shows, b, even
        // though the picture does not change.
        QCOMPARE(model.getTreeItem(byUuid(model, QStringLiteral("b")))->status(), 0);
        QCOMPARE(spear.statusItem()->svgFile(),
                 QStringLiteral(":/quorvaneDiagram/status/running_progress_40.svg"));
        QVERIFY(spear.statusItem()->renderer()->isValid());
    }

    void emptyPictureNameKeepsThePicture() {
        SvgItem item;
        item.setSvgFile(QStringLiteral(":/quorvaneDiagram/expand.svg"));
        // The pointer is kept to compare identity: the checks below ask for the very same
        // renderer, not just one that draws alike.
        QSvgRenderer* renderer = item.renderer();
        QVERIFY(renderer && renderer->isValid());
        const QRectF shown = item.boundingRect();
        QVERIFY(shown.width() > 0);
        // An empty name is ignored rather than clearing the badge, so both the renderer and the
        // box stay as they were.
        item.setSvgFile(QString());
        QCOMPARE(item.renderer(), renderer);
        QCOMPARE(item.boundingRect(), shown);
        // Naming the picture already shown must not load it a second time.
        item.setSvgFile(QStringLiteral(":/quorvaneDiagram/expand.svg"));
        QCOMPARE(item.renderer(), renderer);
        // Badges of one picture share its renderer.
        SvgItem other(QStringLiteral(":/quorvaneDiagram/expand.svg"), nullptr);
        QCOMPARE(other.renderer(), renderer);
        item.setSvgFile(QStringLiteral(":/quorvaneDiagram/contract.svg"));
        // A different picture has to bring a different renderer; changing the shared one in place
        // would alter the other badge too.
        QVERIFY(item.renderer() != renderer && item.renderer()->isValid());
        // The bitmap link picture shows too.
        LinkItem link(QStringLiteral("https://example.org"));
        QVERIFY(link.renderer()->isValid());
        QVERIFY(link.boundingRect().width() > 0);
    }

    // Badges are drawn from a copy of their picture made once per size on the page: the copy
    // must land where the picture would, at any place and zoom, and a turned one is drawn as is.
    void badgePaintsLikeItsPicture_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QTransform>("transform");
        const QString status = QStringLiteral(":/quorvaneDiagram/status/running_progress_60.svg");
        QTest::newRow("whole pixel") << status << QTransform::fromTranslate(20, 30);
        // The fractions put the badge between pixels, where a copy drawn at a rounded position
        // would visibly shift.
        QTest::newRow("fractional place") << status << QTransform::fromTranslate(20.37, 30.81);
        QTest::newRow("zoomed in") << status << QTransform::fromTranslate(10.5, 10.25).scale(2.6, 2.6);
        QTest::newRow("zoomed out") << status << QTransform::fromTranslate(40.1, 40.6).scale(0.45, 0.45);
        // Turning and mirroring both send parts of the badge to the left of its origin, so it
        // starts at x 60 to stay inside the image.
        QTest::newRow("turned") << status << QTransform::fromTranslate(60, 20).rotate(30);
        QTest::newRow("mirrored") << status << QTransform::fromTranslate(60, 20).scale(-1, 1);
        QTest::newRow("expand badge")
            << QStringLiteral(":/quorvaneDiagram/expand.svg") << QTransform::fromTranslate(7.5, 9.5);
        QTest::newRow("link badge") << QStringLiteral(":/quorvaneDiagram/link.png")
                                    << QTransform::fromTranslate(12.2, 3.9);
    }
    void badgePaintsLikeItsPicture() {
        QFETCH(QString, picture);
        QFETCH(QTransform, transform);
        SvgItem badge(picture, nullptr);
        QGraphicsSvgItem plain;
        // The plain item draws with the badge's own renderer, so any difference comes from how
        // SvgItem paints and not from the picture.
        plain.setSharedRenderer(badge.renderer());
        const QImage expected = badgePicture(&plain, transform);
        const QImage first = badgePicture(&badge, transform);
        QVERIFY(expected != QImage(expected.size(), expected.format()));
        // The first number is what gets judged; the count of differing pixels just makes a failure
        // easier to read.
        const QPair<int, int> diff = differences(first, expected);
        // Edges may shade otherwise by up to an eighth of a pixel; nothing moves or changes colour
        // (a pixel's shift would change edge pixels by far more).
        QVERIFY2(diff.first <= 64,
                 qPrintable(QStringLiteral("%1 at %2 pixels").arg(diff.first).arg(diff.second)));
        // Drawn again from the kept copy: the same picture.
        QCOMPARE(badgePicture(&badge, transform), first);
    }

    // The opened rows use http, https or mailto, whatever the letter case; the others must be
    // turned down before they reach the desktop.
    void linkSchemes_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://example.org/a" << true;
        QTest::newRow("https") << "https://example.org/a?b=1" << true;
        QTest::newRow("mailto") << "mailto:someone@example.org" << true;
        QTest::newRow("upper case scheme") << "HTTPS://example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom") << "myapp://do/something" << false;
        // An address without a scheme is refused, not completed to http.
        QTest::newRow("no scheme") << "example.org/a" << false;
        QTest::newRow("bare path") << "/usr/bin/xterm" << false;
        QTest::newRow("empty") << "" << false;
    }
    void linkSchemes() {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        // Must exist before the link is opened, or an accepted address would go to the real
        // desktop.
        DesktopLinks desktop;
        QCOMPARE(LinkOpener::open(link), opened);
        // The return value alone is not enough: a refused link must also have handed nothing over,
        // and an accepted one must arrive exactly once.
        QCOMPARE(desktop.seen.size(), opened ? 1 : 0);
    }

    void expandBadgeBuildsChildrenOnceAndToggles() {
        Editing e;
        e.editor->show();
        // The clicks go to viewport positions, so the window has to be up and laid out before a
        // position is worked out.
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        SpearItem* a = e.spear(QStringLiteral("a"));
        // The node has children a1 and a2 in the model, but their spears are not built until the
        // badge is first used.
        QCOMPARE(a->childCount(), 0);
        auto* badge = dynamic_cast<ExpandItem*>(a->expandBuddy());
        QVERIFY(badge);
        const int before = spearCount(*e.editor);
        QTest::mouseClick(e.editor->view()->viewport(), Qt::LeftButton, {}, viewPointOf(*e.editor, badge));
        QCOMPARE(spearChildUuids(a), (QStringList{"a1", "a2"}));
        QVERIFY(a->isExpand());
        QVERIFY(a->childSpear(0)->isVisible());
        QCOMPARE(spearCount(*e.editor), before + 2);
        // The badge is asked for again before each click instead of being kept, so the test does
        // not depend on the same item surviving an expand or collapse.
        badge = dynamic_cast<ExpandItem*>(a->expandBuddy());
        QTest::mouseClick(e.editor->view()->viewport(), Qt::LeftButton, {}, viewPointOf(*e.editor, badge));
        QVERIFY(!a->isExpand());
        QVERIFY(!a->childSpear(0)->isVisible());
        // Collapsing hides the two child spears but keeps them, so the count stays at two above
        // the start.
        QCOMPARE(spearCount(*e.editor), before + 2);
        badge = dynamic_cast<ExpandItem*>(a->expandBuddy());
        // The branch is collapsed at this point, so a right click that toggled would show up as an
        // expanded branch.
        QTest::mouseClick(e.editor->view()->viewport(), Qt::RightButton, {}, viewPointOf(*e.editor, badge));
        QVERIFY(!a->isExpand());
    }

    void badgeUsesTheEditorOfItsOwnScene() {
        // The order matters: the first editor is made before the second, so the second is the
        // latest one when it is destroyed.
        Editing first;
        auto second = std::make_unique<Editing>(
            node(QStringLiteral("x"), {node(QStringLiteral("y"), {node(QStringLiteral("z"))})}));
        // The last editor made is gone; the first one's badges still work.
        second.reset();
        first.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(first.editor.get()));
        SpearItem* a = first.spear(QStringLiteral("a"));
        QTest::mouseClick(first.editor->view()->viewport(), Qt::LeftButton, {},
                          viewPointOf(*first.editor, a->expandBuddy()));
        // a1 and a2 were built, so the click found the first editor through the badge's own scene.
        QCOMPARE(a->childCount(), 2);
    }

    void linkBadgeOpensOnTheLeftButtonOnly() {
        Editing e;
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        // Set up before any click so that no address can reach the real desktop.
        DesktopLinks desktop;
        auto* badge = dynamic_cast<LinkItem*>(e.spear(QStringLiteral("c"))->linkItem());
        QVERIFY(badge);
        const QPoint at = viewPointOf(*e.editor, badge);
        QTest::mouseClick(e.editor->view()->viewport(), Qt::RightButton, {}, at);
        QVERIFY(desktop.seen.isEmpty());
        // The position is worked out afresh here, in case the right click changed the layout.
        QTest::mouseClick(e.editor->view()->viewport(), Qt::LeftButton, {},
                          viewPointOf(*e.editor, e.spear(QStringLiteral("c"))->linkItem()));
        QCOMPARE(desktop.seen, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/c"))}));
    }
};

QTEST_MAIN(tst_TaskBadges)
#include "tst_TaskBadges.moc"
