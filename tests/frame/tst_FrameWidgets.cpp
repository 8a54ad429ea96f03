// The small shared widgets: timed box, wait dialog, round image, flow layout, verification
// code, group helpers, presence and user menus, the event manager, click telling, the splitter,
// the loading matte, the web-view dialog and the title strip.

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "tests/support/FakeConversationCloseOps.h"
#include "tests/support/FakeTitleStripOps.h"
#include "ui/frame/EventHandlingManager.h"
#include "ui/frame/FlowLayout.h"
#include "ui/frame/GroupHelpers.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui/frame/LoadingMatte.h"
#include "ui/frame/RoundImageWidget.h"
#include "ui/frame/TimingMessageBox.h"
#include "ui/frame/UserMenus.h"
#include "ui/frame/VerifyCode.h"
#include "ui/frame/VerifyCodeFetchers.h"
#include "ui/frame/WaitDialog.h"
#include "ui/frame/WebViewDialog.h"
#include "ui/frame/WinStyleTitleBarWidget.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebView>
#include <QtTest>

namespace {

// With a parent the widget is owned by it; with nullptr the caller must hand it on or delete it.
QWidget* fixedWidget(QWidget* parent, int w, int h) {
    auto* widget = new QWidget(parent);
    widget->setFixedSize(w, h);
    return widget;
}

// Stands in for the network. start() only records the request, and the test ends it with finish(),
// so a test decides how long a request runs. Starts made meanwhile return true as well but are not
// counted, which lets accepted tell real requests from ignored ones.
class FakeFetcher : public VerifyCodeFetcher {
public:
    QStringList identities;
    int accepted = 0;
    bool busy = false;
    void setIdentify(const QString& identify) override { m_identify = identify; }
    bool start() override {
        if (busy)
            return true; // a start while the request runs is ignored
        busy = true;
        ++accepted;
        identities << m_identify;
        return true;
    }
    void finish(const VerifyCodeImageReply& reply) {
        // Cleared before the signal goes out, so that a handler may start the next request at
        // once.
        busy = false;
        emit sigGetHttpResult(reply);
    }
    QString m_identify;
};

// Remembers the fetcher handed out last, so the test can answer it. Ownership goes to the caller,
// so last dangles once the widget using it has gone.
class FakeFetchers : public VerifyCodeFetchers {
public:
    FakeFetcher* last = nullptr;
    VerifyCodeFetcher* newFetcher() override { return last = new FakeFetcher; }
};

// Holds the completion callback until the test calls answer(), which makes the moment and the
// order of answers a matter of the test. Each object enters itself in live and leaves it on
// destruction, so live.last() is the action of the newest helper and the list also shows when an
// action was deleted.
class FakeGroupAction : public GroupOpAction {
public:
    static QList<FakeGroupAction*> live;
    FakeGroupAction() { live << this; }
    ~FakeGroupAction() override { live.removeAll(this); }
    void startAsync(const QString& groupId, Completion completion, void* user) override {
        m_groupId = groupId;
        m_completion = completion;
        m_user = user;
    }
    // Valid only after startAsync(), since the callback is null until then. The helper's handlers
    // run inside this call.
    void answer(bool ok) { m_completion(GroupOpResult{ok ? "ok" : "refused", ok}, m_user); }
    QString m_groupId;
    Completion m_completion = nullptr;
    void* m_user = nullptr;
};
QList<FakeGroupAction*> FakeGroupAction::live;

// Encodes in memory through a buffer that writes into bytes, so tests can feed real image data
// without a file in the source tree.
QByteArray pngBytes(const QSize& size, const QColor& color) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Only DrawChildren is passed, so the widget's window background is left out and each pixel the
// widget does not paint keeps alpha 0. The circle tests depend on that.
QImage renderTransparent(QWidget* w) {
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

} // namespace

// Widgets are driven through slots, synthetic clicks and fakes, and checked by their state or by
// rendered pixels. Each test that needs the signal hub creates its own on the stack before the
// object under test. The user status is shared by the whole process, so tests that change it set
// it back to ONLINE at the end.
class tst_FrameWidgets : public QObject {
    Q_OBJECT
private slots:

    void timedBoxSizeFollowsText_data();
    void timedBoxSizeFollowsText();
    void timedMessageClosesAndDeletesItself();
    void timedBoxesShareTheirSpot();

    void waitTextCyclesThroughDots();
    void waitCancelEmitsRejectedOnce();

    void roundImageGrayFormula_data();
    void roundImageGrayFormula();
    void roundImageIsCutToCircle();
    void roundImageGreysForAnyOpacityButOne_data();
    void roundImageGreysForAnyOpacityButOne();
    void roundImageSizeAndSources();

    void flowLayoutPlacesItems_data();
    void flowLayoutPlacesItems();
    void flowLayoutEmptyAndInsert();
    void flowWidgetRemoveWidget();

    void verifyCodeRequestsAndShowsImage();
    void verifyCodeKeepsOldImageOnFailure();

    void groupHelpersReportOutcome();
    void groupHelperMayBeDeletedInHandler();

    void statusMenuHandsStatusToHub_data();
    void statusMenuHandsStatusToHub();
    void statusChosenWhileOfflineMakesHubLogIn();
    void userMenuEntries();

