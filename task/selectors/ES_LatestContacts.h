#pragma once
// The recent contacts page of the employee selector: the objects of the user's latest
// conversations, at most 20 rows, in the order of the hub's recent-chat list.

#include "task/selectors/ES_Types.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;
namespace Ui {
class ES_LatestContacts;
}

class ES_LatestContacts : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 20;

    explicit ES_LatestContacts(QWidget* parent = nullptr);
    ~ES_LatestContacts() override;

    QListWidget* listWidget() const;

signals:
    void sigEmployeeChoose(ES_EmployeeType empType, QString id);

public slots:
    void slotItemClicked(QListWidgetItem* item);

private:
    void fill();
    void addRow(const QString& headImage, const QString& name, const QString& id, ES_EmployeeType empType);

    Ui::ES_LatestContacts* ui;
};
