#pragma once
// One cell of the emoticon panel: the still first frame, the animation while the mouse is over
// it, and a signal on a left press. All cells share one movie, so one animates at a time.

#include <QLabel>

class QMovie;

class FaceLabel : public QLabel {
    Q_OBJECT
public:
    explicit FaceLabel(QWidget* parent = nullptr);
    ~FaceLabel() override;

    void setFacePath(const QString& path);
    QString facePath() const { return m_path; }
    static QMovie* sharedMovie() { return s_movie; }
    static int liveCount() { return s_count; }

signals:
    void faceLabelPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_path;
    static QMovie* s_movie;
    static int s_count;
};
