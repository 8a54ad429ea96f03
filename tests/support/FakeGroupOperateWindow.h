#pragma once
// A group editor window without widgets for tests: the test sets the name and the chosen ids and
// ends it (confirm, cancel); it notes whether it is shown and whether it was released. Unless told
// otherwise it goes when released; `cancelOnShow` makes an editor closed as soon as it shows.

#include "contacts/GroupOperateWindow.h"

#include <QString>
#include <QStringList>

#include <memory>

class FakeGroupOperateWindow : public GroupOperateWindow {
public:
    QString nameText() const override { return name; }
    QStringList chosenIds() const override { return chosen; }
    void showWindow() override {
        visible = true;
        if (cancelOnShow)
            reportCanceled(); // may release it: nothing after this
    }
    void hideWindow() override { visible = false; }
    QWidget* widget() override { return nullptr; }
    void releaseLater() override {
        *released = true;
        if (deleteOnRelease)
            delete this;
    }
    void confirm() { reportStarted(); }
    void cancel() { reportCanceled(); }

    QString name;
    QStringList chosen;
    bool visible = false;
    bool cancelOnShow = false;
    bool deleteOnRelease = true;
    // Outlives the window, for a test that asks after it went.
    std::shared_ptr<bool> released = std::make_shared<bool>(false);
};
