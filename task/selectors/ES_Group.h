#pragma once
// The groups page of the employee selector: the company, every department the signed-in user
// belongs to and the chat groups the user has joined, in one flat list read once from the
// contacts hub.

#include "task/selectors/ES_Types.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;
namespace Ui {
class ES_Group;
}

class ES_Group : public QWidget {
    Q_OBJECT
public:
    explicit ES_Group(QWidget* parent = nullptr);
    ~ES_Group() override;

    QListWidget* listWidget() const;

signals:
    void sigEmployeeChoose(ES_EmployeeType empType, QString id);

public slots:
    void slotItemClicked(QListWidgetItem* item);

private:
    void fill();
    void addRow(const QString& headImage, const QString& name, const QString& id, ES_EmployeeType empType);

    Ui::ES_Group* ui;
};
