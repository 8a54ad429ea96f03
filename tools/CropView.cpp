#include "tools/CropView.h"

#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

#include "tools/BoxItem.h"
#include "tools/MaskItem.h"

CropView::CropView(double width, double height, const QPixmap& picture)
    : m_width(qMin(width, height)), m_height(qMin(width, height)), m_picture(picture),
      m_scene(new QGraphicsScene) {
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_scene->setSceneRect(0, 0, m_width, m_height);
    setScene(m_scene);
    layoutItems();
}

CropView::~CropView() { delete m_scene; }

QGraphicsPixmapItem* CropView::pictureItem() const {
    return m_box ? dynamic_cast<QGraphicsPixmapItem*>(m_box->parentItem()) : nullptr;
}

void CropView::setPixmap(const QPixmap& picture) {
    m_picture = picture;
    m_scene->clear();
    m_box = nullptr;
    layoutItems();
}

void CropView::setArea(double width, double height) {
    m_width = m_height = qMin(width, height);
    m_scene->clear();
    m_box = nullptr;
    layoutItems();
}

void CropView::layoutItems() {
    if (m_picture.isNull())
        return;
    const double s = m_width;
    const double pw = m_picture.width(), ph = m_picture.height();
    const double f = qMax(pw / s, ph / s);
    m_picture = m_picture.scaled(int(pw / f), int(ph / f), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto* item = m_scene->addPixmap(m_picture);
    const QSizeF shown = item->boundingRect().size();
    item->setPos((s - shown.width()) / 2, (s - shown.height()) / 2);
    auto* mask = new MaskItem(shown.width(), shown.height());
    mask->setParentItem(item);
    const double side = qMin(shown.width(), shown.height());
    m_box = new BoxItem(side, side);
    m_box->setParentItem(item);
    m_box->setPos((shown.width() - side) / 2, (shown.height() - side) / 2);
}

QPixmap CropView::cropped(const QSize& size) const {
    QGraphicsPixmapItem* item = pictureItem();
    if (!m_box || !item || item->pixmap().isNull())
        return QPixmap();
    const QRect part(qRound(m_box->pos().x()), qRound(m_box->pos().y()), qRound(m_box->size().width()),
                     qRound(m_box->size().height()));
    return item->pixmap().copy(part).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool CropView::saveCropped(const QString& path, const QSize& size) {
    const QPixmap crop = cropped(size);
    if (crop.isNull())
        return false;
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    return crop.save(path, format.isEmpty() ? nullptr : format.constData(), 100);
}
