#pragma once
// The work area's page makers for tests: plain widgets for pages (a web-application page carries
// its kind in the property "kind"), and a record of what was made, loaded, commanded and opened.
#include "mainwindow/MainPagesOps.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class FakeMainPagesOps : public MainPagesOps {
public:
    QWidget* makeTaskPage(QWidget* parent) override {
        ++pagesMade;
        return new QWidget(parent);
    }
    QWidget* makeMailPage(QWidget* parent) override {
        ++pagesMade;
        return new QWidget(parent);
    }
    QWidget* makeAppPage(int kind, QWidget* parent) override {
        made << kind;
        auto* page = new QWidget(parent);
        page->setProperty("kind", kind);
        return page;
    }
    void loadAppPage(QWidget* appPage) override { loadedKinds << appPage->property("kind").toInt(); }
    void taskCommand(QWidget*, TaskCommand command, const QString& arg) override {
        taskCommands << int(command);
        taskArgs << arg;
    }
    bool previewTask(QWidget*, const QString& id) override {
        previewed << id;
        return previews;
    }
    void initMailPage(QWidget*) override { ++mailInits; }
    void syncInBox() override { ++inboxSyncs; }
    bool openTaskDetail(const QString& id, const QString&) override {
        if (!detailShown)
            return false;
        links << QStringLiteral("task:") + id;
        return true;
    }
    void closeTaskDetail() override { ++detailCloses; }
    void openAppDetail(int kind, const QString&, const QString& id) override {
        links << QStringLiteral("app%1:%2").arg(kind).arg(id);
    }
    void openAppWindow(int kind, const QString& url, const QString&) override {
        windows << QStringLiteral("%1:%2").arg(kind).arg(url);
    }

    int pagesMade = 0;      // task and mail pages
    QList<int> made;        // kinds of the web-application pages made
    QList<int> loadedKinds; // kinds of the pages loaded, in order
    QList<int> taskCommands;
    QStringList taskArgs;
    QStringList previewed;
    QStringList links;
    QStringList windows;
    int mailInits = 0;
    int inboxSyncs = 0;
    int detailCloses = 0;
    bool previews = true;    // answer of previewTask
    bool detailShown = true; // answer of openTaskDetail
};
