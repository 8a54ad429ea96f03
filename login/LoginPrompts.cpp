#include "login/LoginPrompts.h"

#include <utility>

#include <QProcess>

#include "ui/frame/MessageBoxes.h"

namespace {

class BoxLoginPrompts : public LoginPrompts {
public:
    void notice(QWidget* parent, const QString& title, const QString& text) override {
        execOkBox(parent, title, text, 1);
    }
    bool acceptUpdate(QWidget* parent) override {
        // The box answers whether the user declined.
        return !askOneButtonBox(parent, QStringLiteral("软件升级"),
                                QStringLiteral("您的阔文需要升级才能继续使用。"), QStringLiteral("立即升级"),
                                1);
    }
    bool confirmDeleteAccount() override {
        return !askTwoButtonBox(nullptr, QStringLiteral("提示"),
                                QStringLiteral("将删除此账号的所有本地记录文件"), QStringLiteral("确定"),
                                QStringLiteral("取消"), 3);
    }
    bool startDetached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

LoginPrompts* g_prompts = nullptr;

} // namespace

LoginPrompts& LoginPrompts::current() {
    static BoxLoginPrompts boxes;
    return g_prompts ? *g_prompts : boxes;
}

LoginPrompts* LoginPrompts::install(LoginPrompts* prompts) { return std::exchange(g_prompts, prompts); }
