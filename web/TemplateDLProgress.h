#pragma once
// The small frameless widget a web-application view shows over its window while a template
// downloads: an animation, the percentage and "模版下载中……".

#include <QWidget>

class QLabel;
class QMovie;

class TemplateDLProgress : public QWidget {
    Q_OBJECT
public:
    explicit TemplateDLProgress(QWidget* parent = nullptr);

    void setProgress(int percent);
    QString progressText() const;

private:
    QLabel* m_loadingLabel = nullptr;
    QLabel* m_progressLabel = nullptr;
    QMovie* m_movie = nullptr;
};
