#pragma once
// The recipient field of the mail client: typed addresses finished by a separator, and contacts
// picked from the suggestion list, become tokens that wrap between small typing fields. Edits sit
// at even layout indexes, tokens at odd ones, an edit first and last. The box hands its contents
// out as addresses, ids or contact records.

#include <QList>
#include <QMap>
#include <QScrollArea>
#include <QStringList>

#include "task/selectors/MailContactHooks.h"

class FlowLayout;
class Im_UserItemData;
class MailAddrEdit;
class MailAddrList;

// One suggestion: a colleague or an external contact.
struct MailContactStr {
    QString id;
    QString simpleId;
    QString name;
    QString pinyin;
    QString pinyinInitials;
    QString mail;
};

class MailAddrEditBox : public QScrollArea {
    Q_OBJECT
public:
    explicit MailAddrEditBox(QWidget* parent = nullptr);
    ~MailAddrEditBox() override;

    void setItemHeight(int height);
    void setNoAutoResize(bool on);
    void setSingleAddress(bool on);
    void setPlaceholder(const QString& text);
    void focusLastEdit();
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

    int tokenCount() const { return m_tokenCount; }
    int itemHeight() const { return m_itemHeight; }
    FlowLayout* flowLayout() const { return m_layout; }
    MailAddrList* suggestionList() const { return m_list; }
    const QMap<QString, MailContactStr>& contactMap() const { return m_contacts; }

signals:
    void availableMailAdd(QString name, QString mail, QString id);

public slots:
    void mailEditChangedHandle(QWidget* widget, QString text);
    void mailEditFinishedHandle(QWidget* widget, QString text);
    void deleteDispHandle(QWidget* widget);
    void mailListSelectHandle(QWidget* widget, QString name, QString mail, QString id);
    void focusLeftHandle(QWidget* widget);
    void focusRightHandle(QWidget* widget);
    void editDeletePreHandle(QWidget* widget);
    void editDeleteNextHandle(QWidget* widget);
    void adjustHeight();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    MailAddrEdit* makeEdit();
    QWidget* widgetAt(int index) const;
    int indexOfWidget(QWidget* w) const;
    bool hasTokenWithId(const QString& id) const;
    bool hasTokenWithMail(const QString& mail) const;
    void insertToken(const QString& name, const QString& mail, const QString& id, int index);
    // A token from a contact or list entry: rewritten in single-address mode, else added at the end.
    void addEntryToken(const QString& name, const QString& mail, const QString& id);
    void removeTokenAt(int index);
    void updatePlaceholder();
    void scrollToWidget(QWidget* w);
    void focusEditAtPoint(QMouseEvent* e, bool selectAll);

    QWidget* m_content = nullptr;
    FlowLayout* m_layout = nullptr;
    MailAddrList* m_list = nullptr;
    MailAddrEdit* m_firstEdit = nullptr;
    QMap<QString, MailContactStr> m_contacts;
    bool m_singleAddress = false;
    bool m_noAutoResize = false;
    QString m_placeholder;
    int m_tokenCount = 0;
    int m_itemHeight = 28;
    int m_lastHeight = 0;
    int m_contentHeight = 0;
};
