// Shows each window base, the message boxes, the timed box, the wait dialog and the matte on a
// real X server, saves each as a PNG under <build>/screenshots/frame/, and checks that Chinese
// texts come out as glyphs of the installed CJK font rather than empty boxes.

#include "platform/Translucency.h"
#include "tests/support/LookCheck.h"
#include "ui/frame/ComWinDialog.h"
#include "ui/frame/ComWinWidget.h"
#include "ui/frame/LoadingMatte.h"
#include "ui/frame/PlainMessageBox.h"
#include "ui/frame/RichtextMessageBox.h"
#include "ui/frame/TimingMessageBox.h"
#include "ui/frame/WaitDialog.h"
#include "ui/frame/WinMainWidget.h"
#include "ui/frame/WinStyleTitleBarWidget.h"

#include <QDir>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The trailing slash is needed because callers append the bare file name.
QString shotDir() { return QStringLiteral(QV_BUILD_DIR "/screenshots/frame/"); }

// Shows the widget if the caller has not, waits for its exposure and lets pending events run, so
// that layout and painting are done before the grab. grab() has the widget paint itself into a
// pixmap and does not read the screen. The picture is saved before it is judged, so a shot that
// fails the look check can still be viewed. Both failures return a null image, which callers test
// with isNull().
QImage shoot(QWidget* w, const QString& name) {
    if (!w->isVisible())
        w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return QImage();
    QCoreApplication::processEvents();
    const QImage img = w->grab().toImage();
    img.save(shotDir() + name + QStringLiteral(".png"));
    return lookcheck::looksFinished(w, QString(name)) ? img : QImage();
}

// The size and ground are the same for each text, so two results differ only by the glyphs drawn.
QImage renderText(const QString& text, const QFont& font) {
    QImage img(80, 30, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, text);
    return img;
}

// A size in pixels keeps the glyphs independent of the screen's resolution setting.
QFont yaHei() {
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    return font;
}

} // namespace

// QtTest calls initTestCase() first and skips the other tests if it fails, so they may rely on the
// picture directory and the X server. Widgets inside a window are found by object name, so
// renaming one in the user interface breaks its test here.
class tst_FrameScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cjkFontHasTheGlyphs_data();
    void cjkFontHasTheGlyphs();
    void namedFamilyFallsBackToCjkFont();
    void baseWindowsRender();
    void messageBoxesRender();
    void timedBoxWithoutCompositorHasNoShadowFrame();
    void waitDialogAndMatteRender();
    void buttonCaptionIsNotTofu();
    void dashBoardButtonShowsTheStripBehindIt();
};

void tst_FrameScreens::initTestCase() {
    QVERIFY(QDir().mkpath(shotDir()));
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs under the X server");
}

void tst_FrameScreens::cjkFontHasTheGlyphs_data() {
    QTest::addColumn<QString>("text");
    for (const char* t :
         {"确定", "取消", "提示信息", "隐藏到任务栏不退出程序", "处理中，请耐心等待……", "正在获取，请稍候"})
        QTest::newRow(t) << QString::fromUtf8(t);
}

// A QRawFont is one physical font without fallback, so a character borrowed from another font
// cannot hide a gap. The loop goes by UTF-16 unit, which is enough because each character in the
// table is a single unit.
void tst_FrameScreens::cjkFontHasTheGlyphs() {
    QFETCH(QString, text);
    const QRawFont raw = QRawFont::fromFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    QVERIFY(raw.isValid());
    for (const QChar c : text)
        QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
}

// glyphRuns() reports the fonts really chosen after fallback, and has runs only once a line has
// been laid out between beginLayout() and endLayout(). The pictures then check the drawing itself:
// two missing-glyph boxes would look alike for any two-character text, so two different captions
// must differ from each other and from U+E7FF, a private use code point.
void tst_FrameScreens::namedFamilyFallsBackToCjkFont() {
    // The sheets name "Microsoft YaHei"; the text must still be drawn with real glyphs.
    QTextLayout layout(QStringLiteral("确定取消"), yaHei());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun& run : runs) {
        QVERIFY2(run.rawFont().familyName().contains(QLatin1String("WenQuanYi")),
                 qPrintable(run.rawFont().familyName()));
        for (quint32 glyph : run.glyphIndexes())
            QVERIFY(glyph != 0); // 0 is the missing-glyph box
    }
    const QImage ok = renderText(QStringLiteral("确定"), yaHei());
    const QImage cancel = renderText(QStringLiteral("取消"), yaHei());
    const QImage tofu = renderText(QString(2, QChar(0xE7FF)), yaHei());
    QVERIFY(ok != cancel);
    QVERIFY(ok != tofu);
    QVERIFY(ok != renderText(QString(), yaHei()));
}

