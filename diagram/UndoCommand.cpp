#include "diagram/UndoCommand.h"

struct UndoCommand::Private {
    QString text;
};

UndoCommand::UndoCommand(const QString& text, QObject* parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->text = text;
}

UndoCommand::~UndoCommand() = default;

QString UndoCommand::text() const { return d->text; }
void UndoCommand::setText(const QString& text) { d->text = text; }
