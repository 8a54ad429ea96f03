/*
 * Lets the user set a task's start and end, or its repeat rule, together with a reminder, and
 * hands the answer out as one TaskFinishTime through sig_confirmDateTime. The constructor fills
 * the pages from the given record; after that each edit rewrites a summary label. Those labels are
 * data, not decoration: on confirming, the times are read from their text and the repeat text is
 * copied from its label. m_repeatMode decides whether the repeat rule or the times are collected,
 * and a refused input keeps the dialog open. A stored rule is remembered with the state of its
 * controls, so that confirming it untouched returns it unchanged.
 */
#include "task/dialogs/Set_task_finish_time.h"

#include "app/CommonUtils.h"
#include "task/dialogs/Calendar.h"
#include "task/dialogs/TaskClock.h"
#include "task/dialogs/TaskCycleMethod.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui/frame/MessageBoxes.h"
#include "ui_Set_task_finish_time.h"

#include <QDebug>
#include <QEvent>
#include <QTabBar>

namespace {
const QString kHeaderFirst = QStringLiteral("QPushButton{border:none;background: white;color: #535353;font: "
                                            "14px \"Microsoft YaHei\"; border: 1px solid #e1e1e1;}");
// Buttons after the first drop their left border, since the neighbour's right border already draws
// that line.
const QString kHeaderOther =
    QStringLiteral("QPushButton{border:none;background: white;color: #535353;font: 14px \"Microsoft YaHei\"; "
                   "border: 1px solid #e1e1e1; border-left: 0px;}");
const QString kHeaderFirstSelected =
    QStringLiteral("QPushButton{border:none;background:#d2e4f0;color: #535353;font: 14px \"Microsoft "
                   "YaHei\"; border: 1px solid #d2e4f0;}");
const QString kHeaderOtherSelected =
    QStringLiteral("QPushButton{border:none;background:#d2e4f0;color: #535353;font: 14px \"Microsoft "
                   "YaHei\"; border: 1px solid #d2e4f0; border-left: 0px;}");

// Instants of the check in UTC: the clocks' difference, never shifted by a summer-time change.
QDateTime utc(const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); }
} // namespace

Set_task_finish_time::Set_task_finish_time(const TaskFinishTime& timing, int page, QWidget* parent)
    : ComDialog(parent), m_ui(new Ui::Set_task_finish_time) {
    m_ui->setupUi(centralWidget());
    // Hours and minutes: the task dialogs never show seconds.
    for (QTimeEdit* edit : centralWidget()->findChildren<QTimeEdit*>())
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
    // setupUi was given the central widget, so the automatic connection it makes looks for slots
    // there. The on_..._ slots belong to the dialog and need this second call. From here on,
    // values set by code also fire the timeChanged and valueChanged slots.
    QMetaObject::connectSlotsByName(this);
    // Must exist before initCycleSettings, which selects a kind on it. It has no parent until the
    // layout takes it in below.
    m_cycleMethod = new TaskCycleMethod;

    setFixedSize(horizontalFrameExtent() + 300, verticalFrameExtent() + 450);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    setWinTitle(tr("任务起止时间"));

    initStartCalendar(timing);
    initEndCalendar(timing);
    initCycleSettings(timing);
    initNoticeSettings(timing);

    // With both tab bars hidden, pages turn only through switchPage and the repeat kind row.
    m_ui->stft_cycle_tabWidget->tabBar()->hide();
    m_ui->stft_tabWidget->tabBar()->hide();
    switchPage(page);
    for (QPushButton* b : headerButtons())
        b->installEventFilter(this);
    m_buttonStyle =
        new ResultPbStyle(m_ui->stft_confirm_btn, m_ui->pushButton_noCycle, m_ui->m_pClearTimePBtn, nullptr);
    m_ui->stft_notice_pb->hide();
    // "无重复周期" answers with the repeat part alone; outside repeat mode that would hand back a
    // record without the times the user chose, so only repeat mode offers it.
    m_ui->pushButton_noCycle->hide();
    // Selections the row reported before this point reach nobody.
    m_ui->selectlayout->addWidget(m_cycleMethod);
    connect(m_cycleMethod, &TaskCycleMethod::sigSelectBtnPosition, this,
            &Set_task_finish_time::slotCycleKindSelected);
    // The never-ending mark lives on in the hidden box; only a press on the greyed calendar ends it.
    m_ui->unsettime_checkBox->hide();
}

Set_task_finish_time::~Set_task_finish_time() {
    // Deleting m_ui frees only the struct of pointers; the widgets themselves go with their Qt
    // parents.
    delete m_buttonStyle;
    delete m_ui;
}

