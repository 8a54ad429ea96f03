/*
 * Holds one shared set of hooks whose export prompt is filled before the first caller gets it,
 * while the other three start empty until set from outside. restorePrompts puts the real dialog
 * back and leaves those three alone.
 */
#include "im/history/HistoryHooks.h"

#include "app/HookSlots.h"

#include <QFileDialog>

HistoryHooks& HistoryHooks::instance() {
    static HistoryHooks hooks = [] {
        HistoryHooks h;
        h.restorePrompts();
        return h;
    }();
    return hooks;
}

void HistoryHooks::restorePrompts() {
    exportFileName = [](QWidget* parent, const QString& initialPath) {
        QFileDialog dialog(parent, QObject::tr("另存为"), initialPath);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.setNameFilter(QStringLiteral("Text Files (*.txt)"));
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        // value(0) gives an empty string for an empty selection, the same answer as a cancelled
        // dialog.
        return dialog.selectedFiles().value(0);
    };
}

QStringList HistoryHooks::emptyHooks() const {
    const HookSlot members[] = {
        QV_HOOK(latelyUsers),
        QV_HOOK(latelyGroups),
        QV_HOOK(deleteAllChatRecords),
        QV_HOOK(exportFileName),
    };
    return emptyHookNames<HistoryHooks>(members);
}
