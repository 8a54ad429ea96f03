/*
 * Shows a head image and a name, and holds the id and kind that ES_HeadNamePage reports when the
 * row is clicked.
 */
#include "task/selectors/ES_HeadNameItem.h"

#include "ui/frame/RoundImageWidget.h"
#include "ui_ES_HeadNameItem.h"

ES_HeadNameItem::ES_HeadNameItem(ES_EmployeeType empType, QWidget* parent)
    : QWidget(parent), ui(new Ui::ES_HeadNameItem), m_empType(empType) {
    ui->setupUi(this);
}

ES_HeadNameItem::~ES_HeadNameItem() { delete ui; }

void ES_HeadNameItem::setItemData(const QString& headImage, const QString& name, const QString& id,
                                  ES_EmployeeType empType) {
    // Each call adds another image widget to the layout, so a row is filled once, as addRow does
    // right after creating it.
    ui->headLayout->addWidget(new RoundImageWidget(32, 32, headImage, name, this));
    ui->eshn_nameLabel->setText(name);
    m_id = id;
    m_empType = empType;
}

QString ES_HeadNameItem::name() const { return ui->eshn_nameLabel->text(); }
