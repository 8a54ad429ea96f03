/*
 * Turns what the start after login receives (a screen width, a reply, type numbers, raw text) into
 * what the window shows or signals. The functions share no state, and input they cannot use ends
 * in a fallback: the stock words, CheckNone, "0" or no signal at all.
 */
#include "mainwindow/StartRules.h"

#include "app/CommonTypes.h"
#include "app/Qv_PublicSignal.h"

namespace StartRules {

QList<int> defaultSplitterSizes(int screenWidth) {
    // 53 is the least panel width. At 1920 the panel gets int(287.04) = 287 and the work area the
    // other 1633.
    const int panel = qMax(53, int(screenWidth * 0.1495));
    return {panel, screenWidth - panel};
}

QString fallbackHopeWords() { return QStringLiteral("让工作快起来！（设置里可改）"); }

QString hopeWordText(int result, const QList<HopeWord>& words) {
    if (result != 0 || words.isEmpty())
        return fallbackHopeWords();
    const HopeWord& w = words.first();
    const bool speaker = !w.speakerName.trimmed().isEmpty();
    const bool job = !w.jobName.trimmed().isEmpty();
    QString text = w.content;
    if (speaker && job)
        text += QStringLiteral("——") + w.speakerName + QStringLiteral("，") + w.jobName;
    else if (speaker)
        text += QStringLiteral("——") + w.speakerName;
    else if (job)
        text += QStringLiteral("——") + w.jobName;
    return text;
}

int checkTypeForAppType(int appType) {
    switch (appType) {
    case APP_TYPE_HR:
        return CheckWorkAttendance;
    case APP_TYPE_FINANCE:
        return CheckReimburse;
    case APP_TYPE_PROJECT:
        return CheckProject;
    case APP_TYPE_KPI:
        return CheckExaminationManage;
    case APP_TYPE_CUSTOMER:
        return CheckCRM;
    case APP_TYPE_BULLETIN:
        return CheckPostBar;
    default:
        return CheckNone;
    }
}

void emitTaskChange(Qv_PublicSignal* hub, int kind, const QStringList& ids) {
    // Kinds 0 and 1 refresh the named tasks, 2 closes them, and 3 gives only the list signal,
    // which follows the other kinds as well.
    if (!hub || ids.isEmpty() || kind < 0 || kind > 3)
        return;
    if (kind == 0 || kind == 1)
        emit hub->sigRefreshTask(TaskUpdateType(kind), ids);
    else if (kind == 2)
        emit hub->sigCloseTask(ids);
    emit hub->sigRefreshTaskListForSync();
}

QString buildNumberText(const QString& raw) {
    bool ok = false;
    // Text such as 12a or a number beyond 64 bits gives 0; 007 gives 7.
    const qlonglong n = raw.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("0");
}

} // namespace StartRules
