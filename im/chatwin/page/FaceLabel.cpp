#include "im/chatwin/page/FaceLabel.h"

#include <QMouseEvent>
#include <QMovie>

QMovie* FaceLabel::s_movie = nullptr;
int FaceLabel::s_count = 0;

namespace {
const char* const kNormalStyle =
    "FaceLabel{border-width: 1px;border-style: solid;border-color: rgb(211, 228, 240); "
    "background-color:rgb(246,251,254);}";
const char* const kHoverStyle =
    "FaceLabel{border-width: 1px;border-style: solid;border-color: rgb(76, 160, 217);"
    "background-color:rgb(255,255,255);}";
} // namespace

FaceLabel::FaceLabel(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setMinimumSize(35, 35);
    setStyleSheet(QLatin1String(kNormalStyle));
    if (s_count == 0)
        s_movie = new QMovie;
    ++s_count;
}

FaceLabel::~FaceLabel() {
    --s_count;
    if (s_count == 0 && s_movie) {
        if (movie() == s_movie)
            setMovie(nullptr);
        s_movie->deleteLater();
        s_movie = nullptr;
    }
}

void FaceLabel::setFacePath(const QString& path) {
    m_path = path;
    setAlignment(Qt::AlignCenter);
    setPixmap(QPixmap(path));
}

void FaceLabel::enterEvent(QEvent* event) {
    setStyleSheet(QLatin1String(kHoverStyle));
    if (!m_path.isEmpty() && s_movie) {
        s_movie->stop();
        s_movie->setFileName(m_path);
        setMovie(s_movie);
        s_movie->start();
    }
    QLabel::enterEvent(event);
}

void FaceLabel::leaveEvent(QEvent* event) {
    if (s_movie) {
        s_movie->stop();
        if (movie() == s_movie)
            setMovie(nullptr);
        if (!m_path.isEmpty())
            setPixmap(QPixmap(m_path));
    }
    setStyleSheet(QLatin1String(kNormalStyle));
    QLabel::leaveEvent(event);
}

void FaceLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit faceLabelPressed();
    QLabel::mousePressEvent(event);
}