void tst_FrameScreens::baseWindowsRender() {
    ComWidget window;
    window.setWinTitle(QStringLiteral("任务详情"));
    auto* layout = new QVBoxLayout(window.centralWidget());
    layout->addWidget(new QLabel(QStringLiteral("窗口内容：中文文本")));
    window.resize(480, 320);
    QVERIFY(!shoot(&window, "ComWidget").isNull());

    ComDialog dialog;
    dialog.setWinTitle(QStringLiteral("设置优先级"));
    auto* dl = new QVBoxLayout(dialog.centralWidget());
    dl->addWidget(new QLabel(QStringLiteral("请选择优先级")));
    // The frame extents are added so that the content area itself comes to 300x160.
    dialog.setFixedSize(300 + dialog.horizontalFrameExtent(), 160 + dialog.verticalFrameExtent());
    QVERIFY(!shoot(&dialog, "ComDialog").isNull());

    WinMainWidget main;
    main.setTitleText(QStringLiteral("工作台"));
    auto* ml = new QVBoxLayout(main.centralWidget());
    auto* strip = new WinStyleTitleBarWidget(nullptr, main.centralWidget());
    strip->setPromptText(QStringLiteral("让每一件事都有结果"));
    ml->addWidget(strip);
    ml->addStretch();
    main.setGeometry(50, 50, 1000, 600);
    // Shown here by the window's own call; shoot() then finds it visible and does not call show()
    // again.
    main.showNormal();
    QVERIFY(!shoot(&main, "WinMainWidget").isNull());
}

void tst_FrameScreens::messageBoxesRender() {
    PlainMessageBox plain(nullptr, QString(), QIcon(QStringLiteral(":/public/icon.png")));
    // Modality is cleared because the box is only shown and grabbed, with no modal loop to answer
    // it.
    plain.setModal(false);
    plain.setWindowModality(Qt::NonModal);
    plain.setWinTitle(QStringLiteral("提示"));
    plain.setText(QStringLiteral("确定要删除这条任务吗？删除以后将无法恢复，请谨慎操作。"));
    plain.setYesText(QStringLiteral("确定"));
    plain.setNoText(QStringLiteral("取消"));
    plain.setButtons(3);
    QVERIFY(!shoot(&plain, "PlainMessageBox").isNull());
    plain.close();

    QvMessageBox radio;
    radio.setModal(false);
    radio.setWindowModality(Qt::NonModal);
    radio.setWinTitle(QStringLiteral("关闭提示"));
    radio.setCheckText(QStringLiteral("不再提示"));
    radio.setYesText(QStringLiteral("确定"));
    radio.setNoText(QStringLiteral("取消"));
    radio.setButtons(0x4b);
    QVERIFY(!shoot(&radio, "QvMessageBoxRadio").isNull());
    radio.close();

    RichtextMessageBox about(
        QStringLiteral("关于"),
        QStringLiteral("<p>版本 1.0.0</p><p><a href='https://example.invalid'>官网</a></p>"), nullptr, 390,
        270);
    QVERIFY(!shoot(&about, "RichtextMessageBox").isNull());
    about.close();

    TimingMessageBox timed;
    timed.setText(QStringLiteral("保存成功"));
    QVERIFY(!shoot(&timed, "TimingMessageBox").isNull());
}

// The X server of the tests runs no compositing manager: the box is its light panel to its very
// edges on the screen, with no shadow drawn as a dark frame round it.
void tst_FrameScreens::timedBoxWithoutCompositorHasNoShadowFrame() {
    // The expected look holds only without a compositor, so this precondition is checked first.
    // The picture is read back from the screen with grabWindow(0, ...), where the result of
    // blending or its absence can be seen, unlike in the widget's own grab().
    QVERIFY(!desktopDrawsTranslucency());
    TimingMessageBox timed;
    timed.setText(QStringLiteral("已复制到剪贴板"));
    timed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&timed));
    // Exposure does not promise that the painted pixels have reached the screen, hence the short
    // wait.
    QTest::qWait(100);
    const QRect g = timed.geometry();
    const QImage seen = timed.screen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
    const QColor panel(QStringLiteral("#ebf5ff"));
    const int w = seen.width(), h = seen.height();
    for (const QPoint& p : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
        QVERIFY2(
            seen.pixelColor(p) == panel,
            qPrintable(QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(seen.pixelColor(p).name())));
    seen.save(shotDir() + QStringLiteral("TimingMessageBoxOnScreen.png"));
}

