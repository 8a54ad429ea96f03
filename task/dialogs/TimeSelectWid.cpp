/*
 * Turns a click on a date shortcut, or a confirmation in the time dialog, into one timing record
 * and shows its end date on the date button. The shortcuts go through takeDate(), which changes
 * the end alone, while the dialog's answer replaces the whole record.
 */
#include "task/dialogs/TimeSelectWid.h"

#include "task/dialogs/Set_task_finish_time.h"
#include "task/dialogs/TaskClock.h"
#include "task/dialogs/TaskEndShortcuts.h"
#include "ui_TimeSelectWid.h"

TimeSelectWid::TimeSelectWid(const TaskFinishTime& timing, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::TimeSelectWid), m_timing(timing) {
    m_ui->setupUi(this);
    if (m_timing.hasEnd)
        showEndDate(m_timing.endTime);
}

TimeSelectWid::~TimeSelectWid() { delete m_ui; }

QString TimeSelectWid::dateButtonText() const { return m_ui->tsw_timeselect_pb->text(); }

void TimeSelectWid::showEndDate(const QDateTime& end) {
    m_ui->tsw_timeselect_pb->setText(end.date().toString(QStringLiteral("yyyy-MM-dd")));
}

void TimeSelectWid::takeDate(const QDate& date) {
    m_ui->tsw_timeselect_pb->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
    m_timing.hasEnd = true;
    // Only the day changes: an end at 18:30 stays at 18:30 on the new date. Without a valid end so
    // far, the time becomes 00:00.
    const QTime time = m_timing.endTime.isValid() ? m_timing.endTime.time() : QTime(0, 0);
    m_timing.endTime = QDateTime(date, time);
}

void TimeSelectWid::on_tsw_threedayslater_pb_clicked() {
    takeDate(TaskEndShortcuts::threeDaysLater(TaskClock::today()));
}
void TimeSelectWid::on_tsw_friday_pb_clicked() {
    takeDate(TaskEndShortcuts::comingFriday(TaskClock::today()));
}
void TimeSelectWid::on_tsw_eom_pb_clicked() {
    takeDate(TaskEndShortcuts::lastDayOfMonth(TaskClock::today()));
}

void TimeSelectWid::on_tsw_timeselect_pb_clicked() {
    auto* dialog = new Set_task_finish_time(m_timing, 1, this);
    dialog->setRepeatButtonVisible(false);
    dialog->setBackgroundRole(QPalette::Window);
    dialog->setAutoFillBackground(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // open() returns without waiting for the user, so connecting after it still comes before any
    // confirmation. The dialog deletes itself on closing, which is why no member holds it.
    connect(dialog, &Set_task_finish_time::sig_confirmDateTime, this, &TimeSelectWid::setTimeConfirmedHandle);
}

void TimeSelectWid::on_tsw_settimeicon_pb_clicked() { on_tsw_timeselect_pb_clicked(); }

void TimeSelectWid::setTimeConfirmedHandle(TaskFinishTime timing) {
    m_timing = timing;
    m_ui->tsw_timeselect_pb->setText(m_timing.endTime.date().toString(QStringLiteral("yyyy-MM-dd")));
}