// The position in this list is the page index in stft_tabWidget: 0 start, 1 end, 2 repeat, 3
// notice. switchPage and eventFilter both rely on that order, and a hidden button still keeps its
// place.
QList<QPushButton*> Set_task_finish_time::headerButtons() const {
    return {m_ui->stft_starttime_pb, m_ui->stft_endtime_pb, m_ui->stft_repeat_pb, m_ui->stft_notice_pb};
}

int Set_task_finish_time::currentPage() const { return m_ui->stft_tabWidget->currentIndex(); }

void Set_task_finish_time::initStartCalendar(const TaskFinishTime& timing) {
    if (timing.hasStart) {
        // The calendar is created before the time is set, because setTime can fire
        // on_startTime_timeEdit_timeChanged, which reads m_startCalendar.
        m_startCalendar = new Calendar(timing.startTime.date(), 0, false);
        m_ui->startTime_timeEdit->setTime(timing.startTime.time());
        m_ui->starttimeshow_label->setText(
            TaskFinishTime::shownText(timing.startTime.date(), m_ui->startTime_timeEdit->time()));
    } else {
        m_startCalendar = new Calendar(QDate(), 1, false);
        m_ui->startTime_timeEdit->setTime(QTime(6, 0));
        // Written after setTime, whose change slot would otherwise replace it with a date and a
        // clock. The 06:00 in the edit is thus only a suggestion until the user picks something.
        m_ui->starttimeshow_label->setText(QStringLiteral("无"));
    }
    connect(m_startCalendar, &Calendar::calendarSendDate, this, &Set_task_finish_time::slotStartDateChosen);
    m_ui->startCalendar_layout->addWidget(m_startCalendar);
}

// Takes the record by value because a missing end is filled in here, and the caller's record must
// not gain an end the user never chose.
void Set_task_finish_time::initEndCalendar(TaskFinishTime timing) {
    if (!timing.hasEnd) {
        // Proposed: today at 18:00, tomorrow once 18:00 has come.
        QDateTime end = TaskClock::now();
        // The hour alone is enough: at 17:59 it is 17 and today stays, at 18:00 it is 18 and the
        // date moves to tomorrow.
        if (end.time().hour() > 17)
            end = end.addDays(1);
        end.setTime(QTime(18, 0));
        timing.endTime = end;
        timing.hasEnd = true;
    }
    const bool never = TaskFinishTime::isNeverEnding(timing.endTime);
    // A never-ending date is not shown in the calendar; today stands in for it, so that waking the
    // calendar starts from a useful month.
    m_endCalendar = new Calendar(never ? TaskClock::today() : timing.endTime.date(), 0, false);
    connect(m_endCalendar, &Calendar::calendarSendDate, this, &Set_task_finish_time::slotEndDateChosen);
    connect(m_endCalendar, &Calendar::calenderUseable, this, &Set_task_finish_time::slotEndCalendarWoken);
    m_ui->calendar_verticalLayout->addWidget(m_endCalendar);
    m_ui->endTime_timeEdit->setTime(never ? QTime(0, 0) : timing.endTime.time());
    if (!never) {
        m_ui->finishtimeshow_label->setText(
            TaskFinishTime::shownText(timing.endTime.date(), m_ui->endTime_timeEdit->time()));
    } else {
        // setChecked does not emit clicked, so on_unsettime_checkBox_clicked does not run and the
        // calendar has to be disabled by hand. The label comes last because setTime above may
        // already have written a date into it.
        m_ui->unsettime_checkBox->setChecked(true);
        m_endCalendar->disableCalendar();
        m_ui->finishtimeshow_label->setText(QStringLiteral("永久有效，不设定完成时间"));
    }
}

void Set_task_finish_time::initNoticeSettings(const TaskFinishTime& timing) {
    if (!TaskFinishTime::fillNoticeBoxes(m_ui->comboBox, m_ui->staffrange_comboBox, timing)) {
        m_ui->label_3->hide();
        m_ui->staffrange_comboBox->hide();
    }
    // Connected after the boxes are filled, so that filling them does not switch the range box on
    // and off; its first visibility comes from the result of fillNoticeBoxes.
    connect(m_ui->comboBox, &QComboBox::currentTextChanged, this, &Set_task_finish_time::comboboxItemChange);
}

