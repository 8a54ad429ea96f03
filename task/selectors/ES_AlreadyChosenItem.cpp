/*
 * Holds one pick as a tag: setItemData stores its values and sets text and colour, and a click on
 * the close button reports id and kind through sigDelAlreadyChosenItem. The tag does not remove
 * itself; that is left to the receiver.
 */
#include "task/selectors/ES_AlreadyChosenItem.h"

#include "ui_ES_AlreadyChosenItem.h"

ES_AlreadyChosenItem::ES_AlreadyChosenItem(QWidget* parent)
    : QWidget(parent), ui(new Ui::ES_AlreadyChosenItem) {
    ui->setupUi(this);
    ui->esaci_delPb->setStyleSheet(
        QStringLiteral("QPushButton#esaci_delPb{border-image: url(:/public/windowclose.png);} "
                       "QPushButton#esaci_delPb:hover{border-image: url(:/public/windowcloseH.png);}"));
    connect(ui->esaci_delPb, &QPushButton::clicked, this, &ES_AlreadyChosenItem::slotItemDel);
}

ES_AlreadyChosenItem::~ES_AlreadyChosenItem() { delete ui; }

void ES_AlreadyChosenItem::setItemData(const QString& name, const QString& id, const QString& mail,
                                       ES_EmployeeType empType) {
    m_name = name;
    m_id = id;
    m_mail = mail;
    m_empType = empType;
    // Only the label is cut, at 200 pixels; m_name keeps the full name, so name() and shownText()
    // can differ.
    ui->esaci_nameLabel->setText(ui->esaci_nameLabel->fontMetrics().elidedText(name, Qt::ElideRight, 200));
    // The range test relies on the enum keeping the kinds from group to company side by side. A
    // kind in neither branch leaves the frame's style as it was.
    if (empType == ES_TypePerson || empType == ES_TypeExternalContact)
        ui->esaci_style_frame->setStyleSheet(
            QStringLiteral("QFrame#esaci_style_frame{background: #E5F3FF; border-radius: 2px;}"));
    else if (empType >= ES_TypeGroup && empType <= ES_TypeCompany)
        ui->esaci_style_frame->setStyleSheet(
            QStringLiteral("QFrame#esaci_style_frame{background: #D1F3D2; border-radius: 2px;}"));
}

QString ES_AlreadyChosenItem::shownText() const { return ui->esaci_nameLabel->text(); }

void ES_AlreadyChosenItem::slotItemDel() { emit sigDelAlreadyChosenItem(m_id, m_empType); }
