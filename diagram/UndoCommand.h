#pragma once
// One undoable edit of the diagram editor. Created without a parent; once pushed, the stack
// owns and deletes it.
#include <QObject>
#include <QString>
#include <memory>

#include "diagram/qquorcore_export.h"

class QQUORCORE_EXPORT UndoCommand : public QObject {
    Q_OBJECT
public:
    explicit UndoCommand(const QString& text, QObject* parent = nullptr);
    ~UndoCommand() override;

    QString text() const;
    void setText(const QString& text);

    virtual void undo() = 0;
    virtual void redo() = 0;
    // Whether the last redo changed the diagram; a command that changed nothing is not kept.
    bool changedSomething() const;

protected:
    void setChanged(bool changed);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