    void eventManagerRemovesConversation_data();
    void eventManagerRemovesConversation();

    void distinguishClicks_data();
    void distinguishClicks();
    void splitterKeepsFirstPane();

    void loadingMatteFillsWholeRect();
    void webViewDialogReplacesPage();
    void titleStripMakesSearchAndHeadOnce();
};

// The short text falls under the minimum width and the long one goes beyond it, each with and
// without shadow. The row with a break checks that a newline does not make the box higher.
void tst_FrameWidgets::timedBoxSizeFollowsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shadow");
    QTest::newRow("short") << QStringLiteral("好") << true;
    QTest::newRow("long") << QStringLiteral("保存成功，已经发送给所有参与人") << true;
    QTest::newRow("with break") << QStringLiteral("第一行\n第二行") << true;
    QTest::newRow("short, no shadow") << QStringLiteral("好") << false;
    QTest::newRow("long, no shadow") << QStringLiteral("保存成功，已经发送给所有参与人") << false;
}

// Without its shadow (no compositor to blend it) the box is its panel alone, 5 pixels less on
// every side.
void tst_FrameWidgets::timedBoxSizeFollowsText() {
    QFETCH(QString, text);
    QFETCH(bool, shadow);
    TimingMessageBox box(nullptr, shadow);
    box.setText(text);
    // Measured with the label's own font, because a style may give it another one than the
    // application's.
    const QFontMetrics fm = box.findChild<QLabel*>("m_pMsgLabel")->fontMetrics();
    const int w = fm.horizontalAdvance(text);
    const int margin = shadow ? 0 : 10;
    // Text narrower than 56 is treated as 56, so the smallest box is 56 + 40 = 96 wide, or 86
    // without shadow. A text of 170 gives 210, or 200 without shadow.
    QCOMPARE(box.size(), QSize((w < 56 ? 96 : w + 40) - margin, fm.height() + 30 - margin));
    QCOMPARE(box.testAttribute(Qt::WA_TranslucentBackground), shadow);
    // The box is never shown, so its layout has to be run by hand before the panel's geometry
    // means anything.
    box.layout()->activate();
    QCOMPARE(box.findChild<QFrame*>("m_pMsgFrame")->geometry(),
             shadow ? box.rect().adjusted(5, 5, -5, -5) : box.rect());
    QCOMPARE(TimingMessageBox::sizeForText("x", fm).width(), 96);
    box.startCountdown(2);
    QCOMPARE(box.countdownMs(), 2000);
}

// showTimedMessage() gives the test no pointer, so the box is looked up among the top-level
// widgets. The QPointer turns null when the box is deleted, which closing alone would not do; 3000
// ms leaves room for the one second countdown and the deferred delete.
void tst_FrameWidgets::timedMessageClosesAndDeletesItself() {
    showTimedMessage(nullptr, QStringLiteral("已保存"), 1);
    QPointer<TimingMessageBox> box;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* b = qobject_cast<TimingMessageBox*>(w))
            box = b;
    }
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("已保存"));
    QCOMPARE(box->countdownMs(), 1000);
    QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
    QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), 3000);
}

// Centres are compared, not corners, so the check would hold for boxes of different width too.
void tst_FrameWidgets::timedBoxesShareTheirSpot() {
    TimingMessageBox a, b;
    a.setText(QStringLiteral("第一条"));
    b.setText(QStringLiteral("第二条"));
    a.show();
    b.show();
    QCOMPARE(a.geometry().center(), b.geometry().center());
}

// The first update gives no dots, then one, two and three, and the fifth call starts again. The
// suffix is padded to three characters, so the text keeps its length. Ten steps cover two whole
// rounds and the start of a third.
void tst_FrameWidgets::waitTextCyclesThroughDots() {
    WaitDialog d(nullptr, QStringLiteral("正在获取，请稍候"), 200, 150);
    QCOMPARE(d.size(), QSize(200, 150));
    QVERIFY(d.windowFlags() & Qt::FramelessWindowHint);
    const QStringList expected = {"   ", ".  ", ".. ", "...", "   ", ".  ", ".. ", "...", "   ", ".  "};
    for (const QString& suffix : expected) {
        d.updateWaitText();
        QCOMPARE(d.waitText(), QStringLiteral("正在获取，请稍候") + suffix);
    }
    WaitDialog empty(nullptr, QString(), 100, 80);
    empty.updateWaitText();
    empty.updateWaitText();
    QCOMPARE(empty.waitText(), QStringLiteral(".  "));
}

void tst_FrameWidgets::waitCancelEmitsRejectedOnce() {
    WaitDialog d(nullptr, QStringLiteral("请稍候"), 200, 150);
    QSignalSpy rejected(&d, &QDialog::rejected);
    d.showWait();
    QVERIFY(d.isAnimating());
    QTest::mouseClick(d.findChild<QPushButton*>("cancel_btn"), Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!d.isVisible());
    QVERIFY(!d.isAnimating());
    // stopWait() is the program's own way to end the wait: it hides the dialog without emitting
    // rejected, so the count stays at 1 and only a cancel by the user is reported.
    d.showWait();
    d.stopWait();
    QVERIFY(!d.isVisible());
    QCOMPARE(rejected.count(), 1);
    // A modal run ends on cancel too.
    QTimer::singleShot(20, &d,
                       [&d] { QTest::mouseClick(d.findChild<QPushButton*>("cancel_btn"), Qt::LeftButton); });
    // execWait() does not return until the dialog ends, so the click has to be queued before it.
    // The timer fires inside the dialog's own event loop.
    d.execWait();
    QCOMPARE(rejected.count(), 2);
}