void Set_task_finish_time::initCycleSettings(const TaskFinishTime& timing) {
    const QDate today = TaskClock::today();
    // The yearly page starts on today's date, which a stored yearly rule overwrites further down.
    // With any other kind these values stay as the proposal.
    m_ui->byYear_MonthStart_spinBox->setValue(today.month());
    m_ui->byYear_MonthEnd_spinBox->setValue(today.month());
    m_ui->byYear_DayStart_spinBox->setValue(today.day());
    m_ui->byYear_DayEnd_spinBox->setValue(today.day());

    CycleRule r;
    int position = 0;
    // The expression is parsed only when the record claims a repeat. One that cannot be parsed is
    // treated like no repeat: kind 0 and the text "无".
    if (timing.hasCycle && parseCronExpression(timing.cronExpression, r, timing.lifeCycle)) {
        // Daily and workday rules share kind 1 and differ only in the radio button. The kind
        // numbers used here are those of fillRule and updateCycleSummary, and also the page
        // indexes of stft_cycle_tabWidget.
        if (r.daily || r.workday) {
            position = 1;
            m_cycleMethod->selectPosition(1);
            if (r.daily) {
                m_ui->perday_radioButton->setChecked(true);
                m_ui->byDayStart_timeEdit->setTime(r.startClock);
                m_ui->byDayEnd_timeEdit->setTime(r.endClock);
            } else {
                m_ui->perworkday_radioButton->setChecked(true);
                m_ui->byWorkDayStart_timeEdit->setTime(r.startClock);
                m_ui->byWorkDayEnd_timeEdit->setTime(r.endClock);
            }
        } else if (r.weekly) {
            position = 2;
            m_cycleMethod->selectPosition(2);
            const QList<QCheckBox*> boxes{m_ui->monday_checkBox,    m_ui->tuesday_checkBox,
                                          m_ui->wednesday_checkBox, m_ui->thursday_checkBox,
                                          m_ui->friday_checkBox,    m_ui->saturday_checkBox,
                                          m_ui->sunday_checkBox};
            // All seven are cleared first, so that a box checked in the form does not add a day to
            // the stored rule.
            for (QCheckBox* b : boxes)
                b->setChecked(false);
            // Weekdays count from 1 for Monday to 7 for Sunday, hence d - 1: the days 1 and 3
            // check Monday and Wednesday. The box order must match the lists in fillRule and
            // updateCycleSummary.
            for (int d : r.weekDays)
                boxes.at(d - 1)->setChecked(true);
            m_ui->byWeekStart_timeEdit->setTime(r.startClock);
            m_ui->byWeekEnd_timeEdit->setTime(r.endClock);
        } else if (r.monthly) {
            position = 3;
            m_cycleMethod->selectPosition(3);
            m_ui->perMonthDayStart_spinBox->setValue(r.startDay);
            m_ui->byMonthStart_timeEdit->setTime(r.startClock);
            m_ui->perMonthDayEnd_spinBox->setValue(r.endDay);
            m_ui->byMonthEnd_timeEdit->setTime(r.endClock);
        } else {
            position = 4;
            m_cycleMethod->selectPosition(4);
            m_ui->byYear_MonthStart_spinBox->setValue(r.startMonth);
            m_ui->byYear_DayStart_spinBox->setValue(r.startDay);
            m_ui->byYear_TimeStart_timeEdit->setTime(r.startClock);
            m_ui->byYear_MonthEnd_spinBox->setValue(r.endMonth);
            m_ui->byYear_DayEnd_spinBox->setValue(r.endDay);
            m_ui->byYear_TimeEnd_timeEdit->setTime(r.endClock);
        }
        QString text;
        describeCycleRule(r, text);
        // Set after the controls, because their change slots write a summary of their own into the
        // same label.
        m_ui->cycleshow_label->setText(text);
        m_restoredCron = timing.cronExpression;
        m_restoredLifeCycle = timing.lifeCycle;
        m_restoredText = text;
        // The controls are read back instead of keeping r, so that later comparisons set like
        // against like: a value that a spin box limits to its range would otherwise look like an
        // edit by the user.
        fillRule(position, m_restoredControls);
    } else {
        m_cycleMethod->selectPosition(0);
        m_ui->cycleshow_label->setText(QStringLiteral("无"));
    }
    // The kind row's signal is not connected yet while the constructor runs this, so the page is
    // turned directly.
    m_ui->stft_cycle_tabWidget->setCurrentIndex(position);
    m_restoredPosition = position;
}

