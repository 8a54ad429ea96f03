#pragma once
// The font panel under the transcript: shows the page's input font and the stored toggles, and
// turns each change into a signal. Setting the initial values emits nothing.

#include "im/chatwin/page/ChatPageTypes.h"

#include <QFont>
#include <QWidget>

class QComboBox;
class QFontComboBox;
class QPushButton;

class FontSettingWidget : public QWidget {
    Q_OBJECT
public:
    explicit FontSettingWidget(const MsgFontStyle& style, QWidget* parent = nullptr);
    ~FontSettingWidget() override;

    QFontComboBox* familyBox() const { return m_pMsgEditorFontCombox; }
    QComboBox* sizeBox() const { return m_pMsgEditorFontSizeCombox; }
    QPushButton* boldButton() const { return m_pMsgEditorFontBold; }
    QPushButton* italicButton() const { return m_pMsgEditorFontItalic; }
    QPushButton* underlineButton() const { return m_pMsgEditorFontUnderline; }
    QPushButton* colorButton() const { return m_pMsgEditorFontColor; }
    static QList<int> sizes();

signals:
    void fontFamliyChanged(QFont f);
    void fontSizeChanged(QString size);
    void fontBoldBtnClicked(bool checked);
    void fontItalicBtnClicked(bool checked);
    void fontUnderlineBtnClicked(bool checked);
    void fontColorBtnClicked();

private:
    void loadStyleButtons();

    QFontComboBox* m_pMsgEditorFontCombox;
    QComboBox* m_pMsgEditorFontSizeCombox;
    QPushButton* m_pMsgEditorFontBold;
    QPushButton* m_pMsgEditorFontItalic;
    QPushButton* m_pMsgEditorFontUnderline;
    QPushButton* m_pMsgEditorFontColor;
};
