#pragma once
// The client's own message dialog: a white card with a draggable top strip, a content row, an
// optional radio row and a button row. The answer is a word of bits (see the constants).

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QUrl>

namespace Ui {
class QvMessageBox;
}
class QLayout;
class QPushButton;
class ResultPbStyle;
class UpperFrame;

class QvMessageBox : public QDialog {
    Q_OBJECT
public:
    enum ResultBit {
        FirstButton = 0x01,
        SecondButton = 0x02,
        ThirdButton = 0x04,
        CheckBoxChecked = 0x08,
        FirstRadio = 0x10,
        SecondRadio = 0x20,
    };
    enum ButtonFlag {
        ShowFirst = 0x01,
        ShowSecond = 0x02,
        ShowThird = 0x04,
        ShowCheckBox = 0x08,
        ShowRadioRow = 0x40
    };

    explicit QvMessageBox(QWidget* parent = nullptr);
    ~QvMessageBox() override;

    void setWinTitle(const QString& title);
    void setTitleIcon(const QIcon& icon);
    void setIcon(const QIcon& icon);
    void setYesText(const QString& text);
    void setNoText(const QString& text);
    void setOkText(const QString& text);
    void setCheckText(const QString& text);
    void setFirstRadioText(const QString& text);
    void setSecondRadioText(const QString& text);
    void setButtons(int flags);
    void setChecked(bool checked);
    bool isChecked() const;
    int checkState() const;
    void setFirstRadioChecked(bool checked);
    void setSecondRadioChecked(bool checked);
    bool isFirstRadioChecked() const;
    bool isSecondRadioChecked() const;
    void setCloseEnabled(bool enabled);
    void setButtonRowVisible(bool visible);
    void addContentWidget(QWidget* widget);
    void setContentLayout(QLayout* layout, int width, int height);

    int resultWord() const { return m_result; }
    UpperFrame* titleFrame() const { return m_titleFrame; }
    QPushButton* firstButton() const;
    QPushButton* secondButton() const;
    QPushButton* thirdButton() const;

    // Only web links are handed on: a box's HTML comes from the server and must not start local
    // programs or open files through the desktop's handlers.
    static bool isOpenableLink(const QUrl& url);

signals:
    void sig_MessageboxResult(int msg);

public slots:
    void OpenExternalBrowser(QUrl url);
    void Yesclose();
    void Noclose();
    void okClose();
    void checkBox(int state);
    void firstRadioButton(bool state);
    void secondRadioButton(bool state);
    void defaultClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    Ui::QvMessageBox* ui;

private:
    void finishWith(int bit);

    UpperFrame* m_titleFrame = nullptr;
    QIcon m_icon;
    int m_result = SecondRadio;
    QList<ResultPbStyle*> m_stylers;
};
