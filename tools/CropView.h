#pragma once
// The view of the head-image crop window: the picture scaled into a square area and centred,
// darkened, with the square box over it; crops the boxed part and writes it.

#include <QGraphicsView>
#include <QPixmap>

class BoxItem;
class QGraphicsPixmapItem;

class CropView : public QGraphicsView {
    Q_OBJECT
public:
    CropView(double width, double height, const QPixmap& picture);
    ~CropView() override;

    void setPixmap(const QPixmap& picture);
    // The boxed part, scaled to `size`, written to `path` in the format of its suffix at
    // quality 100. False when there is nothing to crop or the file could not be written.
    bool saveCropped(const QString& path, const QSize& size);
    // The same crop without writing it; null when there is no box or picture.
    QPixmap cropped(const QSize& size) const;
    void setArea(double width, double height);

    double areaSide() const { return m_width; }
    const QPixmap& picture() const { return m_picture; }
    QGraphicsPixmapItem* pictureItem() const;
    BoxItem* box() const { return m_box; }

private:
    void layoutItems();

    double m_width;
    double m_height;
    QPixmap m_picture;
    BoxItem* m_box = nullptr;
    QGraphicsScene* m_scene;
};
