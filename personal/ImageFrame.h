#pragma once
// A frame that reports a plain left click (the photo frames of the head areas).

#include <QFrame>

class ImageFrame : public QFrame {
    Q_OBJECT
public:
    explicit ImageFrame(QWidget* parent = nullptr);

signals:
    void sig_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
