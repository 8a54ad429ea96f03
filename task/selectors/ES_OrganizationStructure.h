#pragma once
// The organisation page of the employee selector: the company with its departments and people,
// taken once from the contacts hub. A click picks the company, a department or a person, a
// double click a person; in mode 1 a department is only offered to its own members.

#include "task/selectors/ES_Types.h"

#include <QMetaType>
#include <QModelIndex>
#include <QWidget>

class DistinguishClickForTreeView;
class QStandardItemModel;
class QTreeView;
namespace Ui {
class ES_OrganizationStructure;
}

struct ESOSItemData {
    int kind = 0; // an ES_EmployeeType: 0 person, 3 department, 4 company
    QString id;
};
Q_DECLARE_METATYPE(ESOSItemData)

class ES_OrganizationStructure : public QWidget {
    Q_OBJECT
public:
    explicit ES_OrganizationStructure(int mode, QWidget* parent = nullptr);
    ~ES_OrganizationStructure() override;

    static QVariant makeItemData(int kind, const QString& id);
    QStandardItemModel* model() const { return m_model; }
    QTreeView* treeView() const;
    DistinguishClickForTreeView* clickDistinguisher() const { return m_clicks; }

signals:
    void sigEmployeeChoose(ES_EmployeeType empType, QString id);

public slots:
    void slotClicked(QModelIndex index);
    void slotDoubleClicked(QModelIndex index);

private:
    void buildTree();
    ESOSItemData itemDataAt(const QModelIndex& index) const;

    int m_mode;
    Ui::ES_OrganizationStructure* ui;
    QStandardItemModel* m_model = nullptr;
    DistinguishClickForTreeView* m_clicks = nullptr;
};