void Set_task_finish_time::switchPage(int index) {
    // Only the start and end pages have a line of their own in the stack above; the repeat and
    // notice pages leave the one last shown.
    if (index == 0 || index == 1)
        m_ui->m_pShowTimeStackWgt->setCurrentIndex(index);
    m_ui->stft_tabWidget->setCurrentIndex(index);
    const QList<QPushButton*> buttons = headerButtons();
    // All buttons are reset before one is marked, so no record of the previous page is needed. An
    // index outside the list leaves none marked.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setStyleSheet(i == 0 ? kHeaderFirst : kHeaderOther);
    if (index >= 0 && index < buttons.size())
        buttons[index]->setStyleSheet(index == 0 ? kHeaderFirstSelected : kHeaderOtherSelected);
}

bool Set_task_finish_time::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // For an object that is not a button the cast gives null, which is not in the list, so the
        // index is -1. The event then goes on to the base class, and the button still receives its
        // press.
        const int index = headerButtons().indexOf(qobject_cast<QPushButton*>(watched));
        if (index >= 0)
            switchPage(index);
    }
    return ComDialog::eventFilter(watched, event);
}

// Picks what confirming collects and hides what does not belong to that mode. Call it once per
// dialog: the start and end buttons hidden for repeat mode are not shown again by a later call
// with false.
void Set_task_finish_time::setRepeatMode(bool repeat) {
    if (repeat) {
        switchPage(2);
        m_ui->stft_starttime_pb->hide();
        m_ui->stft_endtime_pb->hide();
        m_ui->stft_repeat_pb->hide();
        // Opens on the kind of the rule it was given, so that confirming keeps that kind.
        m_cycleMethod->selectPosition(m_restoredPosition > 0 ? m_restoredPosition : 1);
        m_cycleMethod->setNoRepeatButtonVisible(false);
        m_ui->pushButton_noCycle->show();
        setWinTitle(tr("重复周期"));
        // removeItem hands the item back to the caller without freeing it, hence the delete. The
        // spacerItem test makes sure that an item holding a widget is left in the layout.
        if (QLayoutItem* spacer = m_ui->horizontalLayout_2->itemAt(1); spacer && spacer->spacerItem()) {
            m_ui->horizontalLayout_2->removeItem(spacer);
            delete spacer;
        }
        m_ui->m_pShowTimeStackWgt->hide();
        m_ui->m_pClearTimePBtn->hide();
    } else {
        m_ui->stft_repeat_pb->hide();
        m_ui->cycleshow_label->hide();
        m_ui->cycle_label->hide();
        setWinTitle(tr("任务起止时间"));
        m_ui->pushButton_noCycle->hide();
    }
    m_repeatMode = repeat;
}

void Set_task_finish_time::setRepeatButtonVisible(bool visible) { m_ui->stft_repeat_pb->setVisible(visible); }
void Set_task_finish_time::setNoticeButtonVisible(bool visible) { m_ui->stft_notice_pb->setVisible(visible); }

// The label built here is what collectTimes passes to takeShownTimes, so the date, the two spaces
// and the clock are a format to keep. The four date and time slots must all write it alike.
void Set_task_finish_time::slotStartDateChosen(QString date) {
    m_ui->starttimeshow_label->setText(date + QStringLiteral("  ") +
                                       TaskFinishTime::clockText(m_ui->startTime_timeEdit->time()));
}

void Set_task_finish_time::on_startTime_timeEdit_timeChanged(QTime time) {
    m_ui->starttimeshow_label->setText(m_startCalendar->selectedDateText() + QStringLiteral("  ") +
                                       TaskFinishTime::clockText(time));
}

void Set_task_finish_time::slotEndDateChosen(QString date) {
    m_ui->finishtimeshow_label->setText(date + QStringLiteral("  ") +
                                        TaskFinishTime::clockText(m_ui->endTime_timeEdit->time()));
}

void Set_task_finish_time::on_endTime_timeEdit_timeChanged(QTime time) {
    // While the task never ends, a change of the clock must not replace the "永久有效" text with a
    // date.
    if (m_ui->unsettime_checkBox->isChecked())
        return;
    m_ui->finishtimeshow_label->setText(m_endCalendar->selectedDateText() + QStringLiteral("  ") +
                                        TaskFinishTime::clockText(time));
}

void Set_task_finish_time::on_unsettime_checkBox_clicked(bool checked) {
    if (checked) {
        m_endCalendar->disableCalendar();
        m_ui->finishtimeshow_label->setText(QStringLiteral("永久有效，不设定完成时间"));
    } else {
        m_endCalendar->enableCalendar();
    }
}

// Clears the mark without emitting clicked, so enableCalendar is not called again from here. From
// now on the end time slot writes dates into the label once more.
void Set_task_finish_time::slotEndCalendarWoken() { m_ui->unsettime_checkBox->setChecked(false); }

