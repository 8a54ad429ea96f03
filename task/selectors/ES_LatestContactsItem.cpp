#include "task/selectors/ES_LatestContactsItem.h"

#include "ui/frame/RoundImageWidget.h"
#include "ui_ES_LatestContactsItem.h"

ES_LatestContactsItem::ES_LatestContactsItem(QWidget* parent)
    : QWidget(parent), ui(new Ui::ES_LatestContactsItem) {
    ui->setupUi(this);
}

ES_LatestContactsItem::~ES_LatestContactsItem() { delete ui; }

void ES_LatestContactsItem::setItemData(const QString& headImage, const QString& name, const QString& id,
                                        ES_EmployeeType empType) {
    ui->headlayout->addWidget(new RoundImageWidget(32, 32, headImage, name, this));
    ui->eslci_namelabel->setText(name);
    m_id = id;
    m_empType = empType;
}

QString ES_LatestContactsItem::name() const { return ui->eslci_namelabel->text(); }
