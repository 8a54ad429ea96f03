/*
 * Lays out three fixed-size buttons in a row and turns a click on each into one signal carrying
 * the matching MoType. The link from button to slot is the object name given in the table, so
 * names and slot names have to change together.
 */
#include "im/history/Messagelog_operate.h"

#include "app/CommonUtils.h"

#include <QBoxLayout>
#include <QPushButton>

Messagelog_operate::Messagelog_operate(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Messagelog_operate"));
    resize(314, 38);
    setWindowTitle(QStringLiteral("Form"));
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(4);
    row->setContentsMargins(4, 4, 4, 4);
    const struct {
        const char* name;
        int width;
    } buttons[] = {{"mo_flush_pushButton", 66}, {"mo_delete_pushButton", 116}, {"mo_export_pushButton", 116}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(QLatin1String(b.name));
        button->setFixedSize(b.width, 30);
        QFont f = button->font();
        f.setFamily(QStringLiteral("Microsoft YaHei"));
        button->setFont(f);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
    }
    // Looks for child objects whose names fit slots of the form on_NAME_clicked, so it has to run
    // after the loop has named the buttons; earlier, it would find none to connect.
    QMetaObject::connectSlotsByName(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/messagemanager.qss")));
}

void Messagelog_operate::on_mo_flush_pushButton_clicked() { emit sig_messageOperateType(MoFlush); }
void Messagelog_operate::on_mo_delete_pushButton_clicked() { emit sig_messageOperateType(MoDelete); }
void Messagelog_operate::on_mo_export_pushButton_clicked() { emit sig_messageOperateType(MoExport); }
