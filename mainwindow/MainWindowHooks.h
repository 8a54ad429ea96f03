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
class ZulMsgManager;

struct HopeWord {
    QString uuid;
    QString content;
    QString speakerName;
    QString jobName;
};

struct MainWindowHooks {
    // Contacts hub.
    std::function<void()> createListViews;
    std::function<void()> loadInitialData;
    std::function<QHash<QString, bool>()> deptOpenStates;
    std::function<bool(const QString& id, QString* name, QString* headImage)> findUser;
    std::function<void(const QString& uid, int status, int device, bool notice)> changeUserOnline;
    std::function<void()> reloadOrganisation;
    std::function<QWidget*()> latelyListView;
    std::function<bool()> isDataLoaded;
    // Calls `fn` (in `context`'s thread) each time the hub finished its first load.
    std::function<void(QObject* context, std::function<void()> fn)> onInitFinish;

    // Operate panel: the content of the full and the collapsed panel after login, reminder flags.
    std::function<void()> startPanels;
    std::function<void(int checkType, bool visible)> setUnreadFlagVisible;

    // Work area pages. Kinds of the web-application pages are the server's page kinds.
    std::function<QWidget*(QWidget* parent)> makeTaskPage;
    std::function<QWidget*(QWidget* parent)> makeMailPage;
    std::function<QWidget*(int kind, QWidget* parent)> makeAppPage;
    std::function<void(QWidget* appPage)> loadAppPage;
    // Task page: 0 new task, 1 sort (arg), 2 read all, 3 view another's tasks (arg), 4 reload,
    // 5 first load, 6 focus a previewed task in the list (arg); mail page first load and
    // synchronisation.
    std::function<void(QWidget* taskPage, int command, const QString& arg)> taskCommand;
    std::function<bool(QWidget* taskPage, const QString& id)> previewTask;
    std::function<void(QWidget* mailPage)> initMailPage;
    std::function<void()> syncInBox;
    // The task-detail window: opens or selects a task's tab; closes the window.
    std::function<void(const QString& id, const QString& title)> openTaskDetail;
    std::function<void()> closeTaskDetail;
    std::function<void(int kind, const QString& title, const QString& id)> openAppDetail;
    std::function<void(int kind, const QString& url, const QString& title)> openAppWindow;

    // Standalone windows and authorities.
    std::function<void()> showProinfoPage;
    std::function<void(int page)> showProinfoPageSetOption;
    std::function<void()> showSetHeadImgWidget;
    std::function<void()> startAuthorityLoad;
    std::function<bool(int authorityType)> hasAuthorityType;
    // Main-menu entries carried out by the standalone windows' manager, by entry code.
    std::function<void(int code)> mainMenuEntry;
    // Installed by the main window: starts the updater with the scheme argument.
    std::function<bool()> startUpdater;

    // Per-login services: log-in listener of the mail manager, file transfer, first
    // synchronisation of contacts.
    std::function<void(ZulMsgManager* engine)> startMailLogin;
    std::function<void()> startContactSync;
    std::function<void(const QString& userId)> startFileTransfer;
    std::function<void()> stopFileTransfer;
    std::function<void()> releaseImSync;
    // Department open states into the organisation store. Empty: the signed-in user's store.
    std::function<bool(const QHash<QString, bool>& states)> saveDeptOpenStates;
    // Per-conversation no-disturb records of the setting store. Empty: the signed-in user's store.
    std::function<QList<SettingContactInfo>()> storedSessionSettings;

    // Server requests; each answers once through its callback (never when the hook is empty).
    std::function<void(QObject* context, std::function<void(int result, const QList<HopeWord>&)>)>
        requestHopeWords;
    std::function<void(QObject* context, std::function<void(bool ok, const QList<SettingContactInfo>&)>)>
        requestSessionSettings;
    std::function<void(int appType, QObject* context,
                       std::function<void(bool ok, int asked, const QHash<int, bool>&)>)>
        requestNotice;
    std::function<void(QObject* context, std::function<void(int result, bool newer)>)> requestAppUpdate;

    // The screenshot tool: starts a capture and calls `done(ok)` when it ends; answers false when
    // a capture is already under way or there is no tool.
    std::function<bool(std::function<void(bool ok)> done)> startScreenshot;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static MainWindowHooks& instance();
};
