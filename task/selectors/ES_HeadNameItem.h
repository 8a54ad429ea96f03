#pragma once
// A row of the selector's pages that list heads and names (groups, recent contacts): a round
// head image and the name, with the id and kind of what the row offers.

#include "task/selectors/ES_Types.h"

#include <QWidget>

namespace Ui {
class ES_HeadNameItem;
}

class ES_HeadNameItem : public QWidget {
    Q_OBJECT
public:
    ~ES_HeadNameItem() override;

    void setItemData(const QString& headImage, const QString& name, const QString& id,
                     ES_EmployeeType empType);
    QString id() const { return m_id; }
    ES_EmployeeType empType() const { return m_empType; }
    QString name() const;

protected:
    // `empType` is the kind until setItemData gives one.
    ES_HeadNameItem(ES_EmployeeType empType, QWidget* parent);

private:
    Ui::ES_HeadNameItem* ui;
    QString m_id;
    ES_EmployeeType m_empType;
};
