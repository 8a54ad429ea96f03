/*
 * Lets the user edit a SpearStyle in place: the controls write straight into the style passed in,
 * so that style must outlive the dialog. The font, colour and pen slots work on the state picked
 * in the combo box, store a result only when the chooser was accepted, and end by redrawing the
 * preview. The constructor takes a JSON snapshot before anything is changed, and reject() rebuilds
 * the style from it. Accepting needs no further work, since the edits are already in the style.
 */
#include "diagram/SpearStyleDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "diagram/PenSelect.h"
#include "diagram/SpearStyle.h"

SpearStyleDialog::SpearStyleDialog(SpearStyle& style, bool hideInheritance, QWidget* parent)
    : QDialog(parent), m_style(style) {
    style.write(m_snapshot);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setColumnMinimumWidth(0, 320);
    grid->setColumnStretch(0, 1);
    grid->addWidget(new QLabel(tr("textCount"), this), 0, 0);
    m_textCount = new QLineEdit(this);
    // Limits typing to 0..99; an empty box is still possible and is handled in textCountChanged().
    m_textCount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{1,2}$")), m_textCount));
    grid->addWidget(m_textCount, 0, 1);
    auto* inheritanceLabel = new QLabel(tr("InheritanceParent"), this);
    grid->addWidget(inheritanceLabel, 0, 2);
    m_inheritance = new QCheckBox(tr("Parent"), this);
    grid->addWidget(m_inheritance, 0, 3);
    grid->addWidget(new QLabel(tr("PreviewText"), this), 1, 0, 1, 3);
    grid->addWidget(new QLabel(tr("SpearState"), this), 1, 3);
    m_previewText = new QLineEdit(QStringLiteral("Preview 预览测试 ABC xyz"), this);
    grid->addWidget(m_previewText, 2, 0, 1, 3);
    m_states = new QComboBox(this);
    grid->addWidget(m_states, 2, 3);
    m_preview = new QLabel(QStringLiteral("Preview"), this);
    m_preview->setFrameShape(QFrame::Panel);
    m_preview->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_preview, 3, 0, 1, 3);
    auto* setters = new QVBoxLayout;
    auto* fontButton = new QPushButton(tr("Set TextFont"), this);
    auto* colorButton = new QPushButton(tr("Set TextColor"), this);
    auto* bkButton = new QPushButton(tr("Set TextBkColor"), this);
    auto* penButton = new QPushButton(tr("Set BroderPen"), this);
    for (QPushButton* button : {fontButton, colorButton, bkButton, penButton})
        setters->addWidget(button);
    grid->addLayout(setters, 3, 3);
    auto* buttons = new QHBoxLayout;
    auto* accept = new QPushButton(tr("Accept"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    // Enter pressed in a text field therefore triggers Cancel and undoes the edits.
    cancel->setDefault(true);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 3);
    if (hideInheritance) {
        inheritanceLabel->hide();
        m_inheritance->hide();
    }

    connect(m_textCount, &QLineEdit::textChanged, this, &SpearStyleDialog::textCountChanged);
    connect(m_inheritance, &QCheckBox::toggled, this, &SpearStyleDialog::inheritanceParentChanged);
    connect(m_states, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SpearStyleDialog::updatePreview);
    connect(m_previewText, &QLineEdit::textChanged, this, &SpearStyleDialog::updatePreview);
    connect(fontButton, &QPushButton::clicked, this, &SpearStyleDialog::openTextFont);
    connect(colorButton, &QPushButton::clicked, this, &SpearStyleDialog::openTextColor);
    connect(bkButton, &QPushButton::clicked, this, &SpearStyleDialog::openTextBkColor);
    connect(penButton, &QPushButton::clicked, this, &SpearStyleDialog::openBroderPen);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    // Escape and the window's close button reach the same override, because QDialog calls the
    // virtual reject() for them.
    connect(cancel, &QPushButton::clicked, this, &SpearStyleDialog::reject);

    // The order must follow the SpearState values, as state() uses the index as the state. With
    // the signals already connected, adding the first item selects index 0 and draws the first
    // preview, so the widgets updatePreview() uses must exist by now.
    m_states->addItems({tr("ssNormal"), tr("ssSelected"), tr("ssHovered"), tr("ssLinked")});
    m_textCount->setText(QString::number(style.textCount()));
    m_inheritance->setChecked(style.inheritanceParent());
}

SpearStyleDialog::~SpearStyleDialog() = default;

QLineEdit* SpearStyleDialog::textCountEdit() const { return m_textCount; }
QCheckBox* SpearStyleDialog::inheritanceBox() const { return m_inheritance; }
QComboBox* SpearStyleDialog::stateBox() const { return m_states; }
QLabel* SpearStyleDialog::previewLabel() const { return m_preview; }
QLineEdit* SpearStyleDialog::previewEdit() const { return m_previewText; }

