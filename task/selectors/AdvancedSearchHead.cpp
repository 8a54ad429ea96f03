/*
 * Paints a section's title bar and reports clicks and size changes together with the section name,
 * which is how the receiver tells the heads apart. The bar keeps no open or closed state of its
 * own.
 */
#include "task/selectors/AdvancedSearchHead.h"

#include "ui_AdvancedSearchHead.h"

#include <QMouseEvent>
#include <QPainter>

AdvancedSearchHead::AdvancedSearchHead(QWidget* parent) : QWidget(parent), ui(new Ui::AdvancedSearchHead) {
    ui->setupUi(this);
    QPalette p = ui->pushButton_getMore->palette();
    p.setColor(QPalette::All, QPalette::ButtonText, QColor(0, 134, 217));
    ui->pushButton_getMore->setPalette(p);
    ui->pushButton_getMore->setIcon(QIcon(QStringLiteral(":/defaultHeadImg/nextImg.png")));
    ui->pushButton_getMore->hide();
    QImage mark(16, 16, QImage::Format_ARGB32);
    mark.fill(QColor(QStringLiteral("#dcdfe4")));
    // Columns 6 to 9 of each row turn black, giving a bar 4 pixels wide over the full height.
    for (int y = 0; y < 16; ++y)
        for (int x = 6; x <= 9; ++x)
            mark.setPixelColor(x, y, Qt::black);
    ui->label_image->setPixmap(QPixmap::fromImage(mark));
}

AdvancedSearchHead::~AdvancedSearchHead() { delete ui; }

void AdvancedSearchHead::setHeadName(const QString& name) { ui->label_headname->setText(name); }

QString AdvancedSearchHead::headName() const { return ui->label_headname->text(); }

void AdvancedSearchHead::setCountText(const QString& text) {
    m_countText = text;
    ui->label_childCount->setText(text);
}

void AdvancedSearchHead::setMoreVisible(bool visible) { ui->pushButton_getMore->setVisible(visible); }

// Tests isHidden() rather than isVisible(), which would be false for as long as the head itself is
// not on screen.
bool AdvancedSearchHead::isMoreVisible() const { return !ui->pushButton_getMore->isHidden(); }

void AdvancedSearchHead::on_pushButton_getMore_clicked() {
    emit sigMoreBtnClicked(ui->pushButton_getMore->objectName());
}

void AdvancedSearchHead::resizeEvent(QResizeEvent* e) {
    emit sigReSize(e->size(), headName());
    QWidget::resizeEvent(e);
}

void AdvancedSearchHead::mouseReleaseEvent(QMouseEvent* e) {
    // The receiver may rebuild the list and discard this head, so it must use deleteLater: the
    // base class call below still needs the object.
    emit sigHeadClicked(headName());
    QWidget::mouseReleaseEvent(e);
}

void AdvancedSearchHead::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#dcdfe4")));
    QWidget::paintEvent(e);
}
