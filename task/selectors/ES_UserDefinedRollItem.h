#pragma once
// One row of the custom lists page: the list's name with "修改" and "删除".

#include <QWidget>

namespace Ui {
class ES_UserDefinedRollItem;
}

class ES_UserDefinedRollItem : public QWidget {
    Q_OBJECT
public:
    ES_UserDefinedRollItem(const QString& name, const QString& id, QWidget* parent = nullptr);
    ~ES_UserDefinedRollItem() override;

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    void setName(const QString& name);

signals:
    void sigModify(QString name, QString id);
    void sigDel(QString name, QString id);

public slots:
    void slotModify();
    void slotDel();

private:
    Ui::ES_UserDefinedRollItem* ui;
    QString m_name;
    QString m_id;
};
