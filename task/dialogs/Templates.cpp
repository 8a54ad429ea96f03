#include "task/dialogs/Templates.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

Templates::Templates(QUOR_TARGET_TYPE type, QWidget* parent)
    : QWidget(parent), m_picture(new QFrame(this)), m_title(new QLabel(this)), m_type(type) {
    m_picture->setObjectName(QStringLiteral("m_picShow"));
    m_picture->setFixedSize(150, 100);
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->installEventFilter(this);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setFont(QFont(QStringLiteral("Microsoft YaHei UI")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_picture);
    layout->addLayout(row);
    layout->addWidget(m_title);
}

void Templates::setTitle(const QString& title) { m_title->setText(title); }
QString Templates::title() const { return m_title->text(); }

void Templates::setPicture(const QString& path) {
    m_path = path;
    m_picture->setStyleSheet(QStringLiteral("QFrame#m_picShow{border: 1px solid #D0D0D0;background: url(%1);}"
                                            "QFrame#m_picShow:hover{border: 1px solid #3cb879;}")
                                 .arg(path));
}

void Templates::markSelected(QUOR_TARGET_TYPE selected) {
    if (selected == m_type)
        m_picture->setStyleSheet(
            QStringLiteral("QFrame#m_picShow{border: 1px solid #3cb879;background: url(%1);}").arg(m_path));
    else
        setPicture(m_path);
}

bool Templates::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress)
        emit sigTemplateSelected(m_type);
    return QWidget::eventFilter(watched, event);
}
