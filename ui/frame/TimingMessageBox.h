#pragma once
// A short self-closing notice: one centred line on a light panel, closed by its timer.

#include <QDialog>

namespace Ui {
class TimingMessageBox;
}
class QTimer;

class TimingMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit TimingMessageBox(QWidget* parent = nullptr);
    ~TimingMessageBox() override;

    void setText(const QString& text);
    QString text() const;
    void startCountdown(int seconds);
    int countdownMs() const;

    // The box size for a text: never wrapped, 96 wide at least.
    static QSize sizeForText(const QString& text, const QFontMetrics& fm);

public slots:
    void slotTimerOut();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::TimingMessageBox* ui;
    QTimer* m_timer;
};

// Shows a notice that closes and deletes itself after the given seconds; returns at once.
void showTimedMessage(QWidget* parent, const QString& text, int seconds);