void tst_FrameScreens::waitDialogAndMatteRender() {
    WaitDialog wait(nullptr, QStringLiteral("正在获取，请稍候"), 200, 150);
    wait.showWait();
    wait.updateWaitText();
    const QImage waitShot = shoot(&wait, "WaitDialog");
    QVERIFY(!waitShot.isNull());
    // A blue plate, white text and a green cancel button: not the grey of a bare dialog.
    QCOMPARE(waitShot.pixelColor(3, 3), QColor(55, 135, 215));
    auto* cancel = wait.findChild<QPushButton*>(QStringLiteral("cancel_btn"));
    QVERIFY(cancel);
    const QImage cancelShot = cancel->grab().toImage();
    // Sampled 4 pixels above the lower edge to stay clear of the caption in the middle. Green must
    // lead red and blue by more than 40, which leaves room for shading.
    const QColor middle = cancelShot.pixelColor(cancelShot.width() / 2, cancelShot.height() - 4);
    QVERIFY2(middle.green() > middle.red() + 40 && middle.green() > middle.blue() + 40,
             qPrintable(middle.name()));
    auto* text = wait.findChild<QLabel*>(QStringLiteral("waitText_label"));
    QVERIFY(text);
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    wait.stopWait();

    QWidget page;
    page.resize(500, 400);
    auto* l = new QVBoxLayout(&page);
    l->addWidget(new QLabel(QStringLiteral("任务导图")));
    auto* matte = new LoadingMatte(&page);
    matte->setFixedSize(250, 150);
    // The matte is in no layout, so it is centred by hand: (500 - 250) / 2 = 125 and (400 - 150) /
    // 2 = 125.
    matte->move(125, 125);
    matte->start();
    matte->show();
    QVERIFY(!shoot(&page, "LoadingMatte").isNull());
}

// One button of one box is grabbed three times with only its caption changed, so a difference
// between the pictures can come only from the glyphs.
void tst_FrameScreens::buttonCaptionIsNotTofu() {
    QvMessageBox box;
    box.setModal(false);
    box.setWindowModality(Qt::NonModal);
    box.setButtons(1);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setYesText(QStringLiteral("确定"));
    const QImage ok = box.firstButton()->grab().toImage();
    box.setYesText(QString(2, QChar(0xE7FF)));
    const QImage tofu = box.firstButton()->grab().toImage();
    box.setYesText(QStringLiteral("取消"));
    const QImage cancel = box.firstButton()->grab().toImage();
    QVERIFY(ok != tofu);
    QVERIFY(ok != cancel);
}

void tst_FrameScreens::dashBoardButtonShowsTheStripBehindIt() {
    // The button's picture is a glyph on a clear ground: around the glyph the strip's own
    // colour must show, not a black panel.
    WinStyleTitleBarWidget strip;
    strip.resize(400, 50);
    auto* button = strip.findChild<QToolButton*>(QStringLiteral("m_pDashBoardTBtn"));
    QVERIFY(button);
    const QImage img = shoot(&strip, QStringLiteral("DashBoardStrip"));
    QVERIFY(!img.isNull());
    const QPoint corner = button->geometry().topLeft() + QPoint(1, 1);
    // One point lies just inside the button's corner and the other 6 pixels to its left, on the
    // bare strip. The channel differences are summed: 9 in each channel gives 27 and passes, 10 in
    // each gives 30 and fails.
    const QColor inside = img.pixelColor(corner), outside = img.pixelColor(corner - QPoint(6, 0));
    const int distance = qAbs(inside.red() - outside.red()) + qAbs(inside.green() - outside.green()) +
                         qAbs(inside.blue() - outside.blue());
    QVERIFY2(distance < 30, qPrintable(inside.name() + QStringLiteral(" vs ") + outside.name()));
}

QTEST_MAIN(tst_FrameScreens)
#include "tst_FrameScreens.moc"
