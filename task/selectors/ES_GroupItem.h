#pragma once
// One row of the selector's groups page: a round head image and the name.

#include "task/selectors/ES_Types.h"

#include <QWidget>

namespace Ui {
class ES_GroupItem;
}

class ES_GroupItem : public QWidget {
    Q_OBJECT
public:
    explicit ES_GroupItem(QWidget* parent = nullptr);
    ~ES_GroupItem() override;

    void setItemData(const QString& headImage, const QString& name, const QString& id,
                     ES_EmployeeType empType);
    QString id() const { return m_id; }
    ES_EmployeeType empType() const { return m_empType; }
    QString name() const;

private:
    Ui::ES_GroupItem* ui;
    QString m_id;
    ES_EmployeeType m_empType = ES_TypeGroup;
};
