#pragma once
// The editor's undo history: runs a command when pushed, keeps at most 99, and steps back and
// forth through them. No clean state, merging or grouping.
#include <QObject>
#include <QStringList>
#include <memory>

#include "diagram/qquorcore_export.h"

class UndoCommand;

class QQUORCORE_EXPORT UndoStack : public QObject {
    Q_OBJECT
public:
    static constexpr int kCapacity = 99;

    explicit UndoStack(QObject* parent = nullptr);
    ~UndoStack() override;

    // Runs the command and keeps it, dropping the undone commands above the current one. A
    // command that changed nothing is deleted and the history stays as it was: false.
    bool push(UndoCommand* command);
    bool canUndo() const;
    bool canRedo() const;
    int count() const;
    int currentIndex() const;
    bool setCurrentIndex(int index);
    QStringList commandNames() const;

public slots:
    void undo();
    void redo();

signals:
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    void stackChanged(UndoStack* stack, int index);
    void currentChanged(int index);

private:
    void emitAvailability();

    struct Private;
    std::unique_ptr<Private> d;
};
