#include "task/dialogs/TaskFinishTime.h"

#include <QComboBox>

QDateTime TaskFinishTime::neverEnding() {
    return QDateTime::fromString(QStringLiteral("2100-01-01 0:00"), QStringLiteral("yyyy-MM-dd h:mm"));
}

QString TaskFinishTime::shownText(const QDate& date, const QTime& time) {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  ") +
           time.toString(QStringLiteral("h:mm"));
}

QDateTime TaskFinishTime::fromShownText(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd  h:mm"));
}

QString TaskFinishTime::takeShownTimes(const QString& shownStart, const QString& shownEnd, bool neverEnding,
                                       const QDateTime& now) {
    startText = shownStart;
    startTime = fromShownText(shownStart);
    hasStart = startTime.isValid();
    endText = shownEnd;
    endTime = neverEnding ? TaskFinishTime::neverEnding() : fromShownText(shownEnd);
    hasEnd = endTime.isValid();
    if (!hasEnd)
        return QString();
    if (endTime < now)
        return QStringLiteral("定期模式无效：截止时间早于当前时间，请重新选择！");
    if (hasStart && endTime < startTime)
        return QStringLiteral("定期模式无效：截止时间早于开始时间，请重新选择！");
    return QString();
}

const QList<QPair<int, QString>>& TaskFinishTime::noticeTimes() {
    static const QList<QPair<int, QString>> list{
        {0, QStringLiteral("不提醒")},          {1, QStringLiteral("任务到期时")},
        {2, QStringLiteral("任务到期前5分钟")}, {3, QStringLiteral("任务到期前30分钟")},
        {4, QStringLiteral("任务到期前1小时")}, {5, QStringLiteral("任务到期前2小时")},
        {6, QStringLiteral("任务到期前1天")},   {7, QStringLiteral("任务到期前2天")},
        {8, QStringLiteral("任务到期前1周")},
    };
    return list;
}

const QList<QPair<int, QString>>& TaskFinishTime::noticeRanges() {
    static const QList<QPair<int, QString>> list{{0, QStringLiteral("仅提醒负责人")},
                                                 {1, QStringLiteral("仅提醒提交人")},
                                                 {2, QStringLiteral("提醒相关人员")}};
    return list;
}

bool TaskFinishTime::fillNoticeBoxes(QComboBox* times, QComboBox* ranges, const TaskFinishTime& timing) {
    for (const auto& item : noticeTimes())
        times->addItem(item.second, item.first);
    for (const auto& item : noticeRanges())
        ranges->addItem(item.second, item.first);
    if (!timing.isNotice) {
        times->setCurrentIndex(0);
        return false;
    }
    times->setCurrentIndex(qMax(0, times->findData(timing.noticeTime)));
    ranges->setCurrentIndex(qMax(0, ranges->findData(timing.noticeRange)));
    return true;
}
