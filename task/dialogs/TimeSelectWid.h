#pragma once
// The end-date row of the quick-create window: "三天后", "本周五", "本月底" and the full time
// dialog behind the date button. It keeps a whole timing record and hands it back on request.

#include "task/dialogs/TaskFinishTime.h"

#include <QWidget>

namespace Ui {
class TimeSelectWid;
}

class TimeSelectWid : public QWidget {
    Q_OBJECT
public:
    TimeSelectWid(const TaskFinishTime& timing, QWidget* parent = nullptr);
    ~TimeSelectWid() override;

    TaskFinishTime getFinishTime() const { return m_timing; }
    void showEndDate(const QDateTime& end);
    QString dateButtonText() const;

public slots:
    void setTimeConfirmedHandle(TaskFinishTime timing);

private slots:
    void on_tsw_timeselect_pb_clicked();
    void on_tsw_settimeicon_pb_clicked();
    void on_tsw_threedayslater_pb_clicked();
    void on_tsw_friday_pb_clicked();
    void on_tsw_eom_pb_clicked();

private:
    void takeDate(const QDate& date);

    Ui::TimeSelectWid* m_ui;
    TaskFinishTime m_timing;
};
