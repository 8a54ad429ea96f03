/*
 * Runs a screen capture in a full-screen window: it grabs the desktop, lets the user pick a region
 * and draw on it, and hands over the result. The state goes from Idle to Choosing in
 * startScreenshot(), to Selected once a region is clicked or dragged, and back to Idle in
 * endScreenshot(). m_fullPixmap holds the desktop with the finished strokes and is what gets
 * copied or saved; m_display is what the screen shows, previews included; m_history keeps a copy
 * per step for undo. sigShotScreenFinished carries true only after a copy to the clipboard.
 */
#include "tools/ScreenshotWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

#include "app/CommonUtils.h"
#include "app/UserPaths.h"
#include "platform/ScreenCapture.h"
#include "tools/DialogPrompts.h"
#include "tools/PushPoint.h"
#include "tools/ScreenshotToolForm.h"
#include "tools/SelectRect.h"

namespace {
// An alpha of 127 out of 255 lets about half of the desktop through: a white channel of 255 ends
// up near 140.
const QColor kDim(25, 25, 25, 127);

// Differs from kPlainStyle only while the mouse is elsewhere: the chosen button keeps its border
// then, the plain one has none. chooseTool() and setWidth() hand the two out.
const QString kChosenStyle =
    QStringLiteral("QPushButton:hover {border-style: solid;  border-width:1px;  border-color: "
                   "rgb(0,139,139);border-radius: 1px; "
                   "background-color:rgb(173,216,230); }QPushButton:!hover { border-style: solid;  "
                   "border-width:1px;  border-color: "
                   "rgb(0,139,139);border-radius: 1px;background-color:transparent;}");
const QString kPlainStyle = QStringLiteral(
    "QPushButton:hover {border-style: solid;  border-width:1px;  border-color: rgb(0,139,139);border-radius: "
    "1px; "
    "background-color:rgb(173,216,230); }QPushButton:!hover { border:none;background-color:transparent;}");

// The place of the dimming in the stacking order. The tool dims the desktop in its own paint,
// in the same pass that draws it: no image of the screen's size is made for it, and no widget
// over the whole screen is composed.
class DimLayer : public QWidget {
public:
    // It paints nothing and lets mouse events through. Its visibility is the switch that
    // ScreenshotWidget::paintEvent() checks before it lays on the dimming.
    explicit DimLayer(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
};
} // namespace

// The undimmed region: a window highlight (its own pixmap) while choosing, else the selection
// drawn straight from the tool's current image, so a drag step copies nothing.
class ShotRegionLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The label only borrows the pointer, so the pixmap must outlive its use here; the callers
    // pass the address of the tool's m_display member. clear() drops an earlier highlight, which
    // QLabel would otherwise paint over the selection.
    void showSource(const QPixmap* source, const QRect& region) {
        m_source = source;
        m_region = region;
        clear();
        update();
    }
    // With the source unset, paintEvent() leaves the drawing to QLabel, which shows this pixmap.
    void showHighlight(const QPixmap& image) {
        m_source = nullptr;
        setPixmap(image);
    }
    void clearAll() {
        m_source = nullptr;
        clear();
    }

protected:
    // Copies only the part that needs repainting. With the region at (200, 100), a dirty rectangle
    // at (10, 10) in the label is read from (210, 110) of the source, before deviceRect() applies
    // the pixel ratio.
    void paintEvent(QPaintEvent* event) override {
        if (m_source && !m_source->isNull()) {
            QPainter p(this);
            const QRect target = event->rect();
            const QRect logical = target.translated(m_region.topLeft());
            p.drawPixmap(target, *m_source, deviceRect(logical, m_source->devicePixelRatio()));
        }
        QLabel::paintEvent(event); // the style sheet's border
    }

private:
    const QPixmap* m_source = nullptr;
    QRect m_region;
};

