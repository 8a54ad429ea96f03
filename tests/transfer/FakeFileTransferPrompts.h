#pragma once
// The file-transfer manager's prompts for tests, installed as the current ones for the life of
// the object (the previous ones come back afterwards): boxes, sounds and flashes are recorded
// instead of shown, notices as "title|text" and questions by their text; every question gets
// `answerYes`.

#include "platform/ScopedInstall.h"
#include "transfer/FileTransferPrompts.h"

#include <QStringList>

#include <cstdio>

class FakeFileTransferPrompts : public FileTransferPrompts {
public:
    QStringList notices;
    QStringList questions;
    bool answerYes = true;
    QStringList sounds;
    int flashes = 0;
    bool echo = false; // notices also go to stderr

    void notice(const QString& title, const QString& text, const QString&) override {
        notices << title + '|' + text;
        if (echo)
            std::fprintf(stderr, "transfer box %s %s\n", qPrintable(title), qPrintable(text));
    }
    bool question(const QString&, const QString& text, const QString&, const QString&) override {
        questions << text;
        return answerYes;
    }
    void playSound(const QString& resource) override { sounds << resource; }
    void flash(QWidget*) override { ++flashes; }

private:
    ScopedInstall<FileTransferPrompts> m_installed{this};
};
