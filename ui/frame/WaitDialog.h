#pragma once
// A small frameless dialog that asks the user to wait: an animation, a text with moving dots and
// a cancel button.

#include <QDialog>

namespace Ui {
class WaitDialog;
}
class QMovie;
class QTimer;

class WaitDialog : public QDialog {
    Q_OBJECT
public:
    WaitDialog(QWidget* parent, const QString& text, int width, int height);
    ~WaitDialog() override;

    void execWait();
    void openWait();
    void showWait();
    void stopWait();

    QString waitText() const;
    bool isAnimating() const;

public slots:
    void updateWaitText();
    void on_cancel_btn_clicked();

private:
    void startAnimation();

    Ui::WaitDialog* ui;
    QString m_text;
    QMovie* m_movie;
    QTimer* m_timer;
    int m_counter = 1;
};