ScreenshotWidget::ScreenshotWidget(QWidget* parent)
    : QLabel(parent), ui(std::make_unique<ScreenshotToolForm>()) {
    // The sheet styles the region label, the tool bar and the text box. It goes on them, not on
    // the tool: a sheet on the window would be applied to all of its widgets before its first
    // frame, the tool bar included, which shows only once a region is selected.
    m_sheet = readTextFile(QStringLiteral(":/qss/qss/screenshot.qss"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    // While the tool is visible, the program's other windows get no input.
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
    if (QScreen* s = QGuiApplication::primaryScreen())
        setGeometry(s->geometry());

    // Later children are stacked above earlier ones. The order of creation here therefore puts the
    // region view over the dimming layer, the selection widget over both, and the info label and
    // tool bar on top.
    m_maskLabel = new DimLayer(this);
    m_maskLabel->setGeometry(rect());
    m_maskLabel->show();
    m_pixLabel = new ShotRegionLabel(this);
    m_pixLabel->setObjectName(QStringLiteral("pixlabel"));
    m_pixLabel->setStyleSheet(m_sheet);
    m_pixLabel->hide();
    m_cursorTimer.setInterval(500);
    connect(&m_cursorTimer, &QTimer::timeout, this, &ScreenshotWidget::slotUpdateCusorWindowInfo);

    m_selectRect = new SelectRect(this);
    m_selectRect->setGeometry(rect());
    connect(m_selectRect, &SelectRect::sigRectChanged, this, &ScreenshotWidget::slotRectChanged);
    connect(m_selectRect, &SelectRect::sigSelectrectFinished, this,
            &ScreenshotWidget::slotRectSelectFinished);
    connect(m_selectRect, &SelectRect::sigReleaseWithoutMove, this, &ScreenshotWidget::slotAutoPixSelect);
    // paint() is overloaded, so qOverload<bool> has to pick the slot that takes only the end flag.
    connect(m_selectRect, &SelectRect::sigPaint, this, qOverload<bool>(&ScreenshotWidget::paint));

    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("infopixlabel"));
    m_infoLabel->hide();
    m_infoLabel->setCursor(Qt::ArrowCursor);

    m_toolWidget = new QWidget(this);
    ui->setupUi(m_toolWidget);
    m_toolWidget->setCursor(Qt::ArrowCursor);
    connect(ui->rectangleBtn, &QPushButton::clicked, this, &ScreenshotWidget::slotRectangleBtnClick);
    connect(ui->ellipseBtn, &QPushButton::clicked, this, &ScreenshotWidget::slotEllipseBtnClick);
    connect(ui->arrowBtn, &QPushButton::clicked, this, &ScreenshotWidget::slotArrowBtnClick);
    connect(ui->paintBtn, &QPushButton::clicked, this, &ScreenshotWidget::slotPaintBtnClick);
    connect(ui->texteditbtn, &QPushButton::clicked, this, &ScreenshotWidget::slotTexteditBtnClick);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &ScreenshotWidget::slotCancelBtnClick);
    connect(ui->saveButton, &QPushButton::clicked, this, &ScreenshotWidget::slotSaveBtnClick);
    connect(ui->closeButton, &QPushButton::clicked, this, &ScreenshotWidget::slotCloseBtnClick);
    connect(ui->okButton, &QPushButton::clicked, this, &ScreenshotWidget::slotOkbtnClick);
    connect(ui->swidthBtn, &QPushButton::clicked, this, &ScreenshotWidget::slotSmallWidthBtnClick);
    connect(ui->mwidthBtn, &QPushButton::clicked, this, &ScreenshotWidget::slotMidWidthBtnClick);
    connect(ui->bwidthBtn, &QPushButton::clicked, this, &ScreenshotWidget::slotBigWidthBtnClick);
    for (QPushButton* b : qAsConst(ui->colorButtons))
        connect(b, &QPushButton::clicked, this, &ScreenshotWidget::slotColorlableClick);
    m_toolWidget->hide();
    hide();
    m_shotState = Idle;
}

// The unique_ptr needs the complete ScreenshotToolForm to delete it, and this file includes that
// type. The widgets the form points to go with m_toolWidget.
ScreenshotWidget::~ScreenshotWidget() = default;

QLabel* ScreenshotWidget::regionLabel() const { return m_pixLabel; }

// The size in logical pixels, in which the mouse and the widgets work: a grab of 3840 by 2160 with
// a ratio of 2 counts as 1920 by 1080. Without a grab the widget's own size stands in.
QSize ScreenshotWidget::screenSize() const {
    if (m_fullPixmap.isNull())
        return size();
    return (QSizeF(m_fullPixmap.size()) / m_fullPixmap.devicePixelRatio()).toSize();
}

