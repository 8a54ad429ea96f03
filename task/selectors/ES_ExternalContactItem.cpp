/*
 * Shows one mail contact as a name over its data and keeps the id and kind that the page reports
 * on a click.
 */
#include "task/selectors/ES_ExternalContactItem.h"

#include "ui_ES_ExternalContactItem.h"

ES_ExternalContactItem::ES_ExternalContactItem(QWidget* parent)
    : QWidget(parent), ui(new Ui::ES_ExternalContactItem) {
    ui->setupUi(this);
}

ES_ExternalContactItem::~ES_ExternalContactItem() { delete ui; }

// The order is name, mail, id, unlike the tag's setItemData, which takes id before mail; all are
// strings, so the compiler does not notice a swap.
void ES_ExternalContactItem::setItemData(const QString& name, const QString& mail, const QString& id,
                                         ES_EmployeeType empType) {
    // Without a name, the address's local part; the whole address when it has no "@".
    const int at = mail.indexOf(QLatin1Char('@'));
    // With no name and three characters before the "@", at is 3 and left(3) keeps just those.
    ui->eseci_nameLabel->setText(!name.isEmpty() ? name : at < 0 ? mail : mail.left(at));
    ui->eseci_emailLabel->setText(mail);
    m_id = id;
    m_empType = empType;
}

QString ES_ExternalContactItem::shownName() const { return ui->eseci_nameLabel->text(); }

QString ES_ExternalContactItem::shownMail() const { return ui->eseci_emailLabel->text(); }