// The single channels give 75, 149 and 29, together 253, while white must give 255. A formula that
// cut the fraction off each channel before adding would therefore fail on white; the cut belongs
// after the sum.
void tst_FrameWidgets::roundImageGrayFormula_data() {
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("gray");
    QTest::newRow("white") << 255 << 255 << 255 << 255;
    QTest::newRow("red") << 255 << 0 << 0 << 75;
    QTest::newRow("green") << 0 << 255 << 0 << 149;
    QTest::newRow("blue") << 0 << 0 << 255 << 29;
    QTest::newRow("black") << 0 << 0 << 0 << 0;
}

void tst_FrameWidgets::roundImageGrayFormula() {
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(int, gray);
    QCOMPARE(RoundImageWidget::gray(uchar(r), uchar(g), uchar(b)), gray);
}

void tst_FrameWidgets::roundImageIsCutToCircle() {
    QTemporaryDir dir;
    const QString path = dir.filePath("head.png");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pngBytes(QSize(80, 80), Qt::red));
    f.close();
    RoundImageWidget w(80, 80, path, QStringLiteral("张三"));
    w.setBorder(3, Qt::white);
    w.show();
    // The picture is not loaded until the first resize event, so the widget must have been shown
    // before it is rendered.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage img = renderTransparent(&w);
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(img.pixel(79, 79)), 0);
    QCOMPARE(qAlpha(img.pixel(6, 6)), 0); // outside the circle, inside the square
    QCOMPARE(img.pixelColor(40, 40), QColor(Qt::red));
    // The ring: white on the circle's edge at the top middle.
    const QColor ring = img.pixelColor(40, 2);
    QVERIFY(ring.red() > 200 && ring.green() > 200 && ring.blue() > 200);
}

// Opacity works as a switch here, not as a fade: exactly 1.0 keeps the colour, and the other
// values tested, above or below it, give the same opaque grey. 75 is the grey of pure red from the
// formula test.
void tst_FrameWidgets::roundImageGreysForAnyOpacityButOne_data() {
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QColor>("centre");
    QTest::newRow("1.0 colour") << 1.0 << QColor(Qt::red);
    QTest::newRow("0.5 grey") << 0.5 << QColor(75, 75, 75);
    QTest::newRow("0.999 grey") << 0.999 << QColor(75, 75, 75);
    QTest::newRow("2.0 grey") << 2.0 << QColor(75, 75, 75);
}

void tst_FrameWidgets::roundImageGreysForAnyOpacityButOne() {
    QFETCH(double, opacity);
    QFETCH(QColor, centre);
    QTemporaryDir dir;
    const QString path = dir.filePath("head.png");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pngBytes(QSize(40, 40), Qt::red));
    f.close();
    RoundImageWidget w(40, 40, path, QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setOpacity(opacity);
    QCOMPARE(renderTransparent(&w).pixelColor(20, 20), centre);
}

void tst_FrameWidgets::roundImageSizeAndSources() {
    setApiUserId("u2001");
    QTemporaryDir dir;
    // A PNG saved under a ".jpg" name still loads, by its content.
    const QString lying = dir.filePath("head.jpg");
    QFile f(lying);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pngBytes(QSize(10, 10), Qt::green));
    f.close();
    QCOMPARE(RoundImageWidget::loadImageFile(lying).pixelColor(5, 5), QColor(Qt::green));
    // A missing file and a file that is no image end in the same stock picture, so callers of
    // loadImageFile() do not get a null image in either case.
    const QImage fallback(QStringLiteral(":/defaultHeadImg/DeptGroup.png"));
    QCOMPARE(RoundImageWidget::loadImageFile(dir.filePath("missing.png")), fallback);
    const QString notImage = dir.filePath("text.png");
    QFile t(notImage);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("not an image");
    t.close();
    QCOMPARE(RoundImageWidget::loadImageFile(notImage), fallback);

    RoundImageWidget w(100, 60, lying, QString());
    // The shorter side wins, 60 out of 100x60, and is fixed as minimum and maximum, because a
    // circle needs a square.
    QCOMPARE(w.size(), QSize(60, 60));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(w.image().isNull()); // nothing until the first resize event

    RoundImageWidget avatar(40, 40, QStringLiteral(":/defaultHeadImg/Man.png"), QStringLiteral("李四"));
    // Given the stock head picture and a name, the widget does not use the resource as it is but
    // points to another file, which must exist on disk.
    QVERIFY(avatar.imagePath() != QStringLiteral(":/defaultHeadImg/Man.png"));
    QVERIFY(QFileInfo::exists(avatar.imagePath()));
}

// One row's input and outcome: positions[i] belongs to items[i], so both lists need the same
// length.
struct FlowCase {
    QList<QSize> items;
    QList<QPoint> positions;
};
// Needed before FlowCase can be a table column, since QtTest keeps the values as QVariant.
Q_DECLARE_METATYPE(FlowCase)

