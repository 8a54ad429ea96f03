#include "diagram/UndoCommand.h"

struct UndoCommand::Private {
    QString text;
    bool changed = true;
};

UndoCommand::UndoCommand(const QString& text, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>()) {
    d->text = text;
}

UndoCommand::~UndoCommand() = default;

QString UndoCommand::text() const { return d->text; }
void UndoCommand::setText(const QString& text) { d->text = text; }

bool UndoCommand::changedSomething() const { return d->changed; }
void UndoCommand::setChanged(bool changed) { d->changed = changed; }
