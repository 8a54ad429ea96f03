#pragma once
// One row of the selector's recent contacts page: a round head image and the name.

#include "task/selectors/ES_Types.h"

#include <QWidget>

namespace Ui {
class ES_LatestContactsItem;
}

class ES_LatestContactsItem : public QWidget {
    Q_OBJECT
public:
    explicit ES_LatestContactsItem(QWidget* parent = nullptr);
    ~ES_LatestContactsItem() override;

    void setItemData(const QString& headImage, const QString& name, const QString& id,
                     ES_EmployeeType empType);
    QString id() const { return m_id; }
    ES_EmployeeType empType() const { return m_empType; }
    QString name() const;

private:
    Ui::ES_LatestContactsItem* ui;
    QString m_id;
    ES_EmployeeType m_empType = ES_TypePerson;
};