void tst_FrameWidgets::flowLayoutPlacesItems_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    QTest::addColumn<FlowCase>("flow");
    QTest::addColumn<int>("height");
    // The test uses gaps of 5 across and 7 down. Three items take 30 + 5 + 30 + 5 + 30 = 100
    // pixels, yet they need a width of 101 to stay in one row.
    QTest::newRow("three fit in 101")
        << 101 << 0 << FlowCase{{{30, 20}, {30, 20}, {30, 20}}, {{0, 0}, {35, 0}, {70, 0}}} << 20;
    // At exactly 100 the third item wraps. It starts at 20 + 7 = 27, and the height is 27 + 20 =
    // 47.
    QTest::newRow("third wraps in 100")
        << 100 << 0 << FlowCase{{{30, 20}, {30, 20}, {30, 20}}, {{0, 0}, {35, 0}, {0, 27}}} << 47;
    // The tallest item of a row sets the next row's start, 30 + 7 = 37, even if the item above is
    // only 10 high.
    QTest::newRow("next line below tallest")
        << 100 << 0 << FlowCase{{{40, 10}, {40, 30}, {40, 10}}, {{0, 0}, {45, 0}, {0, 37}}} << 47;
    // An item wider than the layout does not wrap while its row is still empty; otherwise it would
    // leave a blank row above itself.
    QTest::newRow("wide item stays on first line")
        << 50 << 0 << FlowCase{{{120, 20}, {10, 20}}, {{0, 0}, {0, 27}}} << 47;
    // The margin counts on both sides: the second item is at 4 + 30 + 5 = 39, the second row at 4
    // + 20 + 7 = 31, and the height ends at 31 + 20 + 4 = 55.
    QTest::newRow("margins") << 100 << 4
                             << FlowCase{{{30, 20}, {30, 20}, {30, 20}}, {{4, 4}, {39, 4}, {4, 31}}} << 55;
}

void tst_FrameWidgets::flowLayoutPlacesItems() {
    QFETCH(int, width);
    QFETCH(int, margin);
    QFETCH(FlowCase, flow);
    QFETCH(int, height);
    QWidget host;
    auto* layout = new FlowLayout(&host, margin, 5, 7);
    QList<QWidget*> widgets;
    for (const QSize& s : flow.items) {
        widgets << fixedWidget(&host, s.width(), s.height());
        layout->addWidget(widgets.last());
    }
    QVERIFY(layout->hasHeightForWidth());
    // Asked before setGeometry(), so the height must come from a calculation that does not depend
    // on the items having been placed.
    QCOMPARE(layout->heightForWidth(width), height);
    layout->setGeometry(QRect(0, 0, width, height));
    for (int i = 0; i < widgets.size(); ++i)
        QCOMPARE(widgets[i]->pos(), flow.positions[i]);
}

void tst_FrameWidgets::flowLayoutEmptyAndInsert() {
    QWidget host;
    auto* layout = new FlowLayout(&host, 7, 5, 5);
    // An empty layout still takes its margins, 7 + 7 = 14.
    QCOMPARE(layout->heightForWidth(200), 14);
    QCOMPARE(layout->minimumSize(), QSize(14, 14));
    QCOMPARE(layout->expandingDirections(), Qt::Orientations());
    // An index out of range gives null. Qt walks a layout by asking for items until it gets null,
    // so this must not fail.
    QVERIFY(!layout->itemAt(0));
    QVERIFY(!layout->takeAt(-1));

    QWidget* a = fixedWidget(&host, 10, 10);
    QWidget* b = fixedWidget(&host, 10, 10);
    QWidget* c = fixedWidget(&host, 10, 10);
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(c);
    QWidget* first = fixedWidget(&host, 10, 10);
    layout->insertWidget(0, first);
    QCOMPARE(layout->itemAt(0)->widget(), first);
    QWidget* last = fixedWidget(&host, 10, 10);
    // Index 9 lies beyond the four items present, so the widget is appended and ends up at index
    // 4.
    layout->insertWidget(9, last);
    QCOMPARE(layout->itemAt(4)->widget(), last);
    QCOMPARE(layout->itemAt(1)->widget(), a);

    // Spacing from the style when none is given and the parent is a widget.
    FlowLayout styled(-1, -1, -1);
    // This layout has no parent whose style could be asked, so -1 comes back.
    QCOMPARE(styled.horizontalSpacing(), -1);
}

