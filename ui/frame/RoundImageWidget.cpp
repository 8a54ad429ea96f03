/*
 * Keeps a scaled picture and a transparent canvas, and paints by filling a circle on the canvas
 * with the picture as brush, then drawing the canvas centred on the widget. setImage(),
 * reloadImage() and resizeEvent() each replace picture and canvas together and ask for a repaint.
 * The setters for ring and opacity only store values that the next paintEvent() reads.
 */
#include "ui/frame/RoundImageWidget.h"

#include "app/CommonUtils.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

RoundImageWidget::RoundImageWidget(int width, int height, const QString& imagePath, const QString& name,
                                   QWidget* parent)
    : QWidget(parent), m_imagePath(imagePath), m_name(name) {
    // The shorter side decides: 60 by 40 gives a widget fixed at 40 by 40.
    m_diameter = std::min(width, height);
    setFixedSize(int(m_diameter), int(m_diameter));
    // The returned picture is not kept; the call is here for the m_imagePath and m_name it stores.
    // resizeEvent() or setImage() fills in the picture later.
    loadScaled(imagePath, name, size());
    m_image = QImage();
    m_canvas = QImage(0, 0, QImage::Format_ARGB32);
}

QImage RoundImageWidget::loadImageFile(const QString& path) {
    QImage image(path);
    if (image.isNull() && !path.isEmpty()) {
        // A file whose extension lies about its format still shows.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            image = QImage::fromData(file.readAll());
    }
    if (image.isNull())
        image = QImage(QStringLiteral(":/defaultHeadImg/DeptGroup.png"));
    return image;
}

QImage RoundImageWidget::loadScaled(const QString& path, const QString& name, const QSize& size) {
    // On a resize the path passed in is the one stored here earlier, so makeWordAvatar() receives
    // its own previous result.
    m_imagePath = makeWordAvatar(path, name);
    m_name = name;
    const QImage image = loadImageFile(m_imagePath);
    if (image.isNull())
        return image;
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void RoundImageWidget::setImage(const QString& imagePath, const QString& name) {
    m_image = loadScaled(imagePath, name, size());
    m_canvas = QImage(size(), QImage::Format_ARGB32);
    update();
}

// The value is not used as an alpha: paintEvent() shows colour at exactly 1.0 and a grey copy at
// any other value, such as 0.5.
void RoundImageWidget::setOpacity(double value) {
    m_opacity = value;
    update();
}

void RoundImageWidget::setBorder(double width, const QColor& color) {
    m_ringWidth = width;
    m_ringColor = color;
    update();
}

void RoundImageWidget::setBackgroundColor(const QString& color) {
    setStyleSheet(QStringLiteral("QWidget{background:") + color + QStringLiteral("}"));
}

// Reads the file at the stored path again, without going through makeWordAvatar(), so new content
// under the same path shows up.
void RoundImageWidget::reloadImage() {
    QImage image = loadImageFile(m_imagePath);
    if (!image.isNull())
        image = image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image = image;
    m_canvas = QImage(size(), QImage::Format_ARGB32);
    update();
}

int RoundImageWidget::gray(uchar red, uchar green, uchar blue) {
    // The weights add up to 128 and the shift divides by 128, so the result stays within 0 to 255:
    // white gives 255, pure red 38 * 255 >> 7 = 75.
    return (38 * red + 75 * green + 15 * blue) >> 7;
}

QImage RoundImageWidget::grayCopy(const QImage& image) {
    // This format holds one QRgb per pixel, which the cast of the scan line below relies on.
    // Writing through scanLine() detaches the copy, so the caller's image keeps its colours.
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            const QRgb px = line[x];
            const int g = gray(qRed(px), qGreen(px), qBlue(px));
            line[x] = qRgba(g, g, g, qAlpha(px));
        }
    }
    return copy;
}

void RoundImageWidget::resizeEvent(QResizeEvent* event) {
    m_diameter = std::min(event->size().width(), event->size().height());
    const int d = int(m_diameter);
    QImage image = loadScaled(m_imagePath, m_name, event->size());
    if (!image.isNull())
        image = image.scaled(d, d, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image = image;
    m_canvas = QImage(d, d, QImage::Format_ARGB32);
    update();
    QWidget::resizeEvent(event);
}

void RoundImageWidget::paintEvent(QPaintEvent*) {
    m_canvas.fill(Qt::transparent);
    // The canvas is null until the first resize or setImage(). The block also ends its painter
    // before the canvas is read below.
    if (!m_canvas.isNull()) {
        QPainter cp(&m_canvas);
        cp.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        cp.setPen(QPen(m_ringColor, m_ringWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        cp.setBrush(QBrush(m_image));
        // Leaves two pixels on every side for the ring: a diameter of 40 gives a 36-pixel circle
        // starting at 2, 2.
        const int side = int(m_diameter - 4);
        cp.drawEllipse(QRect(2, 2, side, side));
    }
    const QImage shown = (m_opacity == 1.0) ? m_canvas : grayCopy(m_canvas);
    QPainter p(this);
    p.drawImage(int((width() - m_diameter) / 2), int((height() - m_diameter) / 2), shown);
}