void Set_task_finish_time::on_m_pClearTimePBtn_clicked() {
    m_startCalendar->resetToToday();
    m_endCalendar->resetToToday();
    m_ui->startTime_timeEdit->setTime(QTime(6, 0));
    m_ui->endTime_timeEdit->setTime(QTime(18, 0));
    // The labels are cleared last, since setting the clocks above can make the change slots write
    // a date into them. This text, not the calendars, is what collectTimes will read.
    m_ui->starttimeshow_label->setText(tr("无"));
    m_ui->finishtimeshow_label->setText(tr("无"));
}

void Set_task_finish_time::comboboxItemChange(QString text) {
    // The comparison is with the shown text, so the entry filled into the box must keep exactly
    // this wording.
    const bool shown = text != QStringLiteral("不提醒");
    m_ui->label_3->setVisible(shown);
    m_ui->staffrange_comboBox->setVisible(shown);
}

void Set_task_finish_time::on_comboBox_currentTextChanged(QString) {}
void Set_task_finish_time::on_staffrange_comboBox_currentTextChanged(QString) {}

void Set_task_finish_time::on_stft_confirm_btn_clicked() {
    if (!collectFinishTime())
        return;
    // Receivers connected directly run before the dialog closes, and they get a copy of m_result
    // instead of the member itself.
    emit sig_confirmDateTime(TaskFinishTime(m_result));
    close();
}

// Goes around collectFinishTime, so a half-edited or invalid rule on the page cannot block the
// answer "no repeat". Receivers must go by hasCycle.
void Set_task_finish_time::on_pushButton_noCycle_clicked() {
    m_result.hasCycle = false;
    m_result.cycleText.clear();
    m_result.lifeCycle = 0;
    emit sig_confirmDateTime(TaskFinishTime(m_result));
    close();
}

// Only one half of the record is collected, by mode; the reminder is read in both modes, but only
// once that half has been accepted. False means the user has been told why and the dialog stays
// open.
bool Set_task_finish_time::collectFinishTime() {
    if (!(m_repeatMode ? collectCycle() : collectTimes()))
        return false;
    collectNotice();
    return true;
}

bool Set_task_finish_time::collectTimes() {
    // An empty string means accepted; otherwise it is the message to show. The times come from the
    // label texts, so a start still showing "无" is passed on as such even though its clock edit
    // holds 06:00.
    const QString refusal =
        m_result.takeShownTimes(m_ui->starttimeshow_label->text(), m_ui->finishtimeshow_label->text(),
                                m_ui->unsettime_checkBox->isChecked(), TaskClock::now());
    qDebug().noquote() << "stft.endtimeStr=====================" << m_result.endText
                       << (m_result.hasEnd ? "true" : "false");
    if (!refusal.isEmpty()) {
        showError(refusal);
        return false;
    }
    return true;
}

