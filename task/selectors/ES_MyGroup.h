#pragma once
// The editor of one custom list: its name and a check tree of the whole organisation. It never
// talks to the server: "确定" only announces itself, and its owner reads the mode, id, name and
// checked members, sends them and then deletes it.

#include <QModelIndex>
#include <QStringList>

#include "ui/frame/ComWinWidget.h"

class QStandardItemModel;
class QTreeView;
class QLineEdit;
class QPushButton;
class ResultPbStyle;
namespace Ui {
class ES_MyGroup;
}

class ES_MyGroup : public ComWidget {
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;

    ES_MyGroup(const QString& name, const QString& id, int mode, QWidget* parent = nullptr);
    ~ES_MyGroup() override;

    int mode() const { return m_mode; }
    QString groupId() const { return m_groupId; }
    QString groupName() const;
    QStringList checkedMemberIds() const;
    void checkMember(const QString& userId);

    QStandardItemModel* model() const { return m_model; }
    QTreeView* treeView() const;
    QLineEdit* nameEdit() const;
    QPushButton* okButton() const;

signals:
    void sigMyGroupOperFinished();

public slots:
    void slotTreeclicked(QModelIndex index);

private:
    void buildTree();

    Ui::ES_MyGroup* ui;
    QStandardItemModel* m_model = nullptr;
    int m_mode;
    ResultPbStyle* m_pbStyle = nullptr;
    QString m_groupId;
};
