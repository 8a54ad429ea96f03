#include "im/chatwin/page/MsgEditorWidget.h"

#include "app/ChatTextHelpers.h"
#include "im/chatview/MsgHtmlNormalize.h"
#include "im/chatwin/page/MsgTextEdit.h"

#include <QColor>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
MsgFontStyle plainStyle(QRgb color) {
    MsgFontStyle s;
    s.family = QStringLiteral("微软雅黑");
    s.pointSize = 10;
    s.color = color;
    return s;
}

void setStyleOn(QTextCharFormat& f, const MsgFontStyle& style) {
    f.setFontFamily(style.family);
    f.setFontPointSize(style.pointSize);
    f.setFontWeight(style.bold ? 75 : 50);
    f.setFontItalic(style.italic);
    f.setFontUnderline(style.underline);
    f.setForeground(QColor(style.color));
}
} // namespace

MsgEditorWidget::MsgEditorWidget(MsgImageDownloadQueue& pictures, QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MsgEditorWidget"));
    resize(400, 300);
    setMinimumSize(0, 80);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 9, 0);
    m_textEdit = new MsgTextEdit(pictures, this);
    m_textEdit->setAcceptRichText(true);
    layout->addWidget(m_textEdit);
    connect(m_textEdit, &QTextEdit::currentCharFormatChanged, this,
            &MsgEditorWidget::sigCurrentCharFormatChanged);
    connect(m_textEdit, &MsgTextEdit::sigResetFontStyle, this, &MsgEditorWidget::sigResetFontStyle);
    connect(m_textEdit, &MsgTextEdit::sigImageDoubleClicked, this, &MsgEditorWidget::sigImageDoubleClicked);
    connect(m_textEdit, &MsgTextEdit::sigSendMessage, this, &MsgEditorWidget::sigMsgEditorMessageSend);
    connect(m_textEdit, &MsgTextEdit::sigSendFiles, this, &MsgEditorWidget::handleSendFiles);
}

MsgEditorWidget::~MsgEditorWidget() = default;

QString MsgEditorWidget::messageHtml() const { return msgHtmlFromEditor(m_textEdit->toHtml()); }

bool MsgEditorWidget::isContentEmpty() const {
    const QRegularExpression re(imageTagPattern(), QRegularExpression::InvertedGreedinessOption);
    if (re.match(m_textEdit->toHtml()).hasMatch())
        return false;
    return m_textEdit->toPlainText().trimmed().isEmpty();
}

void MsgEditorWidget::clearContent() { m_textEdit->clear(); }

void MsgEditorWidget::focusEditor() { m_textEdit->setFocus(Qt::OtherFocusReason); }

template <class F> void MsgEditorWidget::changeAllText(F change) {
    const QTextCursor kept = m_textEdit->textCursor();
    m_textEdit->selectAll();
    change();
    m_textEdit->setFocus(Qt::OtherFocusReason);
    m_textEdit->setTextCursor(kept);
}

void MsgEditorWidget::applyFontStyle(const MsgFontStyle& style) {
    if (!isEnabled())
        return;
    const QTextCursor kept = m_textEdit->textCursor();
    m_textEdit->selectAll();
    m_textEdit->blockSignals(true);
    QTextCharFormat f;
    setStyleOn(f, style);
    m_textEdit->mergeCurrentCharFormat(f);
    m_textEdit->setTextCursor(kept);
    // An empty text has nothing to select: the style becomes the format of what is typed.
    if (m_textEdit->document()->isEmpty())
        m_textEdit->mergeCurrentCharFormat(f);
    m_textEdit->blockSignals(false);
    m_textEdit->setFocus(Qt::OtherFocusReason);
}

void MsgEditorWidget::applyInputFormat(const MsgFontStyle& style) {
    if (!isEnabled())
        return;
    m_textEdit->blockSignals(true);
    QTextCharFormat f = m_textEdit->currentCharFormat();
    setStyleOn(f, style);
    m_textEdit->setCurrentCharFormat(f);
    m_textEdit->blockSignals(false);
}

void MsgEditorWidget::setFontFamily(const QString& family) {
    if (isEnabled())
        changeAllText([&] { m_textEdit->setFontFamily(family); });
}

void MsgEditorWidget::setFontSize(int points) {
    if (isEnabled())
        changeAllText([&] { m_textEdit->setFontPointSize(points); });
}

void MsgEditorWidget::setFontBold(bool on) {
    if (isEnabled())
        changeAllText([&] { m_textEdit->setFontWeight(on ? 75 : 50); });
}

void MsgEditorWidget::setFontItalic(bool on) {
    if (isEnabled())
        changeAllText([&] { m_textEdit->setFontItalic(on); });
}

void MsgEditorWidget::setFontUnderline(bool on) {
    if (isEnabled())
        changeAllText([&] { m_textEdit->setFontUnderline(on); });
}

void MsgEditorWidget::setFontColor(QRgb color) {
    if (isEnabled())
        changeAllText([&] { m_textEdit->setTextColor(QColor(color)); });
}

void MsgEditorWidget::setSendKeyMode(ESendShortcutKeyType mode) { m_textEdit->setSendKeyMode(mode); }

bool MsgEditorWidget::pasteClipboardImage() { return m_textEdit->pasteClipboardImage(); }

void MsgEditorWidget::disableInput(const QString& notice) {
    m_textEdit->setPlainText(notice);
    applyFontStyle(plainStyle(qRgb(180, 180, 180)));
    m_textEdit->setReadOnly(true);
    setEnabled(false);
}

void MsgEditorWidget::enableInput() {
    if (!m_textEdit->isReadOnly())
        return;
    m_textEdit->clear();
    m_textEdit->setReadOnly(false);
    setEnabled(true);
    applyFontStyle(plainStyle(qRgb(0, 0, 0)));
}

void MsgEditorWidget::insertEmoticon(const QString& iconPath) { m_textEdit->insertEmoticon(iconPath); }

void MsgEditorWidget::handleSendFiles(const QString& path) {
    if (QFileInfo(path).isDir())
        emit sigMsgEditorFloderSend(path);
    else
        emit sigMsgEditorFilesSend(path);
}