// removeWidget() hands the layout item to the caller, who must delete it. Deleting the item does
// not delete the widget it holds, so a needs its own deleteLater(). A widget that is not in the
// layout gives null and changes nothing.
void tst_FrameWidgets::flowWidgetRemoveWidget() {
    MyFlowWidget flow;
    QWidget* a = fixedWidget(nullptr, 10, 10);
    QWidget* b = fixedWidget(nullptr, 10, 10);
    flow.addWidget(a);
    flow.addWidget(b);
    QWidget stranger;
    QVERIFY(!flow.removeWidget(&stranger));
    QCOMPARE(flow.flowLayout()->count(), 2);
    QLayoutItem* item = flow.removeWidget(a);
    QVERIFY(item);
    QCOMPARE(item->widget(), a);
    QCOMPARE(flow.flowLayout()->count(), 1);
    delete item;
    a->deleteLater();
    QCOMPARE(flow.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(flow.widgetResizable());
}

void tst_FrameWidgets::verifyCodeRequestsAndShowsImage() {
    FakeFetchers fetchers;
    auto* w = new VerifyCode(&fetchers);
    FakeFetcher* fake = fetchers.last;
    QVERIFY(fake);
    QCOMPARE(w->size(), QSize(200, 30));
    QCOMPARE(w->codeText(), QString());
    // Change before any request: an empty identity.
    QTest::mouseClick(w->findChild<QPushButton*>("vc_changeicon_pb"), Qt::LeftButton);
    QCOMPARE(fake->identities, QStringList{QString()});
    // Ends the first request; while it runs the fake would ignore the next start.
    fake->finish({true, "success", pngBytes(QSize(100, 10), Qt::blue)});

    w->requestCode(QStringLiteral("zhang@example.invalid"));
    QTest::mouseClick(w->findChild<QPushButton*>("vc_changeicon_pb"), Qt::LeftButton);
    // Three starts were asked for and two accepted: the early click and requestCode(). The click
    // after requestCode() fell into the running request.
    QCOMPARE(fake->accepted, 2); // the second start came while the first ran
    QCOMPARE(fake->identities.last(), QStringLiteral("zhang@example.invalid"));
    fake->finish({true, "success", pngBytes(QSize(13, 40), Qt::green)});
    auto* show = w->findChild<QPushButton*>("vc_codeshow_pb");
    QCOMPARE(show->iconSize(), QSize(50, 22));
    const QPixmap shown = show->icon().pixmap(QSize(50, 22));
    // The 13x40 picture comes out as exactly 50x22, so it is stretched to the icon's size without
    // keeping its proportions.
    QCOMPARE(shown.size(), QSize(50, 22));
    QCOMPARE(shown.toImage().pixelColor(25, 11), QColor(Qt::green));

    QTest::keyClicks(w->findChild<QLineEdit*>("vc_codecontent_le"), QStringLiteral(" ab1 "));
    // The blanks stay: codeText() returns what was typed, and trimming is left to the caller.
    QCOMPARE(w->codeText(), QStringLiteral(" ab1 "));

    QPointer<FakeFetcher> guard(fake);
    delete w;
    // The fetcher goes with the widget, though perhaps only in a later turn of the event loop,
    // hence the waiting check.
    QTRY_VERIFY(guard.isNull());
}

// The old picture survives only a reply that reports failure. A reply that reports success but
// carries bytes that are no image clears the icon. The cache key shows that the icon was left
// alone without comparing pixels.
void tst_FrameWidgets::verifyCodeKeepsOldImageOnFailure() {
    FakeFetchers fetchers;
    VerifyCode w(&fetchers);
    FakeFetcher* fake = fetchers.last;
    w.requestCode("a");
    fake->finish({true, "success", pngBytes(QSize(50, 22), Qt::red)});
    auto* show = w.findChild<QPushButton*>("vc_codeshow_pb");
    const qint64 key = show->icon().cacheKey();
    fake->finish({false, QStringLiteral("哎呀，好像出错了！网络异常或者超时，请稍后重试。"), {}});
    QCOMPARE(show->icon().cacheKey(), key);
    fake->finish({true, "success", QByteArray("no image")});
    QVERIFY(show->icon().pixmap(QSize(50, 22)).isNull());

    // Without fetchers the widget still works and fetches nothing.
    VerifyCode bare(nullptr);
    bare.requestCode("b");
    QCOMPARE(bare.identity(), QStringLiteral("b"));
    QVERIFY(!bare.fetcher());
}

// A helper starts its action in the constructor, so the test can connect first and answer
// afterwards. On success the hub is told before sig_release goes out; on failure only sig_release
// is sent, with false. Each outcome goes into one list, so the final comparison checks the order
// as well as the content.
void tst_FrameWidgets::groupHelpersReportOutcome() {
    Qv_PublicSignal hub;
    QStringList order;
    connect(&hub, &Qv_PublicSignal::sigGroupDeleteToUserListMgr,
            [&order](QString id) { order << "hub:" + id; });

    DeleteGroup ok(QStringLiteral("g1"), new FakeGroupAction);
    connect(&ok, &DeleteGroup::sig_release,
            [&order](QString id, bool s) { order << QString("release:%1:%2").arg(id).arg(s); });
    DeleteGroup bad(QStringLiteral("g1"), new FakeGroupAction);
    connect(&bad, &DeleteGroup::sig_release,
            [&order](QString id, bool s) { order << QString("release:%1:%2").arg(id).arg(s); });
    // Holds only if the earlier tests left no action behind; live[0] and live[1] then belong to ok
    // and bad.
    QCOMPARE(FakeGroupAction::live.size(), 2);
    QCOMPARE(FakeGroupAction::live[0]->m_groupId, QStringLiteral("g1"));
    // Answered in reverse order of creation, to show that each completion reaches its own helper
    // although both carry the same group id.
    FakeGroupAction::live[1]->answer(false);
    FakeGroupAction::live[0]->answer(true);
    QCOMPARE(order, (QStringList{"release:g1:0", "hub:g1", "release:g1:1"}));

    order.clear();
    QList<UserChatWidgetType> types;
    ExitGroup refused(QStringLiteral("g2"), DEPT_CHAT_WIDGET, new FakeGroupAction);
    connect(&refused, &ExitGroup::sig_release, [&](QString id, UserChatWidgetType type, bool s) {
        types << type;
        order << QString("release:%1:%2").arg(id).arg(s);
    });
    FakeGroupAction::live.last()->answer(false);
    ExitGroup left(QStringLiteral("g5"), GROUP_CHAT_WIDGET, new FakeGroupAction);
    QCOMPARE(left.type(), GROUP_CHAT_WIDGET);
    connect(&left, &ExitGroup::sig_release, [&](QString id, UserChatWidgetType type, bool s) {
        types << type;
        order << QString("release:%1:%2").arg(id).arg(s);
    });
    FakeGroupAction::live.last()->answer(true);
    QCOMPARE(types, (QList<UserChatWidgetType>{DEPT_CHAT_WIDGET, GROUP_CHAT_WIDGET}));
    QCOMPARE(order, (QStringList{"release:g2:0", "hub:g5", "release:g5:1"}));
    DeleteGroup::onCompleted(GroupOpResult{"x", true}, nullptr); // no helper: nothing
    QCOMPARE(order.size(), 3);

    // With nothing to send it the helper still says it failed, once its creator listens: else
    // its creator would wait for it, and refuse every later attempt, for good.
    order.clear();
    DeleteGroup orphan(QStringLiteral("g7"), nullptr);
    connect(&orphan, &DeleteGroup::sig_release,
            [&order](QString id, bool s) { order << QString("release:%1:%2").arg(id).arg(s); });
    ExitGroup stray(QStringLiteral("g8"), GROUP_CHAT_WIDGET, nullptr);
    connect(&stray, &ExitGroup::sig_release, [&order](QString id, UserChatWidgetType, bool s) {
        order << QString("release:%1:%2").arg(id).arg(s);
    });
    // The failure comes through the event loop and not from the constructor, where it would be
    // lost because nothing is connected yet. The waiting comparison gives the loop its turn.
    QTRY_COMPARE(order, (QStringList{"release:g7:0", "release:g8:0"}));
}

// A handler of sig_release may delete the helper that is emitting it. The helper must therefore
// have finished its work, the hub signal included, before it emits, and must not touch its members
// afterwards.
void tst_FrameWidgets::groupHelperMayBeDeletedInHandler() {
    Qv_PublicSignal hub;
    QSignalSpy gone(&hub, &Qv_PublicSignal::sigGroupDeleteToUserListMgr);
    auto* del = new DeleteGroup("g3", new FakeGroupAction);
    bool released = false;
    connect(del, &DeleteGroup::sig_release, [&, del](QString, bool) {
        released = true;
        delete del;
    });
    FakeGroupAction::live.last()->answer(true);
    QVERIFY(released);
    QCOMPARE(gone.count(), 1);

    auto* quit = new ExitGroup("g4", GROUP_CHAT_WIDGET, new FakeGroupAction);
    FakeGroupAction* action = FakeGroupAction::live.last();
    connect(quit, &ExitGroup::sig_release, [quit](QString, UserChatWidgetType, bool) { delete quit; });
    action->answer(true);
    QCOMPARE(gone.count(), 2);
    // The leave action goes with the next event-loop turn, not inside its own completion call.
    QVERIFY(FakeGroupAction::live.contains(action));
    QTRY_VERIFY(!FakeGroupAction::live.contains(action));
}

// Position in the menu and status value differ: the second entry stands for 4 and the third for 3.
// A menu that took the index for the status would fail these rows.
void tst_FrameWidgets::statusMenuHandsStatusToHub_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::newRow("online") << 0 << QStringLiteral("在线") << 1;
    QTest::newRow("away") << 1 << QStringLiteral("离开") << 4;
    QTest::newRow("busy") << 2 << QStringLiteral("忙碌") << 3;
    QTest::newRow("offline") << 3 << QStringLiteral("离线") << 0;
}

