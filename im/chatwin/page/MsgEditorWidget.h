#pragma once
// The message editor of a conversation page: one MsgTextEdit whose signals it relays, and the
// page's requests for font, focus, content, send-key mode and the disabled state.

#include "im/chatwin/page/ChatPageTypes.h"

#include <QTextCharFormat>
#include <QWidget>

class MsgImageDownloadQueue;
class MsgTextEdit;

class MsgEditorWidget : public QWidget {
    Q_OBJECT
public:
    explicit MsgEditorWidget(MsgImageDownloadQueue& pictures, QWidget* parent = nullptr);
    ~MsgEditorWidget() override;

    MsgTextEdit* textEdit() const { return m_textEdit; }
    QString messageHtml() const;
    bool isContentEmpty() const;
    void clearContent();
    void focusEditor();
    void applyFontStyle(const MsgFontStyle& style);
    void applyInputFormat(const MsgFontStyle& style);
    void setFontFamily(const QString& family);
    void setFontSize(int points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    void setFontColor(QRgb color);
    void setSendKeyMode(ESendShortcutKeyType mode);
    bool pasteClipboardImage();
    void disableInput(const QString& notice);
    void enableInput();

public slots:
    void insertEmoticon(const QString& iconPath);
    void handleSendFiles(const QString& path);

signals:
    void sigMsgEditorMessageSend();
    void sigMsgEditorFilesSend(QString path);
    void sigMsgEditorFloderSend(QString path);
    void sigImageDoubleClicked(QString imagePath);
    void sigResetFontStyle();
    void sigCurrentCharFormatChanged(QTextCharFormat format);

private:
    // Selects all, runs `change` on the selection's format, then restores the cursor.
    template <class F> void changeAllText(F change);

    MsgTextEdit* m_textEdit;
};
