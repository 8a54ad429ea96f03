#pragma once
// The screenshot tool: a full-screen label over the frozen desktop. While choosing, the window
// under the pointer shows undimmed in a cyan frame; a click takes it, a drag selects a
// rectangle, handles resize it, the tool bar draws rectangles, ellipses, arrows, brush strokes
// and text onto it, undoes, and ends: OK copies the region to the clipboard, Save writes it as a
// PNG file, Close and Esc give up.
//
// The desktop comes from ScreenCapture (platform/); coordinates are logical pixels of the
// primary screen, the images keep the screen's device pixels. Main thread only.

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <memory>

class QTextEdit;
class SelectRect;
class ShotRegionLabel;
struct ScreenshotToolForm;

class ScreenshotWidget : public QLabel {
    Q_OBJECT
public:
    enum ShotState { Choosing = 0, Selected = 1, Idle = 2 };
    enum ToolType {
        NoTool = 0,
        RectangleTool = 2,
        EllipseTool = 3,
        ArrowTool = 4,
        BrushTool = 5,
        TextTool = 6
    };

    explicit ScreenshotWidget(QWidget* parent = nullptr);
    ~ScreenshotWidget() override;

    // Begins a capture: grabs the desktop and shows it dimmed. False, with a message to the
    // user and a finish with false, when no image of the desktop can be had.
    bool startScreenshot();
    void endScreenshot();

    int shotState() const { return m_shotState; }
    int toolType() const { return m_toolType; }
    int penWidth() const { return m_penWidth; }
    QColor penColor() const { return m_penColor; }
    int fontSize() const { return m_fontSize; }
    QRect selection() const { return m_selection; }
    QRect windowRect() const { return m_windowRect; }
    // The selected region of the annotated desktop, at the screen's device pixels.
    QPixmap selectPixmap() const;
    const QPixmap& fullPixmap() const { return m_fullPixmap; }
    const QList<QPixmap>& history() const { return m_history; }
    SelectRect* selectRect() const { return m_selectRect; }
    QWidget* toolWidget() const { return m_toolWidget; }
    QLabel* infoLabel() const { return m_infoLabel; }
    QLabel* regionLabel() const;
    QTextEdit* textEdit() const { return m_textEdit; }
    const ScreenshotToolForm& form() const { return *ui; }
    QTimer* cursorTimer() { return &m_cursorTimer; }

    // The highlight of a window: the cut region in a 2 px cyan frame, with a 4 px cyan line
    // drawn inside where the frame would lie off the screen image of `screen` size.
    static QImage highlightImage(const QImage& cut, const QRect& window, const QSize& screen);
    // The window rectangle under the pointer clipped to the screen image (inclusive corners).
    static QRect clipWindowRect(const QRect& window, const QSize& screen);
    // Where the tool bar of tw x th goes for a selection on a screen of `screen` size.
    static QPoint toolBarPlace(const QRect& selection, const QSize& bar, const QSize& screen);
    // Where the size read-out goes for a selection.
    static QPoint infoPlace(const QRect& selection);
    // The two head lines of an arrow from s to e: their far ends.
    static QPair<QPoint, QPoint> arrowHeads(const QPoint& s, const QPoint& e);

signals:
    void sigShotScreenFinished(bool isok);

public slots:
    void slotUpdateCusorWindowInfo();
    void slotRectChanged(QRect rect);
    void slotAutoPixSelect();
    void slotRectSelectFinished(QRect rect);

    void slotRectangleBtnClick();
    void slotEllipseBtnClick();
    void slotArrowBtnClick();
    void slotPaintBtnClick();
    void slotTexteditBtnClick();
    void slotCancelBtnClick();
    void slotSaveBtnClick();
    void slotCloseBtnClick();
    void slotOkbtnClick();
    void slotSmallWidthBtnClick();
    void slotMidWidthBtnClick();
    void slotBigWidthBtnClick();
    void slotColorlableClick();
    void paint(bool isend);
    void paint(QPixmap* fullpixmap, bool isrecord);
    void slotInputEditTextChange();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void chooseTool(int tool, QWidget* button);
    void toggleSettingWidget(int oldTool, int newTool);
    void setWidth(int width, int font, QWidget* button);
    void commitText();
    void openTextBox();
    void takeTextBox();
    void applyToTextBox(const std::function<void(QTextEdit*)>& change);
    void updateSelectPixmap(const QPixmap& image);
    void updateDisplay();
    void placeToolBar();
    void showWindowHighlight();
    void setDisplay(const QPixmap& image);
    QSize screenSize() const;

    std::unique_ptr<ScreenshotToolForm> ui;
    QString m_sheet;
    QPoint m_lastCursorPos{-100, -100};
    int m_shotState = Idle;
    QRect m_windowRect{QPoint(-100, -100), QPoint(-101, -101)};
    QTimer m_cursorTimer;
    QPixmap m_fullPixmap;
    // What the tool shows: the desktop as drawn so far, or a preview of the stroke in progress.
    QPixmap m_display;
    QWidget* m_maskLabel = nullptr;
    ShotRegionLabel* m_pixLabel = nullptr;
    QWidget* m_toolWidget = nullptr;
    QLabel* m_infoLabel = nullptr;
    QPixmap m_infoPixmap;
    SelectRect* m_selectRect = nullptr;
    QRect m_selection{QPoint(-100, -100), QPoint(-101, -101)};

    int m_toolType = NoTool;
    int m_penWidth = 1;
    QColor m_penColor = Qt::red;
    int m_fontSize = 12;
    QTextEdit* m_textEdit = nullptr;
    QString m_text;
    QRect m_textRect;
    QList<QPixmap> m_history;
};
