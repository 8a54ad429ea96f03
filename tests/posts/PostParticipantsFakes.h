#pragma once
// A chat-group manager window for the participants chooser that stays open until the test ends
// it: the real one talks to the server.

#include <QStringList>

#include "contacts/GroupOperateWindow.h"

class PostHeldGroupWindow : public GroupOperateWindow {
public:
    QString nameText() const override { return QString(); }
    QStringList chosenIds() const override { return {}; }
    void showWindow() override {}
    void hideWindow() override {}
    QWidget* widget() override { return nullptr; }
    void releaseLater() override { delete this; }
    void cancel() { reportCanceled(); }
};
