#pragma once
// The login window's prompts for tests, installed as the current ones for the life of the object
// (the previous ones come back afterwards). Notices are noted by their text, with whether their
// parent was a shown window, and started programs as "program arguments..."; by default the
// update is declined, the deletion of an account confirmed and every start succeeds.

#include "login/LoginPrompts.h"
#include "platform/ScopedInstall.h"

#include <QList>
#include <QWidget>

class FakeLoginPrompts : public LoginPrompts {
public:
    QStringList notices;
    QList<bool> noticeOverShownWindow;
    bool updateAnswer = false;
    bool deleteAnswer = true;
    QStringList started;

    void notice(QWidget* parent, const QString&, const QString& text) override {
        notices << text;
        noticeOverShownWindow << (parent && parent->isVisible());
    }
    bool acceptUpdate(QWidget*) override { return updateAnswer; }
    bool confirmDeleteAccount() override { return deleteAnswer; }
    bool startDetached(const QString& program, const QStringList& arguments) override {
        started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    }

private:
    ScopedInstall<LoginPrompts> m_installed{this};
};
