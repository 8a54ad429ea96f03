#pragma once
// Places widgets left to right and wraps to a new line at the right edge, like words; the height
// follows from the width.

#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QStyle>

class FlowLayout : public QLayout {
public:
    FlowLayout(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    explicit FlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void insertWidget(int index, QWidget* widget);
    int horizontalSpacing() const;
    int verticalSpacing() const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int doLayout(const QRect& rect, bool testOnly) const;
    int smartSpacing(QStyle::PixelMetric pm) const;

    QList<QLayoutItem*> m_items;
    int m_hSpace;
    int m_vSpace;
};

// A vertically scrolling area whose content is one flow layout.
class MyFlowWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit MyFlowWidget(QWidget* parent = nullptr);
    ~MyFlowWidget() override;

    void addWidget(QWidget* widget);
    // The widget's item, taken out of the layout; the caller deletes it and disposes of the widget.
    QLayoutItem* removeWidget(QWidget* widget);
    FlowLayout* flowLayout() const { return m_layout; }

private:
    QWidget* m_content;
    FlowLayout* m_layout;
};
