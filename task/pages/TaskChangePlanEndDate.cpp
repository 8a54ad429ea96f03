#include "task/pages/TaskChangePlanEndDate.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

#include <cmath>

#include "app/CommonUtils.h"
#include "task/dialogs/Calendar.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui/frame/MessageBoxes.h"

void afterTaskChange(const SessionSyncs* syncs, bool withComments);

TaskChangePlanEndDate::TaskChangePlanEndDate(const QString& taskId, double planEndDate,
                                             const SessionSyncs* syncs, QWidget* parent)
    : ComWidget(parent), m_taskId(taskId), m_syncs(syncs) {
    connect(this, &TaskChangePlanEndDate::closeChangePlanEndDateWin, windowNotifier(),
            &StandaloneWindowNotifier::closed);
    QWidget* form = centralWidget();
    auto* v = new QVBoxLayout(form);
    v->setObjectName(QStringLiteral("verticalLayout"));
    v->setSpacing(0);
    v->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(form);
    frame->setObjectName(QStringLiteral("tcped_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    v->addWidget(frame);
    auto* v2 = new QVBoxLayout(frame);
    v2->setObjectName(QStringLiteral("verticalLayout_2"));
    v2->setSpacing(18);
    v2->setContentsMargins(0, 0, 0, 0);
    auto* calendarLayout = new QVBoxLayout;
    calendarLayout->setObjectName(QStringLiteral("calendarLayout"));
    v2->addLayout(calendarLayout);
    const QFont yahei(QStringLiteral("Microsoft YaHei"));
    auto* timeRow = new QHBoxLayout;
    timeRow->setObjectName(QStringLiteral("horizontalLayout"));
    timeRow->setSpacing(3);
    timeRow->setContentsMargins(9, 0, 9, 0);
    timeRow->addStretch();
    auto* label = new QLabel(QStringLiteral("时间："), frame);
    label->setObjectName(QStringLiteral("label_2"));
    label->setFont(yahei);
    timeRow->addWidget(label);
    m_hour = new QLineEdit(QStringLiteral("18"), frame);
    m_hour->setObjectName(QStringLiteral("hourlineEdit"));
    m_hour->setFixedSize(23, 23);
    m_hour->setFont(yahei);
    timeRow->addWidget(m_hour);
    auto* colon = new QLabel(QStringLiteral("："), frame);
    colon->setObjectName(QStringLiteral("label"));
    colon->setFixedWidth(11);
    timeRow->addWidget(colon);
    m_minute = new QLineEdit(QStringLiteral("00"), frame);
    m_minute->setObjectName(QStringLiteral("minlineEdit"));
    m_minute->setFixedSize(23, 23);
    m_minute->setFont(yahei);
    timeRow->addWidget(m_minute);
    timeRow->addStretch();
    v2->addLayout(timeRow);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setSpacing(36);
    buttons->setContentsMargins(0, 0, 0, 9);
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("确定"), frame);
    m_ok->setObjectName(QStringLiteral("okBtn"));
    m_cancel = new QPushButton(QStringLiteral("取消"), frame);
    m_cancel->setObjectName(QStringLiteral("cancelBtn"));
    for (QPushButton* b : {m_ok, m_cancel}) {
        b->setFixedSize(70, 24);
        b->setFont(yahei);
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    v2->addLayout(buttons);

    setWinTitle(QStringLiteral("修改任务计划完成时间"));
    setMaxButtonVisible(false);
    setResizeLocked(1);
    const QString style = readTextFile(QStringLiteral(":/qss/qss/taskwork.qss"));
    setFixedSize(clampToScreen(292, 310));
    setStyleSheet(style);
    m_current = currentPlanEnd(planEndDate, QDateTime::currentDateTime());
    m_proposed = proposedEnd(m_current, QDate::currentDate());
    m_calendar = new Calendar(m_proposed.date(), 0, false, nullptr);
    calendarLayout->addWidget(m_calendar);
    connect(m_ok, &QPushButton::clicked, this, &TaskChangePlanEndDate::okBtnClicked);
    connect(m_cancel, &QPushButton::clicked, this, &TaskChangePlanEndDate::cancelBtnClicked);
    for (QLineEdit* e : {m_hour, m_minute}) {
        e->setMaxLength(2);
        e->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{1,2}")), e));
    }
    m_hour->setText(m_proposed.toString(QStringLiteral("h")));
    m_minute->setText(m_proposed.toString(QStringLiteral("mm")));
    m_style = new ResultPbStyle(QList<QPushButton*>{m_ok, m_cancel});
}

TaskChangePlanEndDate::~TaskChangePlanEndDate() {
    delete m_action;
    if (m_style)
        m_style->deleteLater();
}

QDateTime TaskChangePlanEndDate::currentPlanEnd(double ms, const QDateTime& now) {
    // The page's number: only a finite one below the end of the year 9999 is a date (a cast of
    // anything larger to 64 bits is undefined); everything else counts as no planned end.
    static const double kLast =
        double(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch());
    QDateTime t = now;
    if (std::isfinite(ms) && ms > 0 && ms <= kLast)
        t = QDateTime::fromMSecsSinceEpoch(qint64(ms));
    if (t.date().year() > 2090)
        t = now;
    return t;
}

QDateTime TaskChangePlanEndDate::proposedEnd(const QDateTime& planEnd, const QDate& today) {
    // The first Friday on or after a day, counted, not walked: a planned end far in the past is
    // millions of days away.
    const auto fridayFrom = [](const QDate& day) {
        return day.addDays((Qt::Friday - day.dayOfWeek() + 7) % 7);
    };
    QDate d = planEnd.date();
    if (d >= today) {
        if (d.dayOfWeek() == Qt::Friday) {
            if (planEnd.time() >= QTime(18, 0))
                d = d.addDays(7);
        } else {
            d = fridayFrom(d);
        }
    } else {
        d = fridayFrom(today);
    }
    return QDateTime(d, QTime(18, 0));
}

void TaskChangePlanEndDate::resetEntry() {
    m_calendar->gotoDate(m_proposed.date());
    m_hour->setText(m_proposed.toString(QStringLiteral("h")));
    m_minute->setText(m_proposed.toString(QStringLiteral("mm")));
}

void TaskChangePlanEndDate::okBtnClicked() {
    QDateTime end = QDateTime::fromString(m_calendar->selectedDateText(), QStringLiteral("yyyy-MM-dd"));
    const int hour = m_hour->text().toInt();
    if (hour < 0 || hour > 23) {
        execOkBoxForObject(this, QStringLiteral("提示："), QStringLiteral("请输入正确时间：小时(0~23)"), 1);
        return;
    }
    const int minute = m_minute->text().toInt();
    if (minute < 0 || minute > 59) {
        execOkBoxForObject(this, QStringLiteral("提示："), QStringLiteral("请输入正确时间：分钟(0~59)"), 1);
        return;
    }
    end.setTime(QTime(hour, minute));
    if (!end.isValid() || end <= m_current) {
        execOkBoxForObject(this, QStringLiteral("延期后的日期有误"),
                           QStringLiteral("新任务完成时间必须晚于原计划完成时间，请重新选择。"), 1);
        resetEntry();
        return;
    }
    if (end <= QDateTime::currentDateTime()) {
        execOkBoxForObject(this, QStringLiteral("延期后的日期有误"),
                           QStringLiteral("新任务完成时间必须晚于当前时间，请重新选择。"), 1);
        resetEntry();
        return;
    }
    m_ok->setEnabled(false);
    delete m_action;
    m_action = new ActTaskUpdateEndtime();
    connect(m_action, &ActTaskUpdateEndtime::sigGetHttpResult, this,
            &TaskChangePlanEndDate::slotActTaskUpdateEndtimeFinished);
    m_action->startRequest(m_taskId, end);
}

void TaskChangePlanEndDate::slotActTaskUpdateEndtimeFinished(ActTaskUpdateEndtimeRsp rsp) {
    m_ok->setEnabled(true);
    if (rsp.isSucced) {
        afterTaskChange(m_syncs, true);
        close();
        return;
    }
    execOkBoxForObject(this, QStringLiteral("提示："), QStringLiteral("修改计划完成时间失败，请重试！"), 1);
}

void TaskChangePlanEndDate::cancelBtnClicked() { close(); }

void TaskChangePlanEndDate::closeEvent(QCloseEvent* event) {
    emit closeChangePlanEndDateWin();
    QWidget::closeEvent(event);
}
