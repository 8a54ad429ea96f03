#pragma once
// The program's way to its module (quorvane-workplace.so beside the program): everything after
// the sign-in and every web view live there, so the login window maps no web engine. The module
// is loaded when the login window signs in, asks to quit, or opens one of its web pages; the
// first two make the workplace over the program's sign-in. A module that is missing or does not
// load is said in a message box and on the standard error, and the program ends with 1.

#include "login/LoginWebWindows.h"

#include <QLibrary>
#include <QMetaObject>
#include <QString>

class WorkplaceModule;
class WorkplaceSignIn;

class WorkplaceLoader : public LoginWebWindows {
public:
    WorkplaceLoader();
    ~WorkplaceLoader() override;
    WorkplaceLoader(const WorkplaceLoader&) = delete;
    WorkplaceLoader& operator=(const WorkplaceLoader&) = delete;

    static QString defaultModulePath();
    QString modulePath() const { return m_library.fileName(); }
    // False, the error said, when there is no module file.
    bool checkModuleFile();

    // Makes the workplace when the sign-in's login window signs in or asks to quit.
    void follow(WorkplaceSignIn& signIn);
    // Before the sign-in goes: the workplace first.
    void destroyWorkplace();

    QWidget* makeRegistrationWindow(std::function<void(const QString& accountId)> closed) override;
    QWidget* makePasswordWindow(const QString& url,
                                std::function<void(const QString& accountId)> signIn) override;

private:
    // The loaded module; null, the error said and the program ending, when it does not load.
    WorkplaceModule* module();
    bool makeWorkplace(WorkplaceSignIn& signIn);
    void fail(const QString& detail);

    QLibrary m_library;
    WorkplaceModule* m_module = nullptr;
    bool m_failed = false;
    bool m_workplaceMade = false;
    QMetaObject::Connection m_signedIn;
    QMetaObject::Connection m_quit;
};
