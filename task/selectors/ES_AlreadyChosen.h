#pragma once
// The chosen-people panel of the employee selector. Every source reports a pick as a kind and
// an id; by the selector's mode the panel takes the object itself (mode 1) or the persons it
// stands for (modes 2 and 3, in mode 3 with their mail addresses). No two tags are the same
// entry (id and kind; an address typed into a mail field has no id and is told by its address);
// a custom list's members arrive later from their fetch.

#include "org/ActMyGroupGetMembers.h"
#include "task/selectors/ES_Types.h"

#include <QList>
#include <QSet>
#include <QWidget>

class ES_AlreadyChosenItem;
class FlowLayout;
class UserStoreSource;
namespace Ui {
class ES_AlreadyChosen;
}

class ES_AlreadyChosen : public QWidget {
    Q_OBJECT
public:
    // Groups, custom lists and mail contacts are read from the stores of `stores`, which outlive
    // the panel.
    ES_AlreadyChosen(int mode, UserStoreSource& stores, QWidget* parent = nullptr);
    ~ES_AlreadyChosen() override;

    // Mode 3 loading of a record as given; only kind 5, and not when its id (without one, its
    // address) is already there.
    void addExternalContact(ES_EmployeeType empType, const QString& id, const QString& mail,
                            const QString& name);
    void clearChosen() { slotDelAllChosenItem(); }
    bool isNotChosen(ES_EmployeeType empType, const QString& id) const;
    const QList<ES_AlreadyChosenItem*>& chosenItems() const { return m_items; }
    QList<ES_EmployeeDataStr> chosenList() const;
    int mode() const { return m_mode; }
    // The property that carries the pick's kind on a custom-list member fetch.
    static const char* kEmpTypeProperty;
    QString countText() const;
    FlowLayout* flowLayout() const { return m_flow; }

public slots:
    void slotEmployeeChoose(ES_EmployeeType empType, QString id);
    void slotDelAlreadyChosenItem(QString id, ES_EmployeeType es_eType);
    void slotDelAllChosenItem();
    void slotDealMyGroupGetMembers(ActMyGroupGetMembersResp rsp);

private:
    void addChosenItem(const QString& name, const QString& id, const QString& mail, ES_EmployeeType empType);
    void addChatObject(ES_EmployeeType empType, const QString& id);
    void addUserdefinedRoll(const QString& id);
    void expandChosen(ES_EmployeeType empType, const QString& id);
    void addPerson(ES_EmployeeType empType, const QString& personId);
    void fetchUserdefinedRollMembers(const QString& id);
    void applyMembers(int empType, const ActMyGroupGetMembersResp& rsp);
    void updateCount();
    static QString entryKey(int empType, const QString& id, const QString& mail = QString());

    int m_mode;
    UserStoreSource& m_stores;
    Ui::ES_AlreadyChosen* ui;
    FlowLayout* m_flow = nullptr;
    QList<ES_AlreadyChosenItem*> m_items;
    QSet<QString> m_keys;
};
