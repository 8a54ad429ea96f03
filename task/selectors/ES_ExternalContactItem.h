#pragma once
// One row of the selector's external contacts page: the name (the address's local part when the
// contact has none) and the address.

#include "task/selectors/ES_Types.h"

#include <QWidget>

namespace Ui {
class ES_ExternalContactItem;
}

class ES_ExternalContactItem : public QWidget {
    Q_OBJECT
public:
    explicit ES_ExternalContactItem(QWidget* parent = nullptr);
    ~ES_ExternalContactItem() override;

    void setItemData(const QString& name, const QString& mail, const QString& id, ES_EmployeeType empType);
    QString id() const { return m_id; }
    ES_EmployeeType empType() const { return m_empType; }
    QString shownName() const;
    QString shownMail() const;

private:
    Ui::ES_ExternalContactItem* ui;
    QString m_id;
    ES_EmployeeType m_empType = ES_TypeExternalContact;
};
