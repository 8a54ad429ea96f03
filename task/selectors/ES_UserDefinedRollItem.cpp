#include "task/selectors/ES_UserDefinedRollItem.h"

#include "ui_ES_UserDefinedRollItem.h"

ES_UserDefinedRollItem::ES_UserDefinedRollItem(const QString& name, const QString& id, QWidget* parent)
    : QWidget(parent), ui(new Ui::ES_UserDefinedRollItem), m_name(name), m_id(id) {
    ui->setupUi(this);
    ui->esudri_nameLabel->setText(name);
    connect(ui->esudri_modifyPb, &QPushButton::clicked, this, &ES_UserDefinedRollItem::slotModify);
    connect(ui->esudri_delPb, &QPushButton::clicked, this, &ES_UserDefinedRollItem::slotDel);
}

ES_UserDefinedRollItem::~ES_UserDefinedRollItem() { delete ui; }

void ES_UserDefinedRollItem::setName(const QString& name) {
    m_name = name;
    ui->esudri_nameLabel->setText(name);
}

void ES_UserDefinedRollItem::slotModify() { emit sigModify(m_name, m_id); }

void ES_UserDefinedRollItem::slotDel() { emit sigDel(m_name, m_id); }
