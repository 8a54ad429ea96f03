#include "posts/PostPrompts.h"

#include <utility>

#include <QFileDialog>

#include "ui/frame/MessageBoxes.h"

namespace {

class BoxPostPrompts : public PostPrompts {
public:
    void notice(QWidget* parent, const QString& title, const QString& text, const QString& button) override {
        // Flag 1: the one button is the box's Yes button.
        if (button == QLatin1String("关闭"))
            execCloseBox(parent, title, text, 1);
        else
            execOneButtonBox(parent, title, text, button, 1);
    }
    bool confirm(QWidget* parent, const QString& title, const QString& text, const QString& accept,
                 const QString& refuse) override {
        // The box answers whether the user declined.
        return !askTwoButtonBox(parent, title, text, accept, refuse, 3);
    }
    QStringList openFiles(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter) override {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    }
};

PostPrompts* g_prompts = nullptr;

} // namespace

PostPrompts& PostPrompts::current() {
    static BoxPostPrompts boxes;
    return g_prompts ? *g_prompts : boxes;
}

PostPrompts* PostPrompts::install(PostPrompts* prompts) { return std::exchange(g_prompts, prompts); }
