#pragma once
// The organisation page of the address book: the company, its departments and every colleague
// with mail address and mobile number, built once from the contacts hub. The find window checks
// rows; the manage window starts a mail to a row and everything below it.

#include <QStringList>
#include <QTreeView>

class EmailContactTreeDelegate;
class Im_DirItem;
class QStandardItem;
class QStandardItemModel;

struct ContactSelection {
    QStringList ids;
    QStringList names;
    QStringList mails;
    QStringList phones;
};

class EmailContactShow : public QTreeView {
    Q_OBJECT
public:
    enum Roles {
        ContactIdRole = Qt::UserRole + 1,
        ContactNameRole = Qt::UserRole + 2,
        ContactMailRole = Qt::UserRole + 3,
        ContactPhoneRole = Qt::UserRole + 4,
        SendMailMarkRole = Qt::UserRole + 5,
    };

    EmailContactShow(QWidget* parent, bool find);

    QStandardItemModel* contactModel() const { return m_model; }
    void selectContactById(const QString& id);
    void collectCheckedContacts(ContactSelection& out) const;
    void collectMailAddrs(const QModelIndex& index, QStringList& out) const;

signals:
    void sigFindIntContactDisplay();

public slots:
    void on_treeView_clicked(QModelIndex index);
    void slotOnClickedSendEmail(QModelIndex index);

private:
    void buildOrgTree();
    void appendDirChildren(const Im_DirItem* dir, QStandardItem* parent);
    QList<QStandardItem*> rowItems(const QString& name, const QString& id) const;
    bool findContactRow(const QModelIndex& parent, const QString& id);
    void setCheckedRecursive(QStandardItem* item, bool checked);
    void collectChecked(const QModelIndex& parent, ContactSelection& out) const;

    QStandardItemModel* m_model = nullptr;
    EmailContactTreeDelegate* m_delegate = nullptr;
    bool m_find = false;
};
