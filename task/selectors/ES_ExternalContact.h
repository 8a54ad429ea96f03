#pragma once
// The external contacts page of the employee selector: the live mail contacts of the contact
// store, read once; a click offers the contact as kind 5.

#include "task/selectors/ES_Types.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;
namespace Ui {
class ES_ExternalContact;
}

class ES_ExternalContact : public QWidget {
    Q_OBJECT
public:
    explicit ES_ExternalContact(QWidget* parent = nullptr);
    ~ES_ExternalContact() override;

    void loadContacts();
    QListWidget* listWidget() const;

signals:
    void sigEmployeeChoose(ES_EmployeeType empType, QString id);

public slots:
    void slotItemClicked(QListWidgetItem* item);

private:
    Ui::ES_ExternalContact* ui;
};
