/*
 * Builds the widgets of the screenshot tool bar and keeps the colour table behind its palette.
 * setupUi() fills a host widget with two rows, tool and action buttons above, pen widths and
 * colours below, and leaves pointers to them in the form's fields. It connects no signals;
 * ScreenshotWidget does that afterwards. The palette buttons take their object names from the
 * table, and colorDeclaration() later finds the colour again by that name.
 */
#include "tools/ScreenshotToolForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// The name is both the button's object name and the key that colorDeclaration() searches for, so
// it has to stay unique within the table.
struct PaletteEntry {
    const char* name;
    int r, g, b;
};
// Upper row (dark shades) first, then the lower row, column by column.
const PaletteEntry kPalette[16] = {
    {"blackbtn", 0, 0, 0},          {"drakgraybtn", 128, 128, 128}, {"drakredbtn", 128, 0, 0},
    {"drakyellowbtn", 128, 128, 0}, {"drakgreenbtn", 0, 128, 0},    {"drakbluebtn", 0, 0, 128},
    {"drakpinkbtn", 128, 0, 128},   {"color1btn", 0, 128, 128},     {"whitebtn", 255, 255, 255},
    {"graybtn", 192, 192, 192},     {"redbtn", 255, 0, 0},          {"yellowbtn", 255, 255, 0},
    {"greenbtn", 0, 255, 0},        {"bluebtn", 0, 0, 255},         {"pinkbtn", 255, 0, 255},
    {"color2btn", 0, 255, 255},
};

// For drakredbtn this gives "background-color: rgb(128, 0, 0);".
// ScreenshotWidget::slotColorlableClick() reads the numbers back from between the parentheses,
// split at the commas, so a change of format has to be made there too.
QString declarationOf(const PaletteEntry& e) {
    return QStringLiteral("background-color: rgb(%1, %2, %3);").arg(e.r).arg(e.g).arg(e.b);
}

// The icon fills the whole 20 by 20 button. Name and icon path go through fromLatin1(), so they
// must be plain ASCII; the tip is a QString because it holds Chinese text.
QPushButton* iconButton(QWidget* parent, const char* name, const char* icon, const QString& tip,
                        bool checkable) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(20, 20);
    b->setIcon(QIcon(QString::fromLatin1(icon)));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    b->setCheckable(checkable);
    return b;
}

QLabel* separator(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedSize(1, 20);
    l->setStyleSheet(QStringLiteral("background-image: url(:/snapshotimages/separator.png);"));
    return l;
}
} // namespace

// Compares the whole name, case included. The empty answer for a stranger is what
// slotColorlableClick() takes as a sign to leave the pen colour alone.
QString ScreenshotToolForm::colorDeclaration(const QString& objectName) {
    for (const PaletteEntry& e : kPalette)
        if (objectName == QLatin1String(e.name))
            return declarationOf(e);
    return QString();
}

// The buttons of which one at a time is marked as chosen; chooseTool() restyles this whole list.
// The pointers are null until setupUi() has run.
QList<QPushButton*> ScreenshotToolForm::toolButtons(const ScreenshotToolForm& f) {
    return {f.rectangleBtn, f.ellipseBtn, f.arrowBtn, f.paintBtn, f.texteditbtn};
}

