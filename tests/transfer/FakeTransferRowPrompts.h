#pragma once
// The transfer lists' prompts for tests, installed as the current ones for the life of the
// object (the previous ones come back afterwards). Boxes are noted as "title|text|buttons..."
// and failures as "title|text"; a save dialog notes its mode and proposed file and answers
// `saveAnswer` (empty: cancelled); every question gets `answer`.

#include "platform/ScopedInstall.h"
#include "transfer/TransferRowPrompts.h"

#include <QFileDialog>
#include <QList>
#include <QStringList>

#include <cstdio>

class FakeTransferRowPrompts : public TransferRowPrompts {
public:
    QList<QFileDialog::AcceptMode> saveModes;
    QStringList saveProposals;
    QString saveAnswer;
    QStringList notices;
    QStringList questions;
    bool answer = false;
    QStringList failures;
    bool echo = false; // failures also go to stderr

    bool runSaveDialog(QFileDialog& dialog, QString& chosen) override {
        saveModes << dialog.acceptMode();
        saveProposals << dialog.selectedFiles().value(0);
        if (saveAnswer.isEmpty())
            return false;
        chosen = saveAnswer;
        return true;
    }
    void notice(QWidget*, const QString& title, const QString& text, const QString& button) override {
        notices << title + "|" + text + "|" + button;
    }
    bool question(QWidget*, const QString& title, const QString& text, const QString& yes,
                  const QString& no) override {
        questions << title + "|" + text + "|" + yes + "|" + no;
        return answer;
    }
    void failure(const QString& title, const QString& text) override {
        failures << title + "|" + text;
        if (echo)
            std::fprintf(stderr, "download box %s %s\n", qPrintable(title), qPrintable(text));
    }

private:
    ScopedInstall<TransferRowPrompts> m_installed{this};
};
