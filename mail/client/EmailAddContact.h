#pragma once
// The dialog that adds an external mail contact or edits one: name (word characters, Chinese
// included, 20 at most), a checked address and an optional mobile number; the server is asked
// first and the store follows its answer.

#include <QPointer>
#include <QString>

#include "ui/frame/ComWinDialog.h"

class ActInBoxContactAdd;
class ActInBoxContactUpDate;
class UserStoreSource;

namespace Ui {
class EmailAddContact;
}

class EmailAddContact : public ComDialog {
    Q_OBJECT
public:
    // What the server took goes into the contact store of `stores`, which outlive the dialog.
    EmailAddContact(UserStoreSource& stores, QWidget* parent, bool add);
    ~EmailAddContact() override;

    void setContactId(const QString& id) { m_contactId = id; }
    QString contactId() const { return m_contactId; }
    void setNameText(const QString& text);
    void setMailBoxText(const QString& text);
    void setPhoneText(const QString& text);
    bool isAdd() const { return m_add; }
    Ui::EmailAddContact* form() const { return m_ui; }

    static bool isValidMail(const QString& mail);
    static bool isValidPhone(const QString& phone);

signals:
    void sigModifMsgFinish(QString contactId, QString name, QString mailBox, QString phone);
    void sigCloseAddContactWidget(QString mailBox, QString contactId);

public slots:
    void on_confirmButton_clicked();
    void on_cancelButton_clicked();
    void slotHandleInBoxContactAddAct(bool result, QString message, QString contactId, QString address);
    void slotHandleInBoxContactUpDateAct(bool result, QString message, QString uuid);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    UserStoreSource& m_stores;
    Ui::EmailAddContact* m_ui = nullptr;
    bool m_add = true;
    QString m_contactId;
    QPointer<ActInBoxContactAdd> m_addAct;
    QPointer<ActInBoxContactUpDate> m_updateAct;
};
