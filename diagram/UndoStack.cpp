#include "diagram/UndoStack.h"

#include <QList>

#include "diagram/UndoCommand.h"

struct UndoStack::Private {
    QList<UndoCommand*> commands;
    int index = -1;
};

UndoStack::UndoStack(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {}

UndoStack::~UndoStack() {
    while (!d->commands.isEmpty())
        delete d->commands.takeFirst();
}

bool UndoStack::push(UndoCommand* command) {
    if (!command)
        return false;
    command->redo();
    if (!command->changedSomething()) {
        delete command;
        return false;
    }
    while (d->index < d->commands.size() - 1)
        delete d->commands.takeLast();
    d->commands.append(command);
    ++d->index;
    if (d->commands.size() > kCapacity) {
        delete d->commands.takeFirst();
        --d->index;
    }
    emitAvailability();
    emit stackChanged(this, d->index);
    return true;
}

bool UndoStack::canUndo() const { return d->index >= 0 && d->index < d->commands.size(); }
bool UndoStack::canRedo() const { return d->index >= -1 && d->index < d->commands.size() - 1; }
int UndoStack::count() const { return d->commands.size(); }
int UndoStack::currentIndex() const { return d->index; }

void UndoStack::undo() {
    if (canUndo()) {
        d->commands.at(d->index)->undo();
        --d->index;
    }
    emitAvailability();
    emit currentChanged(d->index);
}

void UndoStack::redo() {
    if (canRedo()) {
        ++d->index;
        d->commands.at(d->index)->redo();
    }
    emitAvailability();
    emit currentChanged(d->index);
}

bool UndoStack::setCurrentIndex(int index) {
    if (index < -1 || index >= d->commands.size() || index == d->index)
        return false;
    while (d->index > index)
        undo();
    while (d->index < index)
        redo();
    return true;
}

QStringList UndoStack::commandNames() const {
    QStringList names;
    for (const UndoCommand* c : d->commands)
        names.append(c->text());
    return names;
}

void UndoStack::emitAvailability() {
    emit undoAvailable(canUndo());
    emit redoAvailable(canRedo());
}
