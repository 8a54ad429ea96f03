#include "task/selectors/ES_GroupItem.h"

#include "ui/frame/RoundImageWidget.h"
#include "ui_ES_GroupItem.h"

ES_GroupItem::ES_GroupItem(QWidget* parent) : QWidget(parent), ui(new Ui::ES_GroupItem) { ui->setupUi(this); }

ES_GroupItem::~ES_GroupItem() { delete ui; }

void ES_GroupItem::setItemData(const QString& headImage, const QString& name, const QString& id,
                               ES_EmployeeType empType) {
    ui->headLayout->addWidget(new RoundImageWidget(32, 32, headImage, name, this));
    ui->esgi_nameLabel->setText(name);
    m_id = id;
    m_empType = empType;
}

QString ES_GroupItem::name() const { return ui->esgi_nameLabel->text(); }
