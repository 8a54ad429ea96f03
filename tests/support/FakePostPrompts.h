#pragma once
// The post windows' prompts for tests, installed as the current ones for the life of the object
// (the previous ones come back afterwards). Notices are noted as "title|text|button", questions
// as "title|text|accept|refuse" and file dialogs as "caption|filter".

#include "platform/ScopedInstall.h"
#include "posts/PostPrompts.h"

#include <QList>
#include <QStringList>

class FakePostPrompts : public PostPrompts {
public:
    QStringList notices;
    QStringList questions;
    QList<bool> answers; // to the next questions; true when none is left
    QStringList dialogs;
    QStringList filesToChoose;
    bool echo = false; // notices also go to the log

    void notice(QWidget*, const QString& title, const QString& text, const QString& button) override {
        notices << title + QLatin1Char('|') + text + QLatin1Char('|') + button;
        if (echo)
            qWarning("notice: %s %s", qPrintable(title), qPrintable(text));
    }
    bool confirm(QWidget*, const QString& title, const QString& text, const QString& accept,
                 const QString& refuse) override {
        questions << title + QLatin1Char('|') + text + QLatin1Char('|') + accept + QLatin1Char('|') + refuse;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    QStringList openFiles(QWidget*, const QString& caption, const QString&, const QString& filter) override {
        dialogs << caption + QLatin1Char('|') + filter;
        return filesToChoose;
    }

private:
    ScopedInstall<PostPrompts> m_installed{this};
};
