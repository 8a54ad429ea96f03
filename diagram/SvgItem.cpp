#include "diagram/SvgItem.h"

#include <QBuffer>
#include <QCache>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>
#include <QtMath>

namespace {
// A bitmap picture (the link badge's) wrapped into an SVG document, so the one renderer shows
// it like any other badge.
QByteArray bitmapAsSvg(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    QImage image;
    if (!image.loadFromData(bytes))
        return QByteArray();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
               "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\"><image width=\"%1\" height=\"%2\" "
               "xlink:href=\"data:image/png;base64,%3\"/></svg>")
        .arg(image.width())
        .arg(image.height())
        .arg(QString::fromLatin1(png.toBase64()))
        .toUtf8();
}

// Badges are rebuilt at every layout: each picture is read (and converted) once per process.
QByteArray pictureBytes(const QString& fileName) {
    static QHash<QString, QByteArray> cache;
    auto it = cache.find(fileName);
    if (it != cache.end())
        return *it;
    QByteArray bytes;
    if (fileName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    } else {
        bytes = bitmapAsSvg(fileName);
    }
    cache.insert(fileName, bytes);
    return bytes;
}

// One parsed renderer per picture for the whole process: a diagram holds thousands of badges
// showing a dozen pictures. The renderers go with the application object.
QSvgRenderer* sharedRendererFor(const QString& fileName) {
    static QHash<QString, QPointer<QSvgRenderer>> renderers;
    QPointer<QSvgRenderer>& renderer = renderers[fileName];
    if (!renderer) {
        renderer = new QSvgRenderer(pictureBytes(fileName));
        renderer->setParent(QCoreApplication::instance());
    }
    return renderer;
}
// A picture drawn at one size and sub-pixel offset on the device, kept for the next badge that
// shows it so: a diagram paints thousands of badges from a dozen pictures, and rendering the
// vector picture each time was most of a first paint. Sizes count in 64ths of a pixel, so the
// rounding of one badge's place does not make a new copy.
struct DeviceKey {
    QString fileName;
    int width;
    int height;
    int fractionX;
    int fractionY;
    bool operator==(const DeviceKey& other) const {
        return width == other.width && height == other.height && fractionX == other.fractionX &&
               fractionY == other.fractionY && fileName == other.fileName;
    }
};

uint qHash(const DeviceKey& key, uint seed = 0) {
    return ::qHash(key.fileName, seed) ^ ::qHash((key.width << 16) ^ key.height, seed) ^
           ::qHash((key.fractionX << 4) | key.fractionY, seed);
}

QImage devicePicture(const QString& fileName, QSvgRenderer* renderer, const QSizeF& deviceSize,
                     const QPointF& fraction) {
    static QCache<DeviceKey, QImage> cache(16 * 1024 * 1024);
    const DeviceKey key{fileName, qRound(deviceSize.width() * 64), qRound(deviceSize.height() * 64),
                        qRound(fraction.x() * 4), qRound(fraction.y() * 4)};
    if (const QImage* cached = cache.object(key))
        return *cached;
    const QSizeF size(key.width / 64.0, key.height / 64.0);
    const QPointF offset(key.fractionX / 4.0, key.fractionY / 4.0);
    QImage image(qCeil(offset.x() + size.width()), qCeil(offset.y() + size.height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer->render(&painter, QRectF(offset, size));
    }
    const int cost = qMax(1, static_cast<int>(image.sizeInBytes()));
    cache.insert(key, new QImage(image), cost);
    return image;
}
} // namespace

SvgItem::SvgItem(QGraphicsItem* parent) : QGraphicsSvgItem(parent) { setAcceptHoverEvents(true); }

SvgItem::SvgItem(const QString& fileName, QGraphicsItem* parent) : QGraphicsSvgItem(parent) {
    setSvgFile(fileName);
    setAcceptHoverEvents(true);
}

SvgItem::~SvgItem() = default;

void SvgItem::setSvgFile(const QString& fileName) {
    if (fileName.isEmpty() || fileName == m_fileName)
        return;
    m_fileName = fileName;
    setSharedRenderer(sharedRendererFor(fileName));
    update();
}

QString SvgItem::svgFile() const { return m_fileName; }

void SvgItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    QSvgRenderer* pictureRenderer = renderer();
    const QTransform world = painter->worldTransform();
    // Turned, mirrored or sheared, or showing a part of a picture, or framed as selected: as
    // the base draws it.
    if (!pictureRenderer || !pictureRenderer->isValid() || !elementId().isEmpty() ||
        world.type() > QTransform::TxScale || world.m11() < 0 || world.m22() < 0 ||
        (option->state & QStyle::State_Selected)) {
        QGraphicsSvgItem::paint(painter, option, widget);
        return;
    }
    const QRectF box = boundingRect();
    const QRectF device = world.mapRect(box);
    if (device.isEmpty())
        return;
    // Quarter pixels: the copy lands where the picture itself would, to a quarter pixel.
    const QPointF origin(std::floor(device.x()), std::floor(device.y()));
    const QPointF fraction(std::round((device.x() - origin.x()) * 4) / 4,
                           std::round((device.y() - origin.y()) * 4) / 4);
    const QImage image = devicePicture(m_fileName, pictureRenderer, device.size(), fraction);
    // The transform put back by hand: saving the whole painter state costs more than the copy.
    painter->setWorldTransform(QTransform());
    painter->drawImage(origin, image);
    painter->setWorldTransform(world);
}

void SvgItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    setCursor(Qt::ArrowCursor);
    QGraphicsSvgItem::hoverEnterEvent(event);
}

void SvgItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) { QGraphicsSvgItem::hoverMoveEvent(event); }

void SvgItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    unsetCursor();
    QGraphicsSvgItem::hoverLeaveEvent(event);
}