// Also serves as the restart after an undo with nothing left or a right click, so it resets the
// history, the selection and the cursor position itself.
bool ScreenshotWidget::startScreenshot() {
    m_history.clear();
    // The right edge lies left of the left edge, so isValid() is false: no region yet, and
    // selectPixmap() would return a null pixmap.
    m_windowRect = QRect(QPoint(-100, -100), QPoint(-101, -101));
    m_selection = m_windowRect;
    ScreenCapture* capture = ScreenCapture::instance();
    const QPixmap grab = capture->grabDesktop();
    if (grab.isNull()) {
        m_shotState = Idle;
        const QString why =
            capture->problem().isEmpty() ? QStringLiteral("未能取得屏幕图像。") : capture->problem();
        DialogPrompts::show(DialogPrompts::OkBox, nullptr, QStringLiteral("提示"), why);
        // Reported from the event loop, so a caller such as ScreenshotService::start() has
        // returned before the signal arrives. With this as the context, the call is dropped if the
        // tool is deleted first.
        QTimer::singleShot(0, this, [this] { emit sigShotScreenFinished(false); });
        return false;
    }
    m_fullPixmap = grab;
    // The tool covers the primary screen; the desktop image decides its logical size.
    QRect area = QRect(QPoint(0, 0), screenSize());
    if (QScreen* s = QGuiApplication::primaryScreen())
        area.moveTopLeft(s->geometry().topLeft());
    if (geometry() != area)
        setGeometry(area);
    m_maskLabel->setGeometry(rect());
    m_maskLabel->show();
    // The state is not Selected here, so setDisplay() repaints the whole tool and not just the
    // region view.
    setDisplay(m_fullPixmap);
    m_lastCursorPos = QPoint(-100, -100);
    m_selectRect->setGeometry(rect());
    m_selectRect->resetSelect();
    m_infoPixmap = QPixmap(150, 15);
    // Must be set before slotUpdateCusorWindowInfo() is called below, which returns at once in any
    // other state. The cursor position reset above keeps that first call from being taken for an
    // unmoved mouse.
    m_shotState = Choosing;
    if (!isVisible())
        showFullScreen();
    setCursor(Qt::CrossCursor);
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    slotUpdateCusorWindowInfo();
    m_cursorTimer.start();
    ui->settingwidget->hide();
    m_toolWidget->adjustSize();
    return true;
}

// Drops the images and hides everything, but emits nothing: the callers report the end, or start
// anew. Whoever still needs the selected pixels must take them first, since selectPixmap() is null
// afterwards.
void ScreenshotWidget::endScreenshot() {
    m_shotState = Idle;
    // The region view lets go of its pointer to m_display before that pixmap is emptied below.
    m_pixLabel->clearAll();
    m_pixLabel->hide();
    hide();
    m_maskLabel->hide();
    m_infoLabel->clear();
    m_infoLabel->hide();
    m_toolWidget->hide();
    m_infoPixmap = QPixmap();
    m_fullPixmap = QPixmap();
    m_display = QPixmap();
    takeTextBox();
    m_cursorTimer.stop();
}

void ScreenshotWidget::setDisplay(const QPixmap& image) {
    m_display = image;
    // Outside the selection only the dimmed desktop shows, and drawing never changes it: a
    // new stroke repaints the region view alone.
    if (m_shotState == Selected)
        m_pixLabel->update();
    else
        update();
}

// Paints just the exposed part: first the image, then the dimming over it. The bright selection is
// a child widget and comes on top of this.
void ScreenshotWidget::paintEvent(QPaintEvent* event) {
    if (m_display.isNull())
        return;
    QPainter p(this);
    const QRect r = event->rect();
    p.drawPixmap(r, m_display, deviceRect(r, m_display.devicePixelRatio()));
    if (m_maskLabel->isVisible())
        p.fillRect(r, kDim);
}

// Cuts from m_fullPixmap, not m_display, so a shape still being dragged or text still in its box
// is left out; commitText() has to come first.
QPixmap ScreenshotWidget::selectPixmap() const {
    if (m_fullPixmap.isNull() || !m_selection.isValid())
        return QPixmap();
    const qreal ratio = m_fullPixmap.devicePixelRatio();
    QPixmap cut = m_fullPixmap.copy(deviceRect(m_selection, ratio));
    // Restores the ratio on the cut, so that it keeps its logical size.
    cut.setDevicePixelRatio(ratio);
    return cut;
}

