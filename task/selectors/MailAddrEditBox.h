#pragma once
// The recipient field of the mail client: typed addresses finished by a separator, and contacts
// picked from the suggestion list, become tokens that wrap between small typing fields. The box
// grows with its rows unless told not to, and hands its contents out as addresses, ids or
// contact records.

#include "task/selectors/TokenEditBox.h"

#include <QList>
#include <QMap>

#include "api/MailRecords.h"

class Im_UserItemData;
class MailAddrEdit;
class MailAddrList;
class QLineEdit;

// One suggestion: a colleague or an external contact.
struct MailContactStr {
    QString id;
    QString simpleId;
    QString name;
    QString pinyin;
    QString pinyinInitials;
    QString mail;
};

class MailAddrEditBox : public TokenEditBox {
    Q_OBJECT
public:
    explicit MailAddrEditBox(QWidget* parent = nullptr);

    void setNoAutoResize(bool on);
    void setSingleAddress(bool on) { setSingleEntry(on); }
    void setContactMap(const QMap<QString, Im_UserItemData*>& users,
                       const QList<InBoxContactInfo>& externals);

    void addEmployees(const QList<InBoxContactInfo>& entries);
    void addMailAddrs(const QStringList& mails);
    void setMailAddrs(const QStringList& mails);
    void removeAddrsByMail(const QStringList& mails);
    void removeAddrsById(const QStringList& ids);
    void addAddrsById(const QStringList& ids);
    void setAddrsById(const QStringList& ids);
    void clearAddrs();
    // Output lists are appended to, never cleared.
    void getAddrIds(QStringList& out) const;
    void getValidMailAddrs(QStringList& out) const;
    void getEmployeeList(QList<InBoxContactInfo>& out) const;
    // What a draft keeps of the box, in order: every token with a valid address and every address
    // typed in a field whose text is all addresses, each where it stands; then the text of each
    // other field, whole, as typed (the address field of the entry holds it).
    void getKeptEntries(QList<InBoxContactInfo>& out) const;
    // The box shows exactly the kept entries: the addresses as tokens, the other text typed in
    // the last field.
    void setKeptEntries(const QStringList& entries);
    // Text typed and not yet closed with a separator, as a send takes it: each part is an address
    // or names exactly one contact with an address (PersonNames), and becomes a token of it, as a
    // pick would. The first field with a part that is neither, null when there is none.
    QLineEdit* typedNonRecipient() const;
    void finishTypedRecipients();
    // Only the fields whose text is all addresses become tokens; the rest stays typed.
    void finishTypedAddresses();

    MailAddrList* suggestionList() const;
    const QMap<QString, MailContactStr>& contactMap() const { return m_contacts; }

public slots:
    void mailEditFinishedHandle(QWidget* widget, QString text) override;
    void adjustHeight();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    TokenSuggestionList* newSuggestionList() override;
    TokenEdit* newEdit() override;
    TokenDisp* newEntryToken(const QString& name, const QString& mail, const QString& id) override;
    void showEntry(TokenDisp* token, const QString& name, const QString& mail, const QString& id) override;
    void addSuggestions(const QString& text) override;
    void clearPickedField(TokenEdit* field) override;
    void tokensChanged() override;

private:
    bool hasTokenWithMail(const QString& mail) const;
    QMap<QString, MailContactStr> contactsWithAddress() const;
    static const MailContactStr* contactNamedBy(const QString& part,
                                                const QMap<QString, MailContactStr>& contacts);
    // Every field whose parts are all addresses, or with `names` names of a contact, made tokens.
    void finishTyped(bool names);
    void addTypedAddress(MailAddrEdit* edit, const QString& mail);

    QMap<QString, MailContactStr> m_contacts;
    bool m_noAutoResize = false;
    int m_lastHeight = 0;
    int m_contentHeight = 0;
};
