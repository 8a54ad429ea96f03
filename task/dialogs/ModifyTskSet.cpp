/*
 * Lets the user change a task's start and end, with the two time labels as the working state.
 * Calendar picks and time edits write text into these labels, and the confirm slot has m_result
 * parse that text, so whatever writes a label changes the result. The reminder travels through the
 * two combo boxes instead. Only an accepted input emits the record and closes the dialog.
 */
#include "task/dialogs/ModifyTskSet.h"

#include "app/CommonUtils.h"
#include "task/dialogs/Calendar.h"
#include "task/dialogs/TaskClock.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui/frame/MessageBoxes.h"
#include "ui_ModifyTaskSet.h"

namespace {
QString shown(const QDateTime& t) { return TaskFinishTime::shownText(t.date(), t.time()); }
} // namespace

ModifyTskSet::ModifyTskSet(const TaskFinishTime& timing, QWidget* parent)
    : ComDialog(parent), m_ui(new Ui::ModifyTaskSet) {
    m_ui->setupUi(centralWidget());
    // setupUi connects by name only for the widget it is given, the central widget; the on_ slots
    // belong to the dialog and need this call. It has to follow setupUi, which creates the named
    // senders. From here on, setting values in the constructor can already run those slots.
    QMetaObject::connectSlotsByName(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    setFixedSize(horizontalFrameExtent() + 288, verticalFrameExtent() + 425);
    setWinTitle(QStringLiteral("任务时间、提醒"));
    m_ui->starttime_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ui->finishtime_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ui->warn_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A missing start only primes the controls with today and 06:00 while the label says "无". A
    // date picked later then combines with 06:00.
    QDateTime start = timing.startTime;
    if (!timing.hasStart)
        start = QDateTime(TaskClock::today(), QTime(6, 0));
    m_startCalendar = new Calendar(start.date(), 0, false);
    m_ui->startCalendar_layout->addWidget(m_startCalendar);
    connect(m_startCalendar, &Calendar::calendarSendDate, this, &ModifyTskSet::slotStartDateChosen);
    m_ui->startTime_timeEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    m_ui->endTime_timeEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    m_ui->startTime_timeEdit->setTime(start.time());
    // Must come after setTime, whose change signal can write a date and time into this label even
    // when the task has no start.
    m_ui->starttimeshow_label->setText(timing.hasStart ? shown(start) : QStringLiteral("无"));

    QDateTime end = timing.endTime;
    if (!timing.hasEnd)
        end = QDateTime(TaskClock::today(), QTime(18, 0));
    m_endCalendar = new Calendar(end.date(), 0, false);
    connect(m_endCalendar, &Calendar::calendarSendDate, this, &ModifyTskSet::slotEndDateChosen);
    connect(m_endCalendar, &Calendar::calenderUseable, this, &ModifyTskSet::slotEndCalendarWoken);
    m_ui->calendar_verticalLayout->addWidget(m_endCalendar);
    m_ui->endTime_timeEdit->setTime(end.time());
    if (timing.hasEnd && TaskFinishTime::isNeverEnding(end)) {
        // setChecked does not emit clicked, so on_unsettime_checkBox_clicked does not run, and the
        // calendar and label are set here by hand.
        m_ui->unsettime_checkBox->setChecked(true);
        m_endCalendar->disableCalendar();
        m_ui->finishtimeshow_label->setText(QStringLiteral("永久有效，不设定完成时间"));
    } else {
        m_ui->finishtimeshow_label->setText(timing.hasEnd ? shown(end) : QStringLiteral("无"));
    }

    if (TaskFinishTime::fillNoticeBoxes(m_ui->comboBox, m_ui->staffrange_comboBox, timing)) {
        m_ui->warnshow_label->setText(reminderSummary());
    } else {
        m_ui->label_3->hide();
        m_ui->staffrange_comboBox->hide();
        m_ui->warnshow_label->setText(QStringLiteral("不提醒"));
    }
    // Connected after the boxes are filled, so filling them does not toggle the audience row; the
    // branches above have already set it.
    connect(m_ui->comboBox, &QComboBox::currentTextChanged, this, &ModifyTskSet::comboboxItemChange);

    m_ui->stft_woct_tabWidget->setCurrentIndex(1);
    m_buttonStyle = new ResultPbStyle(m_ui->stft_woct_confirm_btn, nullptr);
    // removeTab takes the page out without deleting it, so the pointers in m_ui stay valid. The
    // warnshow_label hidden below still supplies extraText on confirm.
    m_ui->stft_woct_tabWidget->removeTab(2);
    m_ui->warn_label->hide();
    m_ui->warnshow_label->hide();
}

ModifyTskSet::~ModifyTskSet() {
    delete m_buttonStyle;
    delete m_ui;
}

void ModifyTskSet::setCurrentTab(int index) { m_ui->stft_woct_tabWidget->setCurrentIndex(index); }
void ModifyTskSet::setStartText(const QString& text) { m_ui->starttimeshow_label->setText(text); }
void ModifyTskSet::setEndText(const QString& text) { m_ui->finishtimeshow_label->setText(text); }
void ModifyTskSet::setReminderText(const QString& text) { m_ui->warnshow_label->setText(text); }

// Only the time part follows the user; the date part is the editor's own and not the calendar's
// choice.
QDateTime ModifyTskSet::startEditorDateTime() const { return m_ui->startTime_timeEdit->dateTime(); }
QDateTime ModifyTskSet::endEditorDateTime() const { return m_ui->endTime_timeEdit->dateTime(); }

// Drops the leading "仅" of the two exclusive audiences, so "仅提醒负责人" is appended to the chosen
// reminder as "提醒负责人"; other audiences are appended unchanged.
QString ModifyTskSet::reminderSummary() const {
    const QString audience = m_ui->staffrange_comboBox->currentText();
    QString tail = audience;
    if (audience == QStringLiteral("仅提醒负责人"))
        tail = QStringLiteral("提醒负责人");
    else if (audience == QStringLiteral("仅提醒提交人"))
        tail = QStringLiteral("提醒提交人");
    return m_ui->comboBox->currentText() + tail;
}

// An empty refusal means the times were accepted. Otherwise the dialog stays open after the
// message, and a new press parses the labels again.
void ModifyTskSet::on_stft_woct_confirm_btn_clicked() {
    const QString refusal =
        m_result.takeShownTimes(m_ui->starttimeshow_label->text(), m_ui->finishtimeshow_label->text(),
                                m_ui->unsettime_checkBox->isChecked(), TaskClock::now());
    if (!refusal.isEmpty()) {
        execCloseBox(this, QStringLiteral("错误提示"), refusal, 1);
        return;
    }
    // The item's data, not its text, decides here: 0 means no reminder, and another value is
    // stored as noticeTime.
    const int code = m_ui->comboBox->currentData().toInt();
    if (code == 0) {
        m_result.isNotice = false;
    } else {
        m_result.isNotice = true;
        m_result.noticeTime = code;
        m_result.noticeRange = m_ui->staffrange_comboBox->currentData().toInt();
        m_result.extraText = m_ui->warnshow_label->text();
    }
    emit sig_confirmDateTime(TaskFinishTime(m_result));
    close();
}

void ModifyTskSet::slotCancel() { close(); }

void ModifyTskSet::comboboxItemChange(QString text) {
    const bool shownRow = text != QStringLiteral("不提醒");
    m_ui->label_3->setVisible(shownRow);
    m_ui->staffrange_comboBox->setVisible(shownRow);
}

// A calendar pick brings only the date, so the time comes from the editor;
// on_startTime_timeEdit_timeChanged does the reverse and takes the date from the calendar.
void ModifyTskSet::slotStartDateChosen(QString date) {
    m_ui->starttimeshow_label->setText(date + QStringLiteral("  ") +
                                       TaskFinishTime::clockText(m_ui->startTime_timeEdit->time()));
}

void ModifyTskSet::slotEndDateChosen(QString date) {
    m_ui->finishtimeshow_label->setText(date + QStringLiteral("  ") +
                                        TaskFinishTime::clockText(m_ui->endTime_timeEdit->time()));
}

void ModifyTskSet::on_unsettime_checkBox_clicked(bool checked) {
    if (checked) {
        m_endCalendar->disableCalendar();
        m_ui->finishtimeshow_label->setText(QStringLiteral("永久有效，不设定完成时间"));
    } else {
        m_endCalendar->enableCalendar();
    }
}

// With no end chosen, the permanent text must stay, so time changes are ignored. The pointer check
// covers changes raised before the constructor has created the calendar.
void ModifyTskSet::on_endTime_timeEdit_timeChanged(QTime time) {
    if (m_ui->unsettime_checkBox->isChecked() || !m_endCalendar)
        return;
    m_ui->finishtimeshow_label->setText(m_endCalendar->selectedDateText() + QStringLiteral("  ") +
                                        TaskFinishTime::clockText(time));
}

// Unticks the box when the end calendar reports it is usable again; setChecked emits no clicked,
// so enableCalendar is not called from here.
void ModifyTskSet::slotEndCalendarWoken() { m_ui->unsettime_checkBox->setChecked(false); }

void ModifyTskSet::on_staffrange_comboBox_currentTextChanged(QString) {
    m_ui->warnshow_label->setText(reminderSummary());
}

void ModifyTskSet::on_comboBox_currentTextChanged(QString text) {
    if (text == QStringLiteral("不提醒"))
        m_ui->warnshow_label->setText(QStringLiteral("不提醒"));
    else
        m_ui->warnshow_label->setText(reminderSummary());
}

void ModifyTskSet::on_startTime_timeEdit_timeChanged(QTime time) {
    if (!m_startCalendar)
        return;
    m_ui->starttimeshow_label->setText(m_startCalendar->selectedDateText() + QStringLiteral("  ") +
                                       TaskFinishTime::clockText(time));
}
