/*
 * Builds a dialog that edits a private copy of a pen and previews it live. Each control has a
 * handler that changes one property of m_pen and redraws the preview. The constructor connects the
 * handlers first and then fills in the starting values, so that those changes reach the handlers
 * too.
 */
#include "diagram/PenSelect.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

PenSelect::PenSelect(const QPen& pen, QWidget* parent) : QDialog(parent), m_pen(pen) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->addWidget(new QLabel(tr("PenColor"), this), 0, 0);
    auto* colorButton = new QPushButton(tr("Color"), this);
    grid->addWidget(colorButton, 0, 1);
    grid->addWidget(new QLabel(tr("PenWidth"), this), 1, 0);
    m_width = new QLineEdit(this);
    // Limits typing to a single digit from 1 to 5; text set by code is not checked by the
    // validator.
    m_width->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[1-5]{1}$")), m_width));
    grid->addWidget(m_width, 1, 1);
    grid->addWidget(new QLabel(tr("PenStyle"), this), 2, 0);
    m_style = new QComboBox(this);
    // The order must follow the Qt::PenStyle values, NoPen = 0 to DashDotDotLine = 5, because
    // styleChanged casts the row number directly.
    m_style->addItems({QStringLiteral("NoPen"), QStringLiteral("SolidLine"), QStringLiteral("DashLine"),
                       QStringLiteral("DotLine"), QStringLiteral("DashDotLine"),
                       QStringLiteral("DashDotDotLine")});
    grid->addWidget(m_style, 2, 1);
    grid->addWidget(new QLabel(tr("PenCapStyle"), this), 3, 0);
    m_cap = new QComboBox(this);
    // Cap and join values are not consecutive (SquareCap is 0x10, RoundCap 0x20), so each row
    // carries its value as item data instead.
    m_cap->addItem(QStringLiteral("FlatCap"), int(Qt::FlatCap));
    m_cap->addItem(QStringLiteral("SquareCap"), int(Qt::SquareCap));
    m_cap->addItem(QStringLiteral("RoundCap"), int(Qt::RoundCap));
    grid->addWidget(m_cap, 3, 1);
    grid->addWidget(new QLabel(tr("PenJoinStyle"), this), 4, 0);
    m_join = new QComboBox(this);
    m_join->addItem(QStringLiteral("MiterJoin"), int(Qt::MiterJoin));
    m_join->addItem(QStringLiteral("BevelJoin"), int(Qt::BevelJoin));
    m_join->addItem(QStringLiteral("RoundJoin"), int(Qt::RoundJoin));
    grid->addWidget(m_join, 4, 1);
    m_preview = new QLabel(this);
    m_preview->setFrameShape(QFrame::Panel);
    m_preview->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_preview, 5, 0, 1, 2);
    grid->setRowMinimumHeight(5, 100);
    auto* buttons = new QHBoxLayout;
    auto* accept = new QPushButton(tr("Accept"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    // Enter therefore cancels unless another button has the focus.
    cancel->setDefault(true);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 6, 1);

    connect(colorButton, &QPushButton::clicked, this, &PenSelect::openColor);
    connect(m_width, &QLineEdit::textChanged, this, &PenSelect::widthChanged);
    connect(m_style, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PenSelect::styleChanged);
    connect(m_cap, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PenSelect::capStyleChanged);
    connect(m_join, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PenSelect::joinStyleChanged);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Each choice goes through its change handler, as a user's would.
    const QPen start = pen;
    // The field was empty, so this always fires textChanged and draws the first preview, even if
    // no later box changes its row.
    m_width->setText(QString::number(start.width()));
    m_style->setCurrentIndex(int(start.style()));
    const int cap = m_cap->findData(int(start.capStyle()));
    m_cap->setCurrentIndex(cap < 0 ? 0 : cap);
    const int join = m_join->findData(int(start.joinStyle()));
    // A join style without a row, such as SvgMiterJoin, shows row 0. That row is already current,
    // so no signal fires and the pen keeps its own join until the user picks another.
    m_join->setCurrentIndex(join < 0 ? 0 : join);
}

PenSelect::~PenSelect() = default;

// Changes are made to m_pen at once and Cancel does not roll them back, so a caller should use the
// result only after the dialog was accepted.
QPen PenSelect::selectedPen() const { return m_pen; }
QLabel* PenSelect::previewLabel() const { return m_preview; }
QComboBox* PenSelect::styleBox() const { return m_style; }
QComboBox* PenSelect::capBox() const { return m_cap; }
QComboBox* PenSelect::joinBox() const { return m_join; }
QLineEdit* PenSelect::widthEdit() const { return m_width; }

void PenSelect::widthChanged(const QString& textWidth) {
    bool ok = false;
    const int width = textWidth.toInt(&ok);
    // Clearing the field makes the conversion fail, and the pen then keeps its last width.
    if (ok)
        m_pen.setWidth(width);
    updatePreview();
}

void PenSelect::openColor() {
    const QColor color = QColorDialog::getColor(m_pen.color(), this);
    // Cancelling the colour dialog returns an invalid colour, which leaves the pen as it was.
    if (color.isValid())
        m_pen.setColor(color);
    updatePreview();
}

void PenSelect::styleChanged(int idx) {
    // The index is -1 when the box has no current row, as for a starting pen with a custom dash
    // pattern; the pen's style is then kept.
    if (idx >= 0)
        m_pen.setStyle(static_cast<Qt::PenStyle>(idx));
    updatePreview();
}

void PenSelect::capStyleChanged(int idx) {
    if (idx >= 0)
        m_pen.setCapStyle(static_cast<Qt::PenCapStyle>(m_cap->itemData(idx).toInt()));
    updatePreview();
}

void PenSelect::joinStyleChanged(int idx) {
    if (idx >= 0)
        m_pen.setJoinStyle(static_cast<Qt::PenJoinStyle>(m_join->itemData(idx).toInt()));
    updatePreview();
}

void PenSelect::updatePreview() {
    QPixmap pixmap(200, 100);
    pixmap.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter painter(&pixmap);
        painter.setPen(m_pen);
        const QRect r = pixmap.rect();
        // For the 200 by 100 pixmap this gives (0 + 99) / 2 = 49, and the line runs from x = 5 to
        // x = 194.
        const int y = (r.top() + r.bottom()) / 2;
        painter.drawLine(r.left() + 5, y, r.right() - 5, y);
    }
    m_preview->setPixmap(pixmap);
}
