#pragma once
// The personal windows' and small dialogs' prompts for tests, installed as the current ones for
// the life of the object (the previous ones come back afterwards). Every box and notice is
// recorded instead of shown, notices as "text|seconds"; the dialogs answer what is set (by
// default cancelled) and opened links are noted.

#include "platform/ScopedInstall.h"
#include "tools/DialogPrompts.h"

#include <QList>
#include <QStringList>
#include <QUrl>

class FakeDialogPrompts : public DialogPrompts {
public:
    struct Record {
        Box box;
        QString title;
        QString text;
        bool hasParent = false;
    };

    QList<Record> boxes;
    QStringList notices;
    QStringList urls;
    QString openAnswer;
    QString saveAnswer;
    QString dirAnswer;
    QString offeredSave;
    QString saveCaption;

    QStringList texts() const {
        QStringList out;
        for (const Record& r : boxes)
            out << r.text;
        return out;
    }

    void message(Box box, QWidget* parent, const QString& title, const QString& text,
                 const QString&) override {
        boxes.append({box, title, text, parent != nullptr});
    }
    void timedMessage(QWidget*, const QString& text, int seconds) override {
        notices << text + QStringLiteral("|") + QString::number(seconds);
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return openAnswer;
    }
    QString saveFileName(QWidget*, const QString& caption, const QString& path, const QString&) override {
        offeredSave = path;
        saveCaption = caption;
        return saveAnswer;
    }
    QString existingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override {
        return dirAnswer;
    }
    bool openUrl(const QUrl& url) override {
        urls << url.toString();
        return true;
    }

private:
    ScopedInstall<DialogPrompts> m_installed{this};
};