// An empty box reports index -1, which is clamped to 0, so the result can be cast to SpearState.
int SpearStyleDialog::state() const { return qBound(0, m_states->currentIndex(), 3); }

void SpearStyleDialog::reject() {
    // Back to the snapshot: first every per-state value unset, then what the snapshot holds.
    SpearStyle restored;
    // Read into a fresh style because read() merges: values set since opening would otherwise stay
    // where the snapshot has none.
    restored.read(m_snapshot);
    for (int i = 0; i < 4; ++i) {
        const auto s = static_cast<SpearStyle::SpearState>(i);
        m_style.clearState(s);
        if (const QFont* font = restored.textFont(s))
            m_style.setTextFont(s, *font);
        m_style.setTextColor(s, restored.textColor(s));
        m_style.setTextBkColor(s, restored.textBkColor(s));
        if (const QPen* pen = restored.broderPen(s))
            m_style.setBroderPen(s, *pen);
    }
    m_style.setTextCount(m_snapshot.value(QStringLiteral("textCount")).toInt());
    m_style.setInheritanceParent(m_snapshot.value(QStringLiteral("inheritanceParent")).toBool());
    QDialog::reject();
}

void SpearStyleDialog::openTextFont() {
    const auto s = static_cast<SpearStyle::SpearState>(state());
    const QFont* current = m_style.textFont(s);
    bool ok = false;
    // The chooser needs a starting font even when the state has none; ok is false on cancel and
    // the returned font is then dropped, so an unset font stays unset.
    const QFont font = QFontDialog::getFont(&ok, current ? *current : QFont(), this);
    if (ok)
        m_style.setTextFont(s, font);
    updatePreview();
}

void SpearStyleDialog::openTextColor() {
    const auto s = static_cast<SpearStyle::SpearState>(state());
    // Cancelling returns an invalid colour, which is not stored: storing it would unset the
    // state's colour.
    const QColor color = QColorDialog::getColor(m_style.textColor(s), this);
    if (color.isValid())
        m_style.setTextColor(s, color);
    updatePreview();
}

void SpearStyleDialog::openTextBkColor() {
    const auto s = static_cast<SpearStyle::SpearState>(state());
    const QColor color = QColorDialog::getColor(m_style.textBkColor(s), this);
    if (color.isValid())
        m_style.setTextBkColor(s, color);
    updatePreview();
}

void SpearStyleDialog::openBroderPen() {
    const auto s = static_cast<SpearStyle::SpearState>(state());
    const QPen* current = m_style.broderPen(s);
    PenSelect dialog(current ? *current : QPen(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_style.setBroderPen(s, dialog.selectedPen());
    updatePreview();
}

QString SpearStyleDialog::previewText() const {
    QString text = m_previewText->text();
    const int n = m_style.textCount();
    // A count below 1 means no limit, and text no longer than the count stays whole: with 6,
    // "Preview" becomes "Previe..." but "Spear" is unchanged.
    if (n >= 1 && n < text.size())
        text = text.left(n) + QStringLiteral("...");
    return text;
}

void SpearStyleDialog::updatePreview() {
    const auto s = static_cast<SpearStyle::SpearState>(state());
    const QFont font = m_style.textFont(s) ? *m_style.textFont(s) : QFont();
    const QColor color = m_style.textColor(s);
    const QColor background = m_style.textBkColor(s);
    const QPen pen = m_style.broderPen(s) ? *m_style.broderPen(s) : QPen();
    const QString text = previewText();
    const QFontMetrics metrics(font);
    // Five pixels of margin on each side: text 80 by 16 gives a pixmap of 90 by 26, with the inner
    // rectangle back at 80 by 16.
    QPixmap pixmap(metrics.horizontalAdvance(text) + 10, metrics.height() + 10);
    pixmap.fill(Qt::white);
    {
        // The painter's scope closes before the pixmap goes to the label, as a pixmap should not
        // be copied while it is still being painted on.
        QPainter painter(&pixmap);
        const QRect inner = pixmap.rect().adjusted(5, 5, -5, -5);
        if (background.isValid())
            painter.fillRect(inner, background);
        painter.setFont(font);
        painter.setPen(QPen(color));
        painter.drawText(QRectF(inner), text, QTextOption());
        // Switched only after the text is drawn, so the border pen does not colour the letters.
        painter.setPen(pen);
        painter.drawRect(inner);
    }
    m_preview->setPixmap(pixmap);
}

void SpearStyleDialog::textCountChanged(const QString& textCount) {
    bool ok = false;
    const int count = textCount.toInt(&ok);
    // An empty box fails to convert and keeps the last count: deleting "12" digit by digit leaves
    // 1.
    if (ok)
        m_style.setTextCount(count);
    updatePreview();
}

void SpearStyleDialog::inheritanceParentChanged(bool yes) { m_style.setInheritanceParent(yes); }
