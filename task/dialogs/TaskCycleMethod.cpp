#include "task/dialogs/TaskCycleMethod.h"

#include "ui_TaskCycleMethod.h"

#include <QPainter>

const QString& TaskCycleMethod::selectedStyle() {
    static const QString s = QStringLiteral("QPushButton{border:none;color:#0aa8e3;}");
    return s;
}

const QString& TaskCycleMethod::unselectedStyle() {
    static const QString s = QStringLiteral("QPushButton{border:none;color:#186382;}");
    return s;
}

TaskCycleMethod::TaskCycleMethod(QWidget* parent) : QWidget(parent), m_ui(new Ui::TaskCycleMethod) {
    m_ui->setupUi(this);
    m_selected = m_ui->pushButton;
    restyle();
    for (int i = 0; i < m_ui->horizontalLayout->count(); ++i)
        connect(buttonAt(i), &QPushButton::clicked, this, &TaskCycleMethod::slotButtonSelect);
}

TaskCycleMethod::~TaskCycleMethod() { delete m_ui; }

QPushButton* TaskCycleMethod::buttonAt(int position) const {
    QLayoutItem* item = m_ui->horizontalLayout->itemAt(position);
    return item ? qobject_cast<QPushButton*>(item->widget()) : nullptr;
}

void TaskCycleMethod::restyle() {
    for (int i = 0; i < m_ui->horizontalLayout->count(); ++i)
        if (QPushButton* b = buttonAt(i))
            b->setStyleSheet(b == m_selected ? selectedStyle() : unselectedStyle());
}

int TaskCycleMethod::currentPosition() const { return m_ui->horizontalLayout->indexOf(m_selected); }

void TaskCycleMethod::selectPosition(int position) {
    if (position < 0 || position > 4)
        return;
    QPushButton* b = buttonAt(position);
    if (!b)
        return;
    m_selected = b;
    restyle();
    repaint();
    emit sigSelectBtnPosition(position);
}

void TaskCycleMethod::slotButtonSelect() {
    auto* b = qobject_cast<QPushButton*>(sender());
    if (!b)
        return;
    m_selected = b;
    restyle();
    repaint();
    emit sigSelectBtnPosition(m_ui->horizontalLayout->indexOf(b));
}

void TaskCycleMethod::setNoRepeatButtonVisible(bool visible) { m_ui->pushButton->setVisible(visible); }

void TaskCycleMethod::paintEvent(QPaintEvent* event) {
    const int cx = m_selected->x() + m_selected->width() / 2;
    const int w = width();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(QStringLiteral("#e1e1e1")), 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    const QPoint pts[] = {{0, 30}, {cx - 10, 30}, {cx, 26}, {cx + 10, 30}, {w, 30}};
    for (int i = 0; i < 4; ++i)
        p.drawLine(pts[i], pts[i + 1]);
    p.end();
    QWidget::paintEvent(event);
}
