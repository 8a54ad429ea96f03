#pragma once
// One tag of the chosen-people panel: an elided name and a close button; coloured blue for
// persons and mail recipients, green for groups, lists, departments and the company.

#include "task/selectors/ES_Types.h"

#include <QWidget>

namespace Ui {
class ES_AlreadyChosenItem;
}

class ES_AlreadyChosenItem : public QWidget {
    Q_OBJECT
public:
    explicit ES_AlreadyChosenItem(QWidget* parent = nullptr);
    ~ES_AlreadyChosenItem() override;

    void setItemData(const QString& name, const QString& id, const QString& mail, ES_EmployeeType empType);
    QString name() const { return m_name; }
    QString id() const { return m_id; }
    QString mail() const { return m_mail; }
    ES_EmployeeType empType() const { return m_empType; }
    QString shownText() const;

signals:
    void sigDelAlreadyChosenItem(QString id, ES_EmployeeType es_eType);

public slots:
    void slotItemDel();

private:
    Ui::ES_AlreadyChosenItem* ui;
    QString m_name;
    QString m_id;
    QString m_mail;
    ES_EmployeeType m_empType = ES_TypePerson;
};
