#pragma once
// What the selector's pages of head-and-name rows share (groups, recent contacts): the page's
// list, its rows, and a click on a row offering that row's kind and id.

#include "task/selectors/ES_Types.h"

#include <QWidget>

class ES_HeadNameItem;
class QListWidget;
class QListWidgetItem;

class ES_HeadNamePage : public QWidget {
    Q_OBJECT
public:
    QListWidget* listWidget() const { return m_list; }

signals:
    void sigEmployeeChoose(ES_EmployeeType empType, QString id);

public slots:
    void slotItemClicked(QListWidgetItem* item);

protected:
    explicit ES_HeadNamePage(QWidget* parent);
    // The list of the page's form; the page serves its clicks.
    void setList(QListWidget* list);
    void addRow(const QString& headImage, const QString& name, const QString& id, ES_EmployeeType empType);
    // An empty row of the page's own row class.
    virtual ES_HeadNameItem* newRow() = 0;

private:
    QListWidget* m_list = nullptr;
};
