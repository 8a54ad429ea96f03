#pragma once
// The upload lists' prompts for tests, installed as the current ones for the life of the object
// (the previous ones come back afterwards). Boxes and questions are noted as "title|text"; the
// file dialog chooses `chosen`, the yes/no questions get the next of `answers` (`yes` when none is
// left) and the two-button box `twoButtonAnswer`.

#include "platform/ScopedInstall.h"
#include "transfer/UploadListPrompts.h"

#include <QList>
#include <QStringList>
#include <QUrl>

class FakeUploadListPrompts : public UploadListPrompts {
public:
    QStringList chosen;
    QStringList notices;
    QStringList questions;
    QList<bool> answers;
    bool yes = true;
    int twoButtonAnswer = 1;
    QList<QUrl> opened;

    QStringList chooseFiles(const QString&, const QString&, const QString&) override { return chosen; }
    void notice(QWidget*, const QString& title, const QString& text) override {
        notices << title + QLatin1Char('|') + text;
    }
    int askDefaultFirst(const QString& title, const QString& text, const QString&, const QString&) override {
        questions << title + QLatin1Char('|') + text;
        return twoButtonAnswer;
    }
    bool askYesNo(const QString& title, const QString& text) override {
        questions << title + QLatin1Char('|') + text;
        return answers.isEmpty() ? yes : answers.takeFirst();
    }
    void openUrl(const QUrl& url) override { opened << url; }

private:
    ScopedInstall<UploadListPrompts> m_installed{this};
};
