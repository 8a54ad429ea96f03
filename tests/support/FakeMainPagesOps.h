#pragma once
// The work area's page makers for tests: pages that record into the fake what they are loaded
// and commanded (a web-application page knows its kind), and a record of what was made and
// opened.
#include "mail/client/WorkMailPage.h"
#include "mainwindow/MainPagesOps.h"
#include "task/pages/WorkTaskPage.h"
#include "web/WorkAppPage.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class FakeMainPagesOps : public MainPagesOps {
public:
    WorkTaskPage* makeTaskPage(QWidget* parent) override {
        ++pagesMade;
        return new TaskPage(*this, parent);
    }
    WorkMailPage* makeMailPage(QWidget* parent) override {
        ++pagesMade;
        return new MailPage(*this, parent);
    }
    WorkAppPage* makeAppPage(int kind, QWidget* parent) override {
        made << kind;
        return new AppPage(*this, kind, parent);
    }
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

private:
    // Each page records into the fake that made it, which outlives the work area holding it.
    class TaskPage : public WorkTaskPage {
    public:
        TaskPage(FakeMainPagesOps& ops, QWidget* parent) : WorkTaskPage(parent), m_ops(ops) {}
        void runCommand(Command command, const QString& arg) override {
            m_ops.taskCommands << int(command);
            m_ops.taskArgs << arg;
        }
        bool previewTask(const QString& id) override {
            m_ops.previewed << id;
            return m_ops.previews;
        }

    private:
        FakeMainPagesOps& m_ops;
    };
    class MailPage : public WorkMailPage {
    public:
        MailPage(FakeMainPagesOps& ops, QWidget* parent) : WorkMailPage(parent), m_ops(ops) {}
        void initInbox() override { ++m_ops.mailInits; }

    private:
        FakeMainPagesOps& m_ops;
    };
    class AppPage : public WorkAppPage {
    public:
        AppPage(FakeMainPagesOps& ops, int kind, QWidget* parent)
            : WorkAppPage(parent), m_ops(ops), m_kind(kind) {}
        void loadAppPage() override { m_ops.loadedKinds << m_kind; }

    private:
        FakeMainPagesOps& m_ops;
        int m_kind;
    };
};