void tst_FrameWidgets::statusMenuHandsStatusToHub() {
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(int, status);
    Qv_PublicSignal hub;
    setUserStatus(ONLINE);
    QSignalSpy changed(&hub, &Qv_PublicSignal::sigUserStatusChange);
    QWidget owner;
    UserStatusMenu menu(&owner);
    QCOMPARE(menu.menu()->actions().size(), 4);
    QAction* action = menu.menu()->actions().at(entry);
    QCOMPARE(action->text(), text);
    action->trigger();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<UserStatus>(), UserStatus(status));
    // After the offline row the status is OFFLINE, and a choice made from there follows different
    // rules; the next test covers coming back online.
    if (status != OFFLINE) {
        action->trigger(); // the status already in force is still handed on
        QCOMPARE(changed.count(), 2);
    }
    QAction stray;
    stray.setData(5);
    // No entry carries 5, so the call must leave the status as it was.
    menu.slotTriggered(&stray);
    QCOMPARE(getUserStatus(), UserStatus(status));
    setUserStatus(ONLINE);
}

// Choosing online while offline does not store the status or emit sigUserStatusChange. What shows
// is sigLockButton, sent twice by the end of the two choices, while the stored status stays
// OFFLINE.
void tst_FrameWidgets::statusChosenWhileOfflineMakesHubLogIn() {
    Qv_PublicSignal hub;
    setUserStatus(ONLINE);
    QSignalSpy changed(&hub, &Qv_PublicSignal::sigUserStatusChange);
    QSignalSpy locked(&hub, &Qv_PublicSignal::sigLockButton);
    QWidget owner;
    UserStatusMenu menu(&owner);
    menu.menu()->actions().at(3)->trigger(); // 离线
    QCOMPARE(getUserStatus(), OFFLINE);
    QCOMPARE(changed.count(), 1);
    menu.menu()->actions().at(0)->trigger(); // 在线: stored only when the engine logs in again
    QCOMPARE(locked.count(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(getUserStatus(), OFFLINE);
    setUserStatus(ONLINE);
}

void tst_FrameWidgets::userMenuEntries() {
    Qv_PublicSignal hub;
    QStringList calls;
    connect(&hub, &Qv_PublicSignal::sigChangeUserLogin, [&] { calls << "change"; });
    QSignalSpy status(&hub, &Qv_PublicSignal::sigUserStatusChange);
    QWidget owner;
    UserOperMenu menu(&owner);
    connect(&menu, &UserOperMenu::sigShowProinfoPage, [&] { calls << "proinfo"; });
    connect(&menu, &UserOperMenu::sigShowSetHeadImg, [&] { calls << "headimg"; });
    const QList<QAction*> actions = menu.menu()->actions();
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0]->text(), QStringLiteral("个人设置"));
    QCOMPARE(actions[1]->text(), QStringLiteral("设置头像"));
    QCOMPARE(actions[2]->text(), QStringLiteral("切换账号"));
    for (QAction* a : actions)
        a->trigger();
    QAction statusLike;
    // 1 means online in the status menu. Here it must be ignored: no entry runs, and no status
    // change goes out.
    statusLike.setData(1);
    menu.slotTriggered(&statusLike);
    QCOMPARE(calls, (QStringList{"proinfo", "headimg", "change"}));
    QCOMPARE(status.count(), 0);
}

