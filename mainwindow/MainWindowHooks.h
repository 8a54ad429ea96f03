#pragma once
// Services of neighbouring subsystems that the main window and its panels call but do not own.
// Each subsystem installs its functions before the main window is built; while a hook is empty
// the step is skipped, as it would be with a manager that has not been made yet: an empty page
// factory leaves its page empty, an empty request hook never answers.

#include "app/SessionValues.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

struct HopeWord {
    QString uuid;
    QString content;
    QString speakerName;
    QString jobName;
};

struct MainWindowHooks {

    // Server requests; each answers once through its callback (never when the hook is empty).
    std::function<void(QObject* context, std::function<void(int result, const QList<HopeWord>&)>)>
        requestHopeWords;
    std::function<void(QObject* context, std::function<void(bool ok, const QList<SettingContactInfo>&)>)>
        requestSessionSettings;
    std::function<void(int appType, QObject* context,
                       std::function<void(bool ok, int asked, const QHash<int, bool>&)>)>
        requestNotice;
    std::function<void(QObject* context, std::function<void(int result, bool newer)>)> requestAppUpdate;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static MainWindowHooks& instance();
};
