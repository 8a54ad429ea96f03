#pragma once
// One finished recipient of the mail address editor, a rounded token with a close button. Keeps
// name, address and id (a user id, a contact uuid, or empty for a typed address).

#include "task/selectors/TokenDisp.h"

class QPushButton;

class MailAddrDisp : public TokenDisp {
    Q_OBJECT
public:
    MailAddrDisp(const QString& name, const QString& mail, const QString& id, int height,
                 QWidget* parent = nullptr);

    void setAddr(const QString& name, const QString& mail, const QString& id);
    QString getName() const { return m_name; }
    QString getMail() const { return m_mail; }
    QString getId() const { return m_id; }
    QString tokenId() const override { return m_id; }
    QPushButton* closeButton() const { return m_close; }

public slots:
    void slotCloseBtnClicked();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void showValues();
    void placeCloseButton();

    QString m_name;
    QString m_mail;
    QString m_id;
    QPushButton* m_close = nullptr;
};
