#pragma once
// The external contacts page of the employee selector: the live mail contacts of the contact
// store, read once; a click offers the contact as kind 5.

#include "task/selectors/ES_Types.h"

#include <QWidget>

class UserStoreSource;
class QListWidget;
class QListWidgetItem;
namespace Ui {
class ES_ExternalContact;
}

class ES_ExternalContact : public QWidget {
    Q_OBJECT
public:
    // The contacts are those of the mail contact store of `stores`, which outlive the page.
    explicit ES_ExternalContact(UserStoreSource& stores, QWidget* parent = nullptr);
    ~ES_ExternalContact() override;

    void loadContacts();
    QListWidget* listWidget() const;

signals:
    void sigEmployeeChoose(ES_EmployeeType empType, QString id);

public slots:
    void slotItemClicked(QListWidgetItem* item);

private:
    Ui::ES_ExternalContact* ui;
    UserStoreSource& m_stores;
};
