#pragma once
// The operate panel's neighbours for tests: the mail commands it was asked for, in order, and a
// plain popup per subordinate selector (or none) whose choice callback the test can call.
#include "pages/PanelOps.h"

#include <QList>
#include <QWidget>

#include <functional>

class FakePanelOps : public PanelOps {
public:
    void mailCommand(int command) override { mailCommands << command; }
    QWidget*
    makeSubordinatePopup(QWidget* parent,
                         std::function<void(const QString& name, const QString& uid)> chosen) override {
        choose = std::move(chosen);
        return popups ? new QWidget(parent, Qt::Popup) : nullptr;
    }

    QList<int> mailCommands;
    std::function<void(const QString& name, const QString& uid)> choose;
    bool popups = true;
};
