#pragma once
// The editor window of the culture wish: the text (at most 30 characters, counted as typed),
// and the optional name and post of the signer.

#include "tools/PreWishesAttr.h"
#include "ui/frame/ComWinWidget.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class ResultPbStyle;

struct PresidentWishesForm {
    QLabel* label = nullptr;
    QLabel* pw_wnumbers_label = nullptr;
    QTextEdit* pw_pwcontent_textEdit = nullptr;
    QLabel* label_3 = nullptr;
    QCheckBox* pw_showname_checkBox = nullptr;
    QLabel* name_label = nullptr;
    QLineEdit* pw_showname_lineEdit = nullptr;
    QCheckBox* pw_showduty_checkBox = nullptr;
    QLabel* duty_label = nullptr;
    QLineEdit* pw_showduty_lineEdit = nullptr;
    QLabel* pw_explain_label = nullptr;
    QCheckBox* pw_remind_checkBox = nullptr;
    QPushButton* pw_submit_pushButton = nullptr;
    void setupUi(QWidget* content);
};

class Widget_PresidentWishes : public ComWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 30;

    explicit Widget_PresidentWishes(const PreWishesAttr& attr, QWidget* parent = nullptr);
    ~Widget_PresidentWishes() override;

    void setSubmitEnabled(bool enabled);
    const PresidentWishesForm& form() const { return *m_ui; }
    const PreWishesAttr& attribute() const { return m_attr; }

signals:
    void sig_submit(PreWishesAttr attr);
    void sig_close();

public slots:
    void on_pw_submit_pushButton_clicked();
    void on_pw_pwcontent_textEdit_textChanged();
    void on_pw_showname_checkBox_clicked(bool checked);
    void on_pw_showduty_checkBox_clicked(bool checked);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PresidentWishesForm* m_ui;
    PreWishesAttr m_attr;
    ResultPbStyle* m_resultPbStyle = nullptr;
};
