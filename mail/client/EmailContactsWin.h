#pragma once
// The mail address book: external contacts and the organisation behind a find box. The manage
// window keeps contacts and starts mails; the find window hands the checked addresses to its
// opener and closes.

#include <QStringList>

#include "mail/client/EmailContactsWinType.h"
#include "ui/frame/ComWinWidget.h"

class EmailContactShow;
class EmailExternalContactListWidget;
class MailAddrEditBox;
class UserStoreSource;

namespace Ui {
class EmailContactsWin;
}

class EmailContactsWin : public ComWidget {
    Q_OBJECT
public:
    // The external contacts are those of the contact store of `stores`, which outlive the window.
    EmailContactsWin(UserStoreSource& stores, QWidget* parent, EmailContactsWinType type);
    ~EmailContactsWin() override;

    Ui::EmailContactsWin* form() const { return m_ui; }
    EmailContactShow* orgTree() const { return m_orgTree; }
    EmailExternalContactListWidget* externalList() const { return m_externalList; }
    MailAddrEditBox* findBox() const { return m_findBox; }
    EmailContactsWinType type() const { return m_type; }

signals:
    void sigMailBoxListForContact(QStringList& MailBoxList);

public slots:
    void on_submitButton_clicked();
    void on_setSelectAttn(QString name, QString mail, QString id);
    void on_externalContactButton_clicked();
    void on_internalContactButton_clicked();
    void slotAddExternalContact();
    void slotUpdataFindExternalContactsNum();

private:
    void createFindBox();
    bool settleTypedName();

    UserStoreSource& m_stores;
    Ui::EmailContactsWin* m_ui = nullptr;
    EmailContactShow* m_orgTree = nullptr;
    EmailExternalContactListWidget* m_externalList = nullptr;
    MailAddrEditBox* m_findBox = nullptr;
    EmailContactsWinType m_type;
};