// Reads the controls of one kind into r, without judging them. Pass a fresh rule: the kind flags
// are only ever set and the weekdays are appended, so a reused one would mix two readings. The two
// instants serve to compare the ends and measure the distance between them. Kind 0 and unknown
// kinds give false.
bool Set_task_finish_time::fillRule(int position, CycleRule& r) const {
    const QDate today = TaskClock::today();
    switch (position) {
    case 1:
        if (m_ui->perday_radioButton->isChecked()) {
            r.daily = true;
            r.startClock = m_ui->byDayStart_timeEdit->time();
            r.endClock = m_ui->byDayEnd_timeEdit->time();
        } else {
            r.workday = true;
            r.startClock = m_ui->byWorkDayStart_timeEdit->time();
            r.endClock = m_ui->byWorkDayEnd_timeEdit->time();
        }
        // Both ends lie on the same day, so only the clocks count: 09:00 to 18:00 is nine hours,
        // while 22:00 to 06:00 puts the end before the start and collectCycle refuses it.
        r.startInstant = utc(today, r.startClock);
        r.endInstant = utc(today, r.endClock);
        return true;
    case 2: {
        r.weekly = true;
        const QList<QCheckBox*> boxes{
            m_ui->monday_checkBox, m_ui->tuesday_checkBox,  m_ui->wednesday_checkBox, m_ui->thursday_checkBox,
            m_ui->friday_checkBox, m_ui->saturday_checkBox, m_ui->sunday_checkBox};
        // Index 0 is Monday, stored as 1, the reverse of the d - 1 in initCycleSettings. With no
        // box checked the list stays empty, which collectCycle refuses.
        for (int i = 0; i < boxes.size(); ++i)
            if (boxes[i]->isChecked())
                r.weekDays << i + 1;
        r.startClock = m_ui->byWeekStart_timeEdit->time();
        r.endClock = m_ui->byWeekEnd_timeEdit->time();
        r.startInstant = utc(today, r.startClock);
        r.endInstant = utc(today, r.endClock);
        return true;
    }
    case 3: {
        r.monthly = true;
        r.startDay = m_ui->perMonthDayStart_spinBox->value();
        r.endDay = m_ui->perMonthDayEnd_spinBox->value();
        r.startClock = m_ui->byMonthStart_timeEdit->time();
        r.endClock = m_ui->byMonthEnd_timeEdit->time();
        // This month when it holds both days, else a month of 31 days: the 29th to 31st must
        // still give a rule and a lifecycle.
        QDate start(today.year(), today.month(), r.startDay), end(today.year(), today.month(), r.endDay);
        // Both ends move together, or their distance would span years. In April, days 30 and 31
        // become 30 and 31 January 2001, one day apart plus the difference of the clocks.
        if (!start.isValid() || !end.isValid()) {
            start = QDate(2001, 1, r.startDay);
            end = QDate(2001, 1, r.endDay);
        }
        r.startInstant = utc(start, r.startClock);
        r.endInstant = utc(end, r.endClock);
        return true;
    }
    case 4: {
        r.yearly = true;
        r.startMonth = m_ui->byYear_MonthStart_spinBox->value();
        r.startDay = m_ui->byYear_DayStart_spinBox->value();
        r.startClock = m_ui->byYear_TimeStart_timeEdit->time();
        r.endMonth = m_ui->byYear_MonthEnd_spinBox->value();
        r.endDay = m_ui->byYear_DayEnd_spinBox->value();
        r.endClock = m_ui->byYear_TimeEnd_timeEdit->time();
        // The year the rule is read back in: 2000 for 29 February, else 2001; a day only a leap
        // year has takes 2000 for both ends.
        int year = r.startMonth == 2 && r.startDay == 29 ? 2000 : 2001;
        // For 28 February to 29 February the first guess is 2001, where the end does not exist, so
        // both ends use 2000 and lie one day apart. A date like 30 February exists in neither
        // year; its instant stays invalid and collectCycle refuses it.
        if (!QDate(year, r.endMonth, r.endDay).isValid())
            year = 2000;
        r.startInstant = utc(QDate(year, r.startMonth, r.startDay), r.startClock);
        r.endInstant = utc(QDate(year, r.endMonth, r.endDay), r.endClock);
        return true;
    }
    default:
        return false;
    }
}

namespace {
// Compares what the user can set and leaves out the two instants: for most kinds they are built
// from today's date, so they would differ once midnight passes with the dialog open.
bool sameControls(const CycleRule& a, const CycleRule& b) {
    return a.daily == b.daily && a.workday == b.workday && a.weekly == b.weekly && a.monthly == b.monthly &&
           a.yearly == b.yearly && a.weekDays == b.weekDays && a.startDay == b.startDay &&
           a.startMonth == b.startMonth && a.endDay == b.endDay && a.endMonth == b.endMonth &&
           a.startClock == b.startClock && a.endClock == b.endClock;
}
} // namespace

// True while the controls still show the rule the dialog was given. It compares values and keeps
// no edit flag, so changing a clock from 08:00 to 09:00 and back counts as unchanged.
bool Set_task_finish_time::holdsRestoredRule(int position) const {
    CycleRule now;
    return m_restoredPosition > 0 && position == m_restoredPosition && fillRule(position, now) &&
           sameControls(now, m_restoredControls);
}

// Returns false only after showing an error. No repeat is a valid answer: it returns true with
// hasCycle false.
bool Set_task_finish_time::collectCycle() {
    const int position = m_cycleMethod->currentPosition();
    CycleRule r;
    if (position == 0 || !fillRule(position, r)) {
        m_result.hasCycle = false;
        return true;
    }
    // A stored rule confirmed unchanged goes back as it came: one that crosses midnight, the
    // end of a month or of the year has no form on these pages that the checks below accept.
    if (holdsRestoredRule(position)) {
        m_result.hasCycle = true;
        m_result.lifeCycle = m_restoredLifeCycle;
        m_result.cronExpression = m_restoredCron;
        m_result.cycleText = m_restoredText;
        return true;
    }
    if (r.weekly && r.weekDays.isEmpty()) {
        showError(QStringLiteral("定期模式无效：按周循环设置错误，请重新选择！"));
        return false;
    }
    // Existence is checked before order, because comparing an invalid instant says nothing about
    // which end comes first.
    if (!r.startInstant.isValid() || !r.endInstant.isValid()) {
        showError(QStringLiteral("定期模式无效：所选日期不存在，请重新选择！"));
        return false;
    }
    if (r.endInstant < r.startInstant) {
        showError(QStringLiteral("定期模式无效：循环的开始时间大于结束时间，请重新选择！"));
        return false;
    }
    // Equal ends would give a lifecycle of 0.
    if (r.endInstant == r.startInstant) {
        showError(QStringLiteral("定期模式无效：循环的开始时间等于结束时间，请重新选择！"));
        return false;
    }
    QString expression;
    if (buildCronExpression(r, expression)) {
        m_result.hasCycle = true;
        // The lifecycle is in milliseconds: day 1 at 09:00 to day 3 at 18:00 is 57 hours, or
        // 205200000. It is stored beside the expression because parsing the rule again needs both.
        m_result.lifeCycle = r.startInstant.msecsTo(r.endInstant);
        m_result.cronExpression = expression;
        // The text comes from the label, so it agrees with the rule only because every control of
        // the repeat pages refreshes that label. A new control needs a slot that calls
        // refreshIfKind too.
        m_result.cycleText = m_ui->cycleshow_label->text();
    } else {
        m_result.hasCycle = false;
    }
    return true;
}