// Closing is asked first and its answer decides the rest: after 1 the conversation is deleted and
// its list entry removed, after 2 nothing further happens. Without operations the signal is
// received and has no effect.
void tst_FrameWidgets::eventManagerRemovesConversation_data() {
    QTest::addColumn<bool>("withOps");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("group open in window") << true << 1 << QStringList{"close", "delete", "remove"};
    QTest::newRow("user keeps transfers") << true << 2 << QStringList{"close"};
    QTest::newRow("no operations") << false << 2 << QStringList{};
}

void tst_FrameWidgets::eventManagerRemovesConversation() {
    QFETCH(bool, withOps);
    QFETCH(int, answer);
    QFETCH(QStringList, calls);
    Qv_PublicSignal hub;
    FakeConversationCloseOps ops;
    ops.keptId = QStringLiteral("g9");
    ops.keptType = GROUP_CHAT_WIDGET;
    ops.closeAnswer = answer;
    ops.deleteSucceeds = false; // a failed delete still removes the list entry
    QVERIFY(!EventHandlingManager::instance());
    {
        // The constructor registers the manager as instance() and the destructor withdraws it. The
        // inner block makes both visible and lets the hub outlive the manager.
        EventHandlingManager manager(withOps ? &ops : nullptr);
        QCOMPARE(EventHandlingManager::instance(), &manager);
        emit hub.sigDeleteLatestTreeItem("g9", GROUP_CHAT_WIDGET);
    }
    QVERIFY(!EventHandlingManager::instance());
    QCOMPARE(ops.steps, calls);
}

// One event in a scripted sequence; at is the fake clock's time in milliseconds.
struct ClickStep {
    char kind; // 'c' view click, 'd' view double click, 't' timer expiry
    qint64 at;
};
Q_DECLARE_METATYPE(QList<ClickStep>)

void tst_FrameWidgets::distinguishClicks_data() {
    QTest::addColumn<QList<ClickStep>>("steps");
    QTest::addColumn<QString>("reported");
    // A double click is reported by the view as click, double click, click (on the release).
    QTest::newRow("single") << QList<ClickStep>{{'c', 0}, {'t', 150}} << "C";
    QTest::newRow("two clicks 300 apart")
        << QList<ClickStep>{{'c', 0}, {'t', 150}, {'c', 300}, {'t', 450}} << "CC";
    QTest::newRow("quick double") << QList<ClickStep>{{'c', 0}, {'d', 100}, {'c', 110}} << "D";
    QTest::newRow("double after 200")
        << QList<ClickStep>{{'c', 0}, {'t', 150}, {'d', 200}, {'c', 210}} << "CD";
    QTest::newRow("double after 350")
        << QList<ClickStep>{{'c', 0}, {'t', 150}, {'d', 350}, {'c', 360}, {'t', 510}} << "CC";
}

