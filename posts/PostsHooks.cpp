#include "posts/PostsHooks.h"

#include "app/HookSlots.h"

#include <QFileDialog>

#include "ui/frame/MessageBoxes.h"

PostsHooks& PostsHooks::instance() {
    static PostsHooks hooks;
    return hooks;
}

void PostsHooks::showNotice(QWidget* parent, const QString& title, const QString& text,
                            const QString& button) {
    if (instance().notice) {
        instance().notice(parent, title, text, button);
        return;
    }
    // Flag 1: the one button is the box's Yes button.
    if (button == QLatin1String("关闭"))
        execCloseBox(parent, title, text, 1);
    else
        execOneButtonBox(parent, title, text, button, 1);
}

bool PostsHooks::askConfirm(QWidget* parent, const QString& title, const QString& text, const QString& accept,
                            const QString& refuse) {
    if (instance().confirm)
        return instance().confirm(parent, title, text, accept, refuse);
    return !askTwoButtonBox(parent, title, text, accept, refuse, 3);
}

QStringList PostsHooks::chooseFiles(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) {
    if (instance().openFiles)
        return instance().openFiles(parent, caption, dir, filter);
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QStringList PostsHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_DEFAULTED_HOOK(notice),
        QV_DEFAULTED_HOOK(confirm),
        QV_DEFAULTED_HOOK(openFiles),
    };
    return emptyHookNames<PostsHooks>(members);
}