// Call it once per form with a non-null widget: a second run would append another sixteen entries
// to colorButtons. The widgets belong to toolWidget through their parents, so the form's pointers
// dangle once that is deleted.
void ScreenshotToolForm::setupUi(QWidget* toolWidget) {
    toolWidget->setObjectName(QStringLiteral("ToolWidget"));
    auto* outer = new QVBoxLayout(toolWidget);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    btnwidget = new QWidget(toolWidget);
    btnwidget->setObjectName(QStringLiteral("btnwidget"));
    auto* row1 = new QHBoxLayout(btnwidget);
    row1->setContentsMargins(0, 0, 0, 0);
    shotbtnwidget = new QWidget(btnwidget);
    shotbtnwidget->setObjectName(QStringLiteral("shotbtnwidget"));
    shotbtnwidget->setAttribute(Qt::WA_StyledBackground);
    auto* buttons = new QHBoxLayout(shotbtnwidget);
    buttons->setContentsMargins(4, 3, 4, 3);
    buttons->setSpacing(4);
    rectangleBtn = iconButton(shotbtnwidget, "rectangleBtn", ":/snapshotimages/rect.png",
                              QStringLiteral("矩形工具"), true);
    ellipseBtn = iconButton(shotbtnwidget, "ellipseBtn", ":/snapshotimages/ellips.png",
                            QStringLiteral("椭圆工具"), true);
    arrowBtn =
        iconButton(shotbtnwidget, "arrowBtn", ":/snapshotimages/arrow.png", QStringLiteral("箭头工具"), true);
    paintBtn =
        iconButton(shotbtnwidget, "paintBtn", ":/snapshotimages/brush.png", QStringLiteral("画刷工具"), true);
    texteditbtn = iconButton(shotbtnwidget, "texteditbtn", ":/snapshotimages/text.png",
                             QStringLiteral("文字工具"), true);
    label = separator(shotbtnwidget, "label");
    // Undo is the one button of this row that is not checkable, so it keeps no pressed state after
    // a click.
    cancelBtn = iconButton(shotbtnwidget, "cancelBtn", ":/snapshotimages/cancel.png",
                           QStringLiteral("撤销编辑 Ctrl+Z"), false);
    saveButton = iconButton(shotbtnwidget, "saveButton", ":/snapshotimages/save.png",
                            QStringLiteral("保存 Ctrl+S"), true);
    label_2 = separator(shotbtnwidget, "label_2");
    closeButton = iconButton(shotbtnwidget, "closeButton", ":/snapshotimages/close.png",
                             QStringLiteral("退出截图 Esc"), true);
    okButton =
        iconButton(shotbtnwidget, "okButton", ":/snapshotimages/ok.png", QStringLiteral("完成截图"), true);
    for (QPushButton* b : {saveButton, closeButton, okButton})
        b->setCursor(Qt::PointingHandCursor);
    // This list sets the order from left to right. Its type is spelled out because QPushButton and
    // QLabel pointers mixed in a bare brace list have no common type to deduce.
    for (QWidget* w :
         std::initializer_list<QWidget*>{rectangleBtn, ellipseBtn, arrowBtn, paintBtn, texteditbtn, label,
                                         cancelBtn, saveButton, label_2, closeButton, okButton})
        buttons->addWidget(w);
    row1->addWidget(shotbtnwidget);
    // The stretch takes up the spare width, so this row keeps to the left when the setting row
    // below is wider.
    row1->addStretch(1);
    outer->addWidget(btnwidget);

    // The second row has a container of its own so that ScreenshotWidget can hide it whole, and
    // adjustSize() then shrinks the bar to the first row.
    settingwidget = new QWidget(toolWidget);
    settingwidget->setObjectName(QStringLiteral("settingwidget"));
    auto* row2 = new QHBoxLayout(settingwidget);
    row2->setContentsMargins(0, 0, 0, 0);
    settingbtmwidget = new QWidget(settingwidget);
    settingbtmwidget->setObjectName(QStringLiteral("settingbtmwidget"));
    settingbtmwidget->setAttribute(Qt::WA_StyledBackground);
    auto* groups = new QHBoxLayout(settingbtmwidget);
    groups->setContentsMargins(4, 3, 4, 3);
    groups->setSpacing(6);

    widthsettingwidget = new QWidget(settingbtmwidget);
    widthsettingwidget->setObjectName(QStringLiteral("widthsettingwidget"));
    auto* widths = new QHBoxLayout(widthsettingwidget);
    widths->setContentsMargins(0, 0, 0, 0);
    widths->setSpacing(4);
    swidthBtn = iconButton(widthsettingwidget, "swidthBtn", ":/snapshotimages/small.png", QString(), true);
    mwidthBtn = iconButton(widthsettingwidget, "mwidthBtn", ":/snapshotimages/middle.png", QString(), true);
    bwidthBtn = iconButton(widthsettingwidget, "bwidthBtn", ":/snapshotimages/large.png", QString(), true);
    swidthBtn->setChecked(true);
    widths->addWidget(swidthBtn);
    widths->addWidget(mwidthBtn);
    widths->addWidget(bwidthBtn);
    groups->addWidget(widthsettingwidget);

    colorsettingwidget = new QWidget(settingbtmwidget);
    colorsettingwidget->setObjectName(QStringLiteral("colorsettingwidget"));
    auto* colors = new QHBoxLayout(colorsettingwidget);
    colors->setContentsMargins(0, 0, 0, 0);
    colors->setSpacing(4);
    label_3 = separator(colorsettingwidget, "label_3");
    // Shows the chosen colour. slotColorlableClick() styles it through the selector
    // QLabel#selectcolorlabel, so the object name must match that text.
    selectcolorlabel = new QLabel(colorsettingwidget);
    selectcolorlabel->setObjectName(QStringLiteral("selectcolorlabel"));
    selectcolorlabel->setFixedSize(30, 30);
    widget = new QWidget(colorsettingwidget);
    widget->setObjectName(QStringLiteral("widget"));
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    // Eight to a row: entry 1 (drakgraybtn) lands in row 0, column 1, and entry 9 (graybtn) in row
    // 1, column 1, right below its dark shade.
    for (int i = 0; i < 16; ++i) {
        auto* b = new QPushButton(widget);
        b->setObjectName(QString::fromLatin1(kPalette[i].name));
        b->setFixedSize(12, 12);
        const QString decl = declarationOf(kPalette[i]);
        // The arg() calls bind to the second literal alone, before the +, so the finished
        // declaration in front is not searched for place markers.
        b->setStyleSheet(decl + QStringLiteral("\ncolor: rgb(%1, %2, %3);")
                                    .arg(kPalette[i].r)
                                    .arg(kPalette[i].g)
                                    .arg(kPalette[i].b));
        grid->addWidget(b, i / 8, i % 8);
        colorButtons << b;
    }
    colors->addWidget(label_3);
    colors->addWidget(selectcolorlabel);
    colors->addWidget(widget);
    groups->addWidget(colorsettingwidget);
    row2->addWidget(settingbtmwidget);
    row2->addStretch(1);
    outer->addWidget(settingwidget);
}