void tst_FrameWidgets::distinguishClicks() {
    QFETCH(QList<ClickStep>, steps);
    QFETCH(QString, reported);
    qint64 now = 0;
    DistinguishClickForTreeView d;
    // The replaced clock and the direct calls take real time out of the test; no event loop runs
    // here, so the object's own timer cannot interfere.
    d.setClock([&now] { return now; });
    QString got;
    connect(&d, &DistinguishClickForTreeView::sigClicked, [&got](QModelIndex) { got += 'C'; });
    connect(&d, &DistinguishClickForTreeView::sigDoubleClicked, [&got](QModelIndex) { got += 'D'; });
    for (const ClickStep& s : steps) {
        now = s.at;
        if (s.kind == 'c')
            d.slotClicked(QModelIndex());
        else if (s.kind == 'd')
            d.slotDoubleClicked(QModelIndex());
        else if (d.isWaiting())
            d.slotClickTimeOut();
    }
    QCOMPARE(got, reported);
}

// The first pane keeps its size when the splitter grows: from 600 to 800 in height it stays at
// 120, and the second pane takes the rest. resetLeftSize() takes effect with 1 as its second
// argument and is ignored with 2.
void tst_FrameWidgets::splitterKeepsFirstPane() {
    ImSplitter s(200);
    s.setOrientation(Qt::Vertical);
    s.addWidget(new QWidget);
    s.addWidget(new QWidget);
    s.resetLeftSize(120, 2);
    QCOMPARE(s.firstPaneSize(), 200);
    s.resetLeftSize(120, 1);
    QCOMPARE(s.firstPaneSize(), 120);
    s.resize(300, 600);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // The handle takes its pixels from the panes the splitter shares out.
    QVERIFY(qAbs(s.sizes().first() - 120) <= s.handleWidth());
    s.resize(300, 800);
    QVERIFY(qAbs(s.sizes().first() - 120) <= s.handleWidth());
    s.resizeExpandIm();
    QCOMPARE(s.firstPaneSize(), 331);
    QVERIFY(qAbs(s.sizes().first() - 331) <= s.handleWidth());
}

void tst_FrameWidgets::loadingMatteFillsWholeRect() {
    QWidget page;
    page.resize(500, 400);
    auto* matte = new LoadingMatte(&page);
    matte->setFixedSize(250, 150);
    matte->move(125, 125);
    QVERIFY(!matte->isWindow());
    QCOMPARE(matte->textLabel()->text(), QStringLiteral("处理中，请耐心等待……"));
    matte->show();
    QImage img(matte->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // Only the background is drawn, without the label and other children, on a transparent image.
    // An alpha of 100 at the corners therefore comes from the matte's own fill, which must reach
    // the very edges.
    matte->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (const QPoint& p : {QPoint(0, 0), QPoint(249, 149), QPoint(249, 0), QPoint(3, 140)}) {
        QCOMPARE(qAlpha(img.pixel(p)), 100);
        QCOMPARE(qRed(img.pixel(p)), 0);
    }
    matte->start();
    matte->stop();
    QVERIFY(!matte->isRunning());
}

void tst_FrameWidgets::webViewDialogReplacesPage() {
    WebViewDialog d;
    d.resize(600, 527);
    d.setWinTitle(QStringLiteral("服务条款"));
    d.show();
    // Connected before the first load, so that its end cannot be missed. The same spy also counts
    // the second load, which shows that the dialog goes on using one web view.
    QSignalSpy loaded(d.webView(), &QWebView::loadFinished);
    d.loadUrl(QStringLiteral("data:text/html,<p>one</p>"));
    // The first page must have finished before the second is asked for, or the first load could be
    // cut short and the counts would no longer fit.
    QTRY_COMPARE(loaded.count(), 1);
    d.loadUrl(QStringLiteral("data:text/html,<p>two</p>"));
    QTRY_COMPARE(loaded.count(), 2);
    QCOMPARE(d.webView()->url(), QUrl(QStringLiteral("data:text/html,<p>two</p>")));
    QCOMPARE(d.webView()->parentWidget(), d.centralWidget());
    QCOMPARE(d.windowTitle(), QStringLiteral("服务条款"));
}

// Search box and head come from the operations object on the first showSearchAndHead(), and a
// second call makes no more of them. Before that there is no head, so refreshHead() passes nothing
// on. ops is declared first because the strip holds a pointer to it and must go before it.
void tst_FrameWidgets::titleStripMakesSearchAndHeadOnce() {
    FakeTitleStripOps ops;
    WinStyleTitleBarWidget strip(&ops);
    QCOMPARE(strip.height(), 50);
    strip.refreshHead("n", "s", "h");
    QVERIFY(ops.refreshed.isEmpty());
    QVERIFY(!strip.searchBox());
    strip.showSearchAndHead();
    strip.showSearchAndHead();
    QCOMPARE(ops.searchBoxes, 1);
    QCOMPARE(ops.heads, 1);
    QCOMPARE(strip.searchFrame()->width(), 230);
    QCOMPARE(strip.headFrame()->width(), 285);
    QCOMPARE(strip.searchBox()->height(), 39);
    strip.refreshHead("n", "s", "h");
    QCOMPARE(ops.refreshed, (QStringList{"n", "s", "h"}));
    strip.slotClickedDashBoardPBtn();
    QCOMPARE(ops.dashBoards, 1);
    strip.setPromptText(QStringLiteral("愿景"));
    QCOMPARE(strip.promptText(), QStringLiteral("愿景"));
}

QTEST_MAIN(tst_FrameWidgets)
#include "tst_FrameWidgets.moc"