void Set_task_finish_time::collectNotice() {
    // An entry without data, or no entry at all, also reads as 0 and so means no reminder. In that
    // case the time and range in m_result are left as they were and isNotice alone counts.
    const int code = m_ui->comboBox->currentData().toInt();
    if (code == 0) {
        m_result.isNotice = false;
        return;
    }
    m_result.isNotice = true;
    m_result.noticeTime = code;
    m_result.noticeRange = m_ui->staffrange_comboBox->currentData().toInt();
}

void Set_task_finish_time::showError(const QString& text) {
    execCloseBox(this, QStringLiteral("错误提示"), text, 1);
}

void Set_task_finish_time::slotCycleKindSelected(int index) {
    m_ui->stft_cycle_tabWidget->setCurrentIndex(index);
    updateCycleSummary(index);
}

void Set_task_finish_time::updateCycleSummary(int index) {
    // An untouched stored rule keeps the text made from the rule itself, the same one collectCycle
    // returns for it.
    if (holdsRestoredRule(index)) {
        m_ui->cycleshow_label->setText(m_restoredText);
        return;
    }
    const auto span = [](QTimeEdit* a, QTimeEdit* b) {
        return TaskFinishTime::clockText(a->time()) + QLatin1Char('-') + TaskFinishTime::clockText(b->time());
    };
    QString text;
    switch (index) {
    case 0:
        text = QStringLiteral("无");
        break;
    case 1:
        text = m_ui->perworkday_radioButton->isChecked()
                   ? QStringLiteral("每个工作日的") +
                         span(m_ui->byWorkDayStart_timeEdit, m_ui->byWorkDayEnd_timeEdit)
                   : QStringLiteral("每天的") + span(m_ui->byDayStart_timeEdit, m_ui->byDayEnd_timeEdit);
        break;
    case 2: {
        text = QStringLiteral("每周");
        const QList<QCheckBox*> boxes{
            m_ui->monday_checkBox, m_ui->tuesday_checkBox,  m_ui->wednesday_checkBox, m_ui->thursday_checkBox,
            m_ui->friday_checkBox, m_ui->saturday_checkBox, m_ui->sunday_checkBox};
        // The characters follow the order of the boxes, Monday first, so Monday and Friday give
        // "每周一五" before the clocks.
        static const QString names = QStringLiteral("一二三四五六日");
        for (int i = 0; i < boxes.size(); ++i)
            if (boxes[i]->isChecked())
                text += names.at(i);
        text += span(m_ui->byWeekStart_timeEdit, m_ui->byWeekEnd_timeEdit);
        break;
    }
    case 3: {
        const int from = m_ui->perMonthDayStart_spinBox->value(), to = m_ui->perMonthDayEnd_spinBox->value();
        text = QStringLiteral("每个月的第%1天").arg(from) +
               TaskFinishTime::clockText(m_ui->byMonthStart_timeEdit->time()) + QLatin1Char('-');
        // The end day is named only when it differs: 5 to 5 gives "第5天" once, 5 to 7 adds "第7天"
        // before the end clock.
        if (from != to)
            text += QStringLiteral("第%1天").arg(to);
        text += TaskFinishTime::clockText(m_ui->byMonthEnd_timeEdit->time());
        break;
    }
    case 4: {
        const int m1 = m_ui->byYear_MonthStart_spinBox->value(), d1 = m_ui->byYear_DayStart_spinBox->value();
        const int m2 = m_ui->byYear_MonthEnd_spinBox->value(), d2 = m_ui->byYear_DayEnd_spinBox->value();
        text = QStringLiteral("每年的%1月%2日").arg(m1).arg(d1) +
               TaskFinishTime::clockText(m_ui->byYear_TimeStart_timeEdit->time()) + QLatin1Char('-');
        // Either part can differ alone: 1 March to 1 April has equal days but still needs the
        // second date.
        if (m1 != m2 || d1 != d2)
            text += QStringLiteral("%1月%2日").arg(m2).arg(d2);
        text += TaskFinishTime::clockText(m_ui->byYear_TimeEnd_timeEdit->time());
        break;
    }
    default:
        // An unknown kind leaves the label as it is, unlike kind 0, which writes "无".
        return;
    }
    m_ui->cycleshow_label->setText(text);
}

