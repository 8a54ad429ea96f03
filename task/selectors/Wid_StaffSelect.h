#pragma once
// An embeddable check tree of people, departments and groups: row 0 "我的群组" holds one row
// per group (the self-built groups of the groups file and those the owner adds), row 1 the
// company as the contacts hub holds it. The owner reads the ticked people as a flat list of
// user ids, a ticked group counting as all its members. The company branch is rebuilt whenever
// the hub reloads its organisation.

#include <QList>
#include <QMetaType>
#include <QModelIndex>
#include <QStringList>
#include <QWidget>

class QStandardItem;
class QStandardItemModel;
class QTreeView;
class UserStoreSource;
namespace Ui {
class Wid_StaffSelect;
}

struct WSSItemData {
    int kind = 1; // 0 group, 1 folder, 2 person
    QString id;
};
Q_DECLARE_METATYPE(WSSItemData)

struct WSSGroupData {
    QString name;
    QString id;
    QList<QString> ids; // member user ids
};

class Wid_StaffSelect : public QWidget {
    Q_OBJECT
public:
    static constexpr int DataRole = Qt::UserRole + 1;

    // The self-built groups are read from the groups file of `stores`.
    explicit Wid_StaffSelect(UserStoreSource& stores, QWidget* parent = nullptr);
    ~Wid_StaffSelect() override;

    void addGroup(const WSSGroupData& group);
    void updateGroup(const WSSGroupData& group);
    void removeGroup(const QString& groupId);
    void getCheckedIds(QStringList& ids) const;
    void expandToUser(const QString& userId);

    QStandardItemModel* model() const { return m_model; }
    QTreeView* treeView() const;
    const QList<WSSGroupData>& groups() const { return m_groups; }

    // Rebuilds the company branch (its ticks go) after the hub reloaded the organisation. Not a
    // slot: the form's by-name connection would look for a child of that name.
    void on_orgGetFinished();

public slots:
    void on_wss_treeView_clicked(const QModelIndex& index);

private:
    void loadGroups(UserStoreSource& stores);
    void buildGroupRow();
    void buildCompanyRow();
    void setExpansion();
    void collect(QStandardItem* item, QStringList& ids) const;

    Ui::Wid_StaffSelect* ui;
    QStandardItemModel* m_model = nullptr;
    QList<WSSGroupData> m_groups;
};
