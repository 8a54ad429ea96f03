#pragma once
// The standalone windows' prompts for tests, installed as the current ones for the life of the
// object (the previous ones come back afterwards). Every prompt is noted, "title|text|buttons..."
// for the boxes and the proposed path for the dialogs; the answers are settable: by default every
// dialog is cancelled, every question declined and every check-box question closed.

#include "pages/PagePrompts.h"
#include "platform/ScopedInstall.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

class FakePagePrompts : public PagePrompts {
public:
    QStringList saveProposals; // the proposed paths
    QStringList saveCaptions;
    QString saveAnswer;     // the file chosen, when saveIntoFolder is empty
    QString saveIntoFolder; // else the proposed name in this folder
    QStringList directoryCaptions;
    QString directoryAnswer;
    QStringList openCaptions;
    QString openAnswer;
    QStringList notices;        // "title|text|button"
    QStringList checkQuestions; // "title|text|check|yes|no"
    QList<int> checkAnswers;    // to the next check-box questions; 0 (closed) when none is left
    QStringList confirms;       // "title|text|yes|no"
    bool confirmAnswer = false;

    // Forgets what was asked; the answers stay.
    void clear() {
        saveProposals.clear();
        saveCaptions.clear();
        directoryCaptions.clear();
        openCaptions.clear();
        notices.clear();
        checkQuestions.clear();
        confirms.clear();
    }

    QString saveFileName(const QString& caption, const QString& path, const QString&) override {
        saveCaptions << caption;
        saveProposals << path;
        if (!saveIntoFolder.isEmpty())
            return saveIntoFolder + QLatin1Char('/') + QFileInfo(path).fileName();
        return saveAnswer;
    }
    QString existingDirectory(const QString& caption, const QString&) override {
        directoryCaptions << caption;
        return directoryAnswer;
    }
    QString openFileName(const QString& caption, const QString&, const QString&) override {
        openCaptions << caption;
        return openAnswer;
    }
    void notice(const QString& title, const QString& text, const QString& button) override {
        notices << title + QLatin1Char('|') + text + QLatin1Char('|') + button;
    }
    int checkBoxQuestion(const QString& title, const QString& text, const QString& checkText,
                         const QString& yes, const QString& no) override {
        checkQuestions << QStringList{title, text, checkText, yes, no}.join(QLatin1Char('|'));
        return checkAnswers.isEmpty() ? 0 : checkAnswers.takeFirst();
    }
    bool confirm(const QString& title, const QString& text, const QString& yes, const QString& no) override {
        confirms << QStringList{title, text, yes, no}.join(QLatin1Char('|'));
        return confirmAnswer;
    }

private:
    ScopedInstall<PagePrompts> m_installed{this};
};
