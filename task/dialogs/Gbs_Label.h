#pragma once
// One group as the participants dialog keeps it: a label with the group's id, members, name,
// editable flag and kind; a left press reports all of them.

#include "task/dialogs/StaffGroupType.h"

#include <QLabel>

class Gbs_Label : public QLabel {
    Q_OBJECT
public:
    explicit Gbs_Label(QWidget* parent = nullptr);

    QString groupId;
    QList<QString> memberIds;
    QString groupName;

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    void setGroupType(int type) { m_type = StaffGroupType(type); }
    StaffGroupType groupType() const { return m_type; }

signals:
    void sig_gbsClicked(QString& groupid, QString& groupname, QList<QString>& ids, StaffGroupType type,
                        bool editable);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    bool m_editable = false;
    StaffGroupType m_type = BuildSelfGroup;
};