// Controls of pages not in use change as well, for instance when the yearly page is given today's
// date; without the kind test they would overwrite the summary of the chosen kind. The null test
// is there because the slots are connected before the constructor creates m_cycleMethod.
void Set_task_finish_time::refreshIfKind(int index) {
    if (m_cycleMethod && m_cycleMethod->currentPosition() == index)
        updateCycleSummary(index);
}

void Set_task_finish_time::on_perworkday_radioButton_clicked(bool checked) {
    if (checked)
        refreshIfKind(1);
}
void Set_task_finish_time::on_perday_radioButton_clicked(bool checked) {
    if (checked)
        refreshIfKind(1);
}
// Both pairs of clocks belong to kind 1. A change in the pair not in use does no harm, since the
// summary looks at the radio button to choose the pair.
void Set_task_finish_time::on_byWorkDayStart_timeEdit_timeChanged(QTime) { refreshIfKind(1); }
void Set_task_finish_time::on_byWorkDayEnd_timeEdit_timeChanged(QTime) { refreshIfKind(1); }
void Set_task_finish_time::on_byDayStart_timeEdit_timeChanged(QTime) { refreshIfKind(1); }
void Set_task_finish_time::on_byDayEnd_timeEdit_timeChanged(QTime) { refreshIfKind(1); }
void Set_task_finish_time::on_byWeekStart_timeEdit_timeChanged(QTime) { refreshIfKind(2); }
void Set_task_finish_time::on_byWeekEnd_timeEdit_timeChanged(QTime) { refreshIfKind(2); }
// The day boxes use clicked, so checking them from code, as initCycleSettings does, refreshes
// nothing; the clock and number slots also answer to changes made by code.
void Set_task_finish_time::on_monday_checkBox_clicked(bool) { refreshIfKind(2); }
void Set_task_finish_time::on_tuesday_checkBox_clicked(bool) { refreshIfKind(2); }
void Set_task_finish_time::on_wednesday_checkBox_clicked(bool) { refreshIfKind(2); }
void Set_task_finish_time::on_thursday_checkBox_clicked(bool) { refreshIfKind(2); }
void Set_task_finish_time::on_friday_checkBox_clicked(bool) { refreshIfKind(2); }
void Set_task_finish_time::on_saturday_checkBox_clicked(bool) { refreshIfKind(2); }
void Set_task_finish_time::on_sunday_checkBox_clicked(bool) { refreshIfKind(2); }
void Set_task_finish_time::on_perMonthDayStart_spinBox_valueChanged(int) { refreshIfKind(3); }
void Set_task_finish_time::on_perMonthDayEnd_spinBox_valueChanged(int) { refreshIfKind(3); }
void Set_task_finish_time::on_byMonthStart_timeEdit_timeChanged(QTime) { refreshIfKind(3); }
void Set_task_finish_time::on_byMonthEnd_timeEdit_timeChanged(QTime) { refreshIfKind(3); }
// A date that does not exist, such as 30 February, is summarised as entered while the user is
// still changing month and day; it is refused only on confirming.
void Set_task_finish_time::on_byYear_MonthStart_spinBox_valueChanged(int) { refreshIfKind(4); }
void Set_task_finish_time::on_byYear_MonthEnd_spinBox_valueChanged(int) { refreshIfKind(4); }
void Set_task_finish_time::on_byYear_DayStart_spinBox_valueChanged(int) { refreshIfKind(4); }
void Set_task_finish_time::on_byYear_DayEnd_spinBox_valueChanged(int) { refreshIfKind(4); }
void Set_task_finish_time::on_byYear_TimeStart_timeEdit_timeChanged(QTime) { refreshIfKind(4); }
void Set_task_finish_time::on_byYear_TimeEnd_timeEdit_timeChanged(QTime) { refreshIfKind(4); }
