#include "task/dialogs/TemplatesV1.h"

#include "ui_TemplatesV1.h"

#include <QMouseEvent>

TemplatesV1::TemplatesV1(QUOR_TARGET_TYPE type, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::TemplatesV1), m_type(type) {
    m_ui->setupUi(this);
    setStyleSheet(
        QStringLiteral("QLabel#m_picShow{border: 0px;}QWidget#m_mainWidget{background: transparent;}"
                       "QWidget#m_mainWidget:hover{background-color: #d2e4f0}"));
    // The labels leave presses to the tile.
    m_ui->m_picShow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ui->m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ui->m_mainWidget->setAttribute(Qt::WA_Hover);
}

TemplatesV1::~TemplatesV1() { delete m_ui; }

void TemplatesV1::setTitle(const QString& title) { m_ui->m_title->setText(title); }
QString TemplatesV1::title() const { return m_ui->m_title->text(); }

void TemplatesV1::setPicture(const QString& path) {
    m_path = path;
    m_ui->m_picShow->setPixmap(QPixmap(path));
}

void TemplatesV1::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit sigTemplateSelected(m_type);
    QWidget::mousePressEvent(event);
}
