#include "login/LoginPrompts.h"

#include <QProcess>

#include "ui/frame/MessageBoxes.h"

LoginPrompts& LoginPrompts::instance() {
    static LoginPrompts prompts = [] {
        LoginPrompts p;
        p.restoreDefaults();
        return p;
    }();
    return prompts;
}

void LoginPrompts::restoreDefaults() {
    notice = [](QWidget* parent, const QString& title, const QString& text) {
        execOkBox(parent, title, text, 1);
    };
    acceptUpdate = [](QWidget* parent) {
        // The box answers whether the user declined.
        return !askOneButtonBox(parent, QStringLiteral("软件升级"),
                                QStringLiteral("您的阔文需要升级才能继续使用。"), QStringLiteral("立即升级"),
                                1);
    };
    confirmDeleteAccount = [] {
        return !askTwoButtonBox(nullptr, QStringLiteral("提示"),
                                QStringLiteral("将删除此账号的所有本地记录文件"), QStringLiteral("确定"),
                                QStringLiteral("取消"), 3);
    };
    startDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
}
