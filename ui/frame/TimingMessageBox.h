#pragma once
// A short self-closing notice: one centred line on a light panel, closed by its timer. Its soft
// shadow is drawn only where the desktop blends translucent pixels; elsewhere it would be a
// black frame, and the box is the panel alone.

#include <QDialog>

#include "platform/Translucency.h"

namespace Ui {
class TimingMessageBox;
}
class QTimer;

class TimingMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit TimingMessageBox(QWidget* parent = nullptr, bool shadow = desktopDrawsTranslucency());
    ~TimingMessageBox() override;

    void setText(const QString& text);
    QString text() const;
    void startCountdown(int seconds);
    int countdownMs() const;

    // The box size for a text, its shadow included: never wrapped, 96 wide at least.
    static QSize sizeForText(const QString& text, const QFontMetrics& fm);
    bool hasShadow() const { return m_shadow; }

public slots:
    void slotTimerOut();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::TimingMessageBox* ui;
    QTimer* m_timer;
    bool m_shadow;
};

// Shows a notice that closes and deletes itself after the given seconds; returns at once.
void showTimedMessage(QWidget* parent, const QString& text, int seconds);
