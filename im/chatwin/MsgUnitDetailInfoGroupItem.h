#pragma once
// One member row of the detail page's group page: head, name, sex, departments, job.

#include <QWidget>

class QHBoxLayout;
class QLabel;

class MsgUnitDetailInfoGroupItem : public QWidget {
    Q_OBJECT
public:
    explicit MsgUnitDetailInfoGroupItem(QWidget* parent = nullptr);
    ~MsgUnitDetailInfoGroupItem() override;

    void setMemberInfo(const QString& headImage, const QString& name, const QString& sex,
                       const QString& departments, const QString& job);

    QString nameText() const;
    QString sexText() const;
    QString departmentText() const;
    QString jobText() const;

private:
    QHBoxLayout* m_headLayout = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_sex = nullptr;
    QLabel* m_departments = nullptr;
    QLabel* m_job = nullptr;
};
