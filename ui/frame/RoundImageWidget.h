#pragma once
// A head image cut to a circle with a thin ring, optionally greyed out.

#include <QColor>
#include <QImage>
#include <QWidget>

class RoundImageWidget : public QWidget {
    Q_OBJECT
public:
    RoundImageWidget(int width, int height, const QString& imagePath, const QString& name,
                     QWidget* parent = nullptr);

    void setImage(const QString& imagePath, const QString& name);
    void setOpacity(double value);
    void setBorder(double width, const QColor& color);
    void noop(const QString&) {}
    void setBackgroundColor(const QString& color);
    void reloadImage();

    QString imagePath() const { return m_imagePath; }
    double opacity() const { return m_opacity; }
    const QImage& image() const { return m_image; }

    static int gray(uchar red, uchar green, uchar blue);
    static QImage grayCopy(const QImage& image);
    // The image at the path, else the path's bytes read with the format found in them, else
    // the department/group default image.
    static QImage loadImageFile(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage loadScaled(const QString& path, const QString& name, const QSize& size);

    double m_opacity = 1.0;
    double m_diameter = 0;
    QImage m_image;
    QImage m_canvas;
    QColor m_ringColor = QColor(204, 204, 204, 255);
    double m_ringWidth = 0.5;
    QString m_imagePath;
    QString m_name;
};