// QRect's right() and bottom() are the last pixel inside, hence the +1 and -1. A window 100 wide
// at x = -10 ends at pixel 89 and becomes 0 to 89, 90 wide. One wholly off the screen gives an
// invalid rectangle, which the caller treats as no window.
QRect ScreenshotWidget::clipWindowRect(const QRect& w, const QSize& screen) {
    const int x1 = qMax(w.left(), 0);
    const int y1 = qMax(w.top(), 0);
    const int right = qMin(w.right() + 1, screen.width());
    const int bottom = qMin(w.bottom() + 1, screen.height());
    return QRect(QPoint(x1, y1), QPoint(right - 1, bottom - 1));
}

QImage ScreenshotWidget::highlightImage(const QImage& cut, const QRect& r, const QSize& screen) {
    const int w = r.width(), h = r.height();
    QImage img(w + 4, h + 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::cyan);
    QPainter p(&img);
    p.drawImage(2, 2, cut);
    p.setPen(QPen(QBrush(Qt::cyan), 4, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    if (r.left() <= 0)
        p.drawLine(2, 0, 2, h);
    if (r.top() <= 0)
        p.drawLine(0, 2, w, 2);
    if (r.right() + 1 >= screen.width())
        p.drawLine(w + 2, 0, w + 2, h);
    if (r.bottom() + 1 >= screen.height())
        p.drawLine(0, h + 2, w, h + 2);
    return img;
}

// Runs on the timer while choosing. An unmoved cursor ends it early, so the window search is made
// only after a move.
void ScreenshotWidget::slotUpdateCusorWindowInfo() {
    if (m_shotState != Choosing)
        return;
    ScreenCapture* capture = ScreenCapture::instance();
    const QPoint cursor = capture->cursorPos() - geometry().topLeft();
    if (cursor == m_lastCursorPos)
        return;
    m_lastCursorPos = cursor;
    // The search works in desktop coordinates and the tool in its own, so the tool's corner is
    // added for the question and taken off the answer.
    QRect found = capture->windowAt(cursor + geometry().topLeft(), quintptr(winId()));
    if (found.isValid())
        found = clipWindowRect(found.translated(-geometry().topLeft()), screenSize());
    if (!found.isValid()) {
        // Nothing to highlight (no window, or no way to find one): a click takes the screen.
        m_pixLabel->hide();
        m_windowRect = QRect(QPoint(0, 0), screenSize());
        return;
    }
    // The same window is already framed, so cutting and scaling its image again is spared.
    if (found == m_windowRect && m_pixLabel->isVisible())
        return;
    m_windowRect = found;
    showWindowHighlight();
}

void ScreenshotWidget::showWindowHighlight() {
    const qreal ratio = m_fullPixmap.devicePixelRatio();
    QImage cut = m_fullPixmap.copy(deviceRect(m_windowRect, ratio)).toImage();
    cut = cut.scaled(m_windowRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage img = highlightImage(cut, m_windowRect, screenSize());
    m_pixLabel->showHighlight(QPixmap::fromImage(img));
    m_pixLabel->resize(img.size());
    // Two pixels up and left, to make the frame surround the window and the picture inside it lie
    // exactly over the original.
    m_pixLabel->move(m_windowRect.left() - 2, m_windowRect.top() - 2);
    m_pixLabel->show();
}

// Stopping the timer and leaving Choosing keep a later tick from replacing the user's region with
// a window highlight.
void ScreenshotWidget::slotRectChanged(QRect rect) {
    m_shotState = Selected;
    m_cursorTimer.stop();
    m_selection = rect;
    updateDisplay();
}

// A click without a drag takes the highlighted window, or the whole screen if none was found. The
// selection widget did not drag this rectangle itself, so it has to be told.
void ScreenshotWidget::slotAutoPixSelect() {
    m_shotState = Selected;
    m_cursorTimer.stop();
    m_selection = m_windowRect;
    updateDisplay();
    m_selectRect->setSelection(m_windowRect);
    m_selectRect->updateFrame();
    // The first history entry is the untouched image, to which undo returns after the last stroke
    // is taken back.
    m_history.append(m_fullPixmap.copy());
}

void ScreenshotWidget::slotRectSelectFinished(QRect) { m_history.append(m_fullPixmap.copy()); }

// The label is 15 high and sits above the selection: a top of 16 puts it at y = 1. With a top of
// 10 there is no room, and it goes inside the corner.
QPoint ScreenshotWidget::infoPlace(const QRect& s) {
    return s.top() < 16 ? s.topLeft() : QPoint(s.left(), s.top() - 15);
}

// Below the selection, aligned left, unless that leaves the screen. On 1920 by 1080 with a bar of
// 300 by 60, a selection from x = 1700 to bottom 1059 would need 2000 and 1120, so the bar goes to
// (1620, 1000), inside the lower edge.
QPoint ScreenshotWidget::toolBarPlace(const QRect& s, const QSize& bar, const QSize& screen) {
    const int x = s.left() + bar.width() > screen.width() ? screen.width() - bar.width() : s.left();
    const int y =
        s.bottom() + 1 + bar.height() > screen.height() ? s.bottom() + 1 - bar.height() : s.bottom() + 1;
    return {x, y};
}

// Brings the info label, the region view and the tool bar in line with m_selection; called for
// each change of the rectangle.
void ScreenshotWidget::updateDisplay() {
    m_maskLabel->show();
    const QRect s = m_selection;
    const QString info =
        QStringLiteral(" X:%1 Y:%2 W:%3 H:%4").arg(s.left()).arg(s.top()).arg(s.width()).arg(s.height());
    // A small face, and as wide as the text needs: four-digit figures do not fit 150 pixels.
    QFont font = m_infoLabel->font();
    font.setPixelSize(11);
    const QFontMetrics fm(font);
    const int width = qMax(150, fm.horizontalAdvance(info) + 6);
    if (m_infoPixmap.width() != width)
        m_infoPixmap = QPixmap(width, 15);
    m_infoPixmap.fill(Qt::transparent);
    {
        QPainter p(&m_infoPixmap);
        p.setFont(font);
        p.setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.setBrush(Qt::gray);
        // A 1-pixel pen draws the outline on the far edge too, so width - 1 and 14 fill the pixmap
        // exactly.
        p.drawRect(0, 0, width - 1, 14);
        p.drawText(0, (15 - fm.height()) / 2 + fm.ascent(), info);
    }
    m_infoLabel->setPixmap(m_infoPixmap);
    m_infoLabel->resize(m_infoPixmap.size());
    m_infoLabel->move(infoPlace(s));
    m_infoLabel->show();
    m_pixLabel->setGeometry(s.isValid() ? s : QRect());
    m_pixLabel->showSource(&m_display, s);
    m_pixLabel->setVisible(s.isValid());
    placeToolBar();
}

// The bar gets its sheet on first use. The size must be settled before the move, because
// toolBarPlace() decides by it, and the setting row may just have been shown or hidden.
void ScreenshotWidget::placeToolBar() {
    if (m_toolWidget->styleSheet().isEmpty())
        m_toolWidget->setStyleSheet(m_sheet);
    m_toolWidget->adjustSize();
    m_toolWidget->move(toolBarPlace(m_selection, m_toolWidget->size(), size()));
    m_toolWidget->show();
    m_toolWidget->raise();
}

void ScreenshotWidget::updateSelectPixmap(const QPixmap& image) {
    m_display = image;
    m_pixLabel->showSource(&m_display, m_selection);
}

// ---- tools

void ScreenshotWidget::chooseTool(int tool, QWidget* button) {
    // Must run while m_toolType is still the old tool: commitText() goes through paint(), which
    // draws text only for TextTool. Choosing the text tool again leaves an open box alone.
    if (tool != TextTool)
        commitText();
    // Compares the old tool with the new one, so it too comes before the assignment.
    toggleSettingWidget(m_toolType, tool);
    m_toolType = tool;
    m_selectRect->setDrawMode(true);
    for (QPushButton* b : ScreenshotToolForm::toolButtons(*ui))
        b->setStyleSheet(b == button ? kChosenStyle : kPlainStyle);
}

void ScreenshotWidget::slotRectangleBtnClick() { chooseTool(RectangleTool, ui->rectangleBtn); }
void ScreenshotWidget::slotEllipseBtnClick() { chooseTool(EllipseTool, ui->ellipseBtn); }
void ScreenshotWidget::slotArrowBtnClick() { chooseTool(ArrowTool, ui->arrowBtn); }
void ScreenshotWidget::slotPaintBtnClick() { chooseTool(BrushTool, ui->paintBtn); }
void ScreenshotWidget::slotTexteditBtnClick() { chooseTool(TextTool, ui->texteditbtn); }

// A second click on the same tool folds the setting row away, a third brings it back; a change of
// tool always shows it.
void ScreenshotWidget::toggleSettingWidget(int oldTool, int newTool) {
    if (oldTool == newTool && ui->settingwidget->isVisible())
        ui->settingwidget->hide();
    else
        ui->settingwidget->show();
    placeToolBar();
}

// Font size and colour act on the selected text, so everything is selected for the change. The
// saved cursor then restores the caret and the user's own selection.
void ScreenshotWidget::applyToTextBox(const std::function<void(QTextEdit*)>& change) {
    if (!m_textEdit)
        return;
    const QTextCursor kept = m_textEdit->textCursor();
    m_textEdit->selectAll();
    change(m_textEdit);
    m_textEdit->setFocus(Qt::OtherFocusReason);
    m_textEdit->setTextCursor(kept);
}

// One button sets both the line width and the text size, such as 3 and 16 for the middle one,
// whichever tool is in use.
void ScreenshotWidget::setWidth(int width, int font, QWidget* button) {
    m_penWidth = width;
    m_fontSize = font;
    applyToTextBox([font](QTextEdit* e) { e->setFontPointSize(font); });
    for (QPushButton* b : {ui->swidthBtn, ui->mwidthBtn, ui->bwidthBtn})
        b->setStyleSheet(b == button ? kChosenStyle : kPlainStyle);
}

void ScreenshotWidget::slotSmallWidthBtnClick() { setWidth(1, 12, ui->swidthBtn); }
void ScreenshotWidget::slotMidWidthBtnClick() { setWidth(3, 16, ui->mwidthBtn); }
void ScreenshotWidget::slotBigWidthBtnClick() { setWidth(7, 22, ui->bwidthBtn); }

void ScreenshotWidget::slotColorlableClick() {
    // One slot serves the whole palette and tells the buttons apart by the sender's object name.
    // Called directly, without a sender, it does nothing.
    const QString decl = sender() ? ScreenshotToolForm::colorDeclaration(sender()->objectName()) : QString();
    if (decl.isEmpty())
        return;
    const int open = decl.indexOf(QLatin1Char('(')), close = decl.indexOf(QLatin1Char(')'));
    // "rgb(128, 0, 0)" yields "128", " 0" and " 0", hence the trimming before the conversion.
    const QStringList parts = decl.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    m_penColor = QColor(parts.value(0).trimmed().toInt(), parts.value(1).trimmed().toInt(),
                        parts.value(2).trimmed().toInt());
    ui->selectcolorlabel->setStyleSheet(QStringLiteral("QLabel#selectcolorlabel{border-style: solid;  "
                                                       "border-width:1px;  border-color: rgb(110,126,149);") +
                                        decl + QStringLiteral("}"));
    const QColor color = m_penColor;
    applyToTextBox([color](QTextEdit* e) { e->setTextColor(color); });
}

// ---- drawing

QPair<QPoint, QPoint> ScreenshotWidget::arrowHeads(const QPoint& s, const QPoint& e) {
    const float dx = float(e.x() - s.x()), dy = float(e.y() - s.y());
    const float theta = std::atan2(dy, dx), phi = std::atan2(dx, dy);
    const QPoint a(int(float(e.x()) - 10.0f * std::cos(theta - 0.5f)),
                   int(float(e.y()) - 10.0f * std::sin(theta - 0.5f)));
    const QPoint b(int(float(e.x()) - 10.0f * std::sin(phi - 0.5f)),
                   int(float(e.y()) - 10.0f * std::cos(phi - 0.5f)));
    return {a, b};
}

// Called at each step of a drawing drag, with isend true at its end. Text works in two rounds: the
// first end opens the box, the next one draws its contents into the image and removes it.
void ScreenshotWidget::paint(bool isend) {
    switch (m_toolType) {
    case TextTool:
        if (!isend)
            return;
        if (!m_textEdit) {
            openTextBox();
        } else {
            const QSizeF doc = m_textEdit->document()->size();
            const int x = m_textEdit->x(), y = m_textEdit->y();
            // The offsets move the text from the box's corner to where it is drawn, and the +3 and
            // +6 keep the rectangle exactly as wide and high as the document, since QRect counts
            // both corner pixels.
            m_textRect =
                QRect(QPoint(x + 4, y + 7), QPoint(x + int(doc.width()) + 3, y + int(doc.height()) + 6));
            m_text = m_textEdit->toPlainText();
            paint(&m_fullPixmap, true);
            takeTextBox();
        }
        return;
    case BrushTool:
        // The brush draws each step straight into the lasting image, but only the last one is
        // recorded, so undo takes back the whole stroke.
        paint(&m_fullPixmap, isend);
        return;
    case RectangleTool:
    case EllipseTool:
    case ArrowTool:
        if (isend) {
            paint(&m_fullPixmap, true);
        } else {
            // A shape changes with each mouse move, so it is drawn on a throwaway copy;
            // m_fullPixmap gets just the final one.
            QPixmap preview = m_fullPixmap.copy();
            paint(&preview, false);
        }
        return;
    default:
        return;
    }
}

void ScreenshotWidget::paint(QPixmap* fullpixmap, bool isrecord) {
    if (m_toolType == NoTool || !fullpixmap || fullpixmap->isNull())
        return;
    {
        // The inner block ends the painter before the image is handed to setDisplay() and copied
        // into the history.
        QPainter p(fullpixmap);
        p.setPen(QPen(QBrush(m_penColor), m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        const QPoint s = m_selectRect->startPoint();
        const QPoint e = m_selectRect->endPoint();
        const QRect box(s.x(), s.y(), e.x() - s.x(), e.y() - s.y());
        switch (m_toolType) {
        case RectangleTool:
            p.drawRect(box);
            break;
        case EllipseTool:
            p.drawEllipse(box);
            break;
        case ArrowTool: {
            const auto heads = arrowHeads(s, e);
            p.drawLine(e, heads.first);
            p.drawLine(e, heads.second);
            p.drawLine(s, e);
            break;
        }
        case BrushTool:
            p.drawLine(s, e);
            // The next segment starts where this one ended, which joins the steps into one line.
            m_selectRect->setStartPoint(e);
            break;
        case TextTool: {
            QFont font(QStringLiteral("微软雅黑"));
            font.setPointSize(m_fontSize);
            p.setFont(font);
            p.drawText(m_textRect, Qt::TextWrapAnywhere, m_text);
            break;
        }
        default:
            break;
        }
    }
    if (fullpixmap == &m_fullPixmap)
        setDisplay(m_fullPixmap);
    else
        setDisplay(*fullpixmap);
    updateSelectPixmap(m_display);
    if (isrecord)
        m_history.append(fullpixmap->copy());
}

// Expects no box to be open, since it overwrites m_textEdit. Size and colour come from the current
// settings, and later changes reach the box through applyToTextBox().
void ScreenshotWidget::openTextBox() {
    m_textEdit = new QTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("m_edit"));
    m_textEdit->setStyleSheet(m_sheet);
    m_textEdit->resize(50, 50);
    m_textEdit->move(m_selectRect->startPoint());
    m_textEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setLineWrapMode(QTextEdit::NoWrap);
    m_textEdit->setFontPointSize(m_fontSize);
    m_textEdit->setTextColor(m_penColor);
    connect(m_textEdit, &QTextEdit::textChanged, this, &ScreenshotWidget::slotInputEditTextChange);
    m_textEdit->show();
    m_textEdit->setFocus(Qt::OtherFocusReason);
}

void ScreenshotWidget::takeTextBox() {
    if (!m_textEdit)
        return;
    QTextEdit* box = m_textEdit;
    // Cleared before the box is hidden, so code that runs meanwhile already sees no open box.
    // deleteLater() keeps the object itself alive until control is back in the event loop.
    m_textEdit = nullptr;
    box->hide();
    box->deleteLater();
}

void ScreenshotWidget::slotInputEditTextChange() {
    if (!m_textEdit)
        return;
    const int bx = m_textEdit->x(), by = m_textEdit->y();
    const QRect px = m_pixLabel->geometry();
    const QPoint start = m_selectRect->startPoint();
    // Unwrapped while there is room to the right; at the selection's edge the text wraps and the
    // box grows downwards instead.
    m_textEdit->setLineWrapMode(QTextEdit::NoWrap);
    QSizeF doc = m_textEdit->document()->size();
    // With the selection ending at x = 500 and the box and start point at 400, a text 60 wide
    // needs 470 and gets a box of 70. At 95 it would need 505, so the box stops at 100 and wraps.
    const bool room = px.x() + px.width() > bx + int(doc.width()) + 10;
    const int w = room ? int(doc.width() + 10) : px.width() + px.x() - start.x();
    if (!room)
        m_textEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    m_textEdit->setFixedWidth(w);
    // Measured again, because wrapping at the new width changes the document's height.
    doc = m_textEdit->document()->size();
    const int h = px.y() + px.height() > by + int(doc.height()) + 10 ? int(doc.height() + 10)
                                                                     : px.height() + px.y() - start.y();
    m_textEdit->setFixedHeight(h);
}

// Keeps text still being typed from getting lost when the tool changes or the capture is copied or
// saved. paint(true) draws it as if the user had clicked beside the box.
void ScreenshotWidget::commitText() {
    if (!m_textEdit)
        return;
    paint(true);
    takeTextBox();
}

// ---- endings and keys

void ScreenshotWidget::slotCancelBtnClick() {
    if (!m_history.isEmpty())
        m_history.removeLast();
    if (!m_history.isEmpty()) {
        m_fullPixmap = m_history.last().copy();
        setDisplay(m_fullPixmap);
        updateSelectPixmap(m_fullPixmap);
        return;
    }
    endScreenshot();
    startScreenshot();
}

void ScreenshotWidget::slotOkbtnClick() {
    DialogPrompts::current().timedMessage(nullptr, tr("已复制到剪贴板"), 2);
    commitText();
    hide();
    // Has to come before endScreenshot(), which empties the image. The service's handler for the
    // signal below deletes the tool with deleteLater(), so the call after it still finds a live
    // object.
    QApplication::clipboard()->setPixmap(selectPixmap(), QClipboard::Clipboard);
    emit sigShotScreenFinished(true);
    endScreenshot();
}

void ScreenshotWidget::slotSaveBtnClick() {
    commitText();
    const QString offered = getSaveAsPath() + QStringLiteral("屏幕截图") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                            QStringLiteral(".png");
    const QString file = DialogPrompts::current().saveFileName(this, QStringLiteral("保存图像"), offered,
                                                               QStringLiteral("PNG图像(*.png);;所有文件(*)"));
    // The file dialog was cancelled; the capture goes on.
    if (file.isEmpty())
        return;
    setSaveAsPath(file);
    if (!selectPixmap().save(file, "PNG")) {
        // The capture stays, so the user can choose another place.
        DialogPrompts::show(DialogPrompts::OkBox, this, QStringLiteral("提示"),
                            QStringLiteral("截图保存失败：无法写入文件 %1").arg(file));
        return;
    }
    endScreenshot();
    // False although the file was written: the flag tells whether the region is on the clipboard.
    emit sigShotScreenFinished(false);
}

void ScreenshotWidget::slotCloseBtnClick() {
    endScreenshot();
    emit sigShotScreenFinished(false);
}

void ScreenshotWidget::mousePressEvent(QMouseEvent* event) {
    // QWidget's default double-click handler passes its event to mousePressEvent(), which is why
    // the type is checked here. A double click on a selection finishes like the OK button.
    if (event->type() == QEvent::MouseButtonDblClick && event->button() == Qt::LeftButton) {
        if (m_shotState == Selected)
            slotOkbtnClick();
        return;
    }
    // A right click steps back once: from a selection to a new choice, and from choosing out of
    // the tool.
    if (event->button() == Qt::RightButton) {
        if (m_shotState == Choosing) {
            endScreenshot();
            emit sigShotScreenFinished(false);
        } else {
            endScreenshot();
            startScreenshot();
        }
        return;
    }
    QLabel::mousePressEvent(event);
}

void ScreenshotWidget::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        endScreenshot();
        emit sigShotScreenFinished(false);
        return;
    }
    // The modifiers must be Control and nothing else, and they are read when the letter is
    // released, so Control has to be held until then.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_S) {
        slotSaveBtnClick();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Z) {
        slotCancelBtnClick();
        return;
    }
    QLabel::keyReleaseEvent(event);
}
