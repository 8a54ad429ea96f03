/*
 * Fills the content row of a QvMessageBox with an icon above centred text and sizes the box to
 * fit. Each change of text or icon goes through fillContent, which wraps the text, sets it and
 * passes the wrapped form to fitTextLabel for measuring. The unwrapped text is kept, so wrapping
 * starts afresh each time.
 */
#include "ui/frame/PlainMessageBox.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PlainMessageBox::PlainMessageBox(QWidget* parent, const QString& text, const QIcon& icon)
    : QvMessageBox(parent), m_plainIcon(icon), m_text(text) {
    m_textFrame = new QFrame(this);
    m_textFrame->setObjectName(QStringLiteral("textframe"));
    // Tied to the object name on purpose: QLabel derives from QFrame, so a bare QFrame rule would
    // reach the labels inside too.
    m_textFrame->setStyleSheet(QStringLiteral("QFrame#textframe{background-color: transparent;}"));
    m_frameLayout = new QVBoxLayout(m_textFrame);
    m_frameLayout->setContentsMargins(30, 10, 30, 10);
    m_frameLayout->setSpacing(5);

    m_iconLabel = new QLabel(m_textFrame);
    m_iconLabel->setObjectName(QStringLiteral("labeltexticon"));
    m_iconLabel->setFixedSize(30, 30);
    m_textLabel = new QLabel(m_textFrame);
    m_textLabel->setObjectName(QStringLiteral("labeltext"));
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setStyleSheet(
        QStringLiteral("QLabel#labeltext{background-color: transparent;font: 12px \"微软雅黑\";}"));

    m_iconRow = new QHBoxLayout();
    m_iconRow->setContentsMargins(0, 0, 0, 0);
    m_iconRow->addStretch();
    m_iconRow->addWidget(m_iconLabel);
    m_iconRow->addStretch();
    m_textRow = new QHBoxLayout();
    m_textRow->setContentsMargins(0, 0, 0, 0);
    m_textRow->addStretch();
    m_textRow->addWidget(m_textLabel);
    m_textRow->addStretch();

    m_frameLayout->addStretch();
    // addLayout hands both rows to the frame layout, which is why the destructor doesn't delete
    // them itself.
    m_frameLayout->addLayout(m_iconRow);
    m_frameLayout->addLayout(m_textRow);
    m_frameLayout->addStretch();
    if (m_plainIcon.isNull())
        m_iconLabel->hide();
    adjustSize();

    fillContent();
    addContentWidget(m_textFrame);
}

// Runs before the base destructor, while the frame still exists. Each deleted label leaves its
// parent, so it isn't deleted again; the frame itself goes with its parent widget.
PlainMessageBox::~PlainMessageBox() {
    delete m_iconLabel;
    delete m_textLabel;
    delete m_frameLayout;
}

void PlainMessageBox::fillContent() {
    if (m_plainIcon.isNull()) {
        m_iconLabel->hide();
    } else {
        m_iconLabel->setPixmap(m_plainIcon.pixmap(30, 30));
        m_iconLabel->show();
    }
    const QString wrapped = wrapText(m_text, QFontMetrics(font()));
    m_textLabel->setText(wrapped);
    fitTextLabel(wrapped);
}

void PlainMessageBox::setText(const QString& text) {
    m_text = text;
    fillContent();
}

// The text is fitted again too, since a shown icon adds to the height needed.
void PlainMessageBox::setIcon(const QIcon& icon) {
    m_plainIcon = icon;
    fillContent();
}

// Lasts only until the next setText or setIcon, as fitTextLabel fixes the label's size again.
void PlainMessageBox::setTextWidth(int width) { m_textLabel->setFixedWidth(width); }

// If "我" advances 12 pixels the limit is 216, so 20 of them break after the 18th and leave two on
// the next line. A break in the text itself restarts the measuring.
QString PlainMessageBox::wrapText(const QString& text, const QFontMetrics& fm) {
    const int limit = 18 * fm.horizontalAdvance(QStringLiteral("我"));
    QString result;
    QString line;
    for (const QChar c : text) {
        result.append(c);
        if (c == QLatin1Char('\n')) {
            line.clear();
            continue;
        }
        line.append(c);
        if (fm.horizontalAdvance(line) >= limit) {
            result.append(QLatin1Char('\n'));
            line.clear();
        }
    }
    return result;
}

// Two lines of 16 pixels give t = 32 and a label 38 high; the box then needs 148 without an icon,
// or 38 + 29 + 116 = 183 with one. Empty text still counts as one line.
void PlainMessageBox::fitTextLabel(const QString& wrapped) {
    const QFontMetrics fm(font());
    const QStringList parts = wrapped.split(QLatin1Char('\n'));
    int w = 0;
    for (const QString& part : parts)
        w = std::max(w, fm.boundingRect(part).width());
    const int lineHeight = fm.boundingRect(QStringLiteral("我")).height();
    const int t = lineHeight * parts.size();
    m_textLabel->setFixedSize(w + 6, t + 6);
    const int needed = m_plainIcon.isNull() ? t + 116 : (t + 6) + (m_iconLabel->height() - 1) + 116;
    // Only ever grows the box: setFixedHeight raises the minimum as well, so a shorter text later
    // keeps the height.
    if (minimumHeight() < needed)
        setFixedHeight(needed);
}
