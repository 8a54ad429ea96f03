#pragma once
// What the participants chooser uses of the self-built group editor: a name line and a person
// box for a new group (mode 1) or an existing one (mode 0, with a delete button).

#include <QObject>
#include <QStringList>

class QWidget;

class PostGroupEditor : public QObject {
    Q_OBJECT
public:
    enum Mode { Existing = 0, New = 1 };
    using QObject::QObject;
    ~PostGroupEditor() override = default;

    virtual QWidget* window() const = 0;
    virtual void setGroupName(const QString& name) = 0;
    virtual void setMemberIds(const QStringList& ids) = 0;
    // Modal, returns when the editor has closed.
    virtual void exec() = 0;
    // Window-modal, returns at once.
    virtual void open() = 0;

signals:
    // Saved with a name and at least one person; the editor closes after.
    void finished(const QString& groupId, const QString& name, const QStringList& memberIds);
    // Deletion confirmed; the editor closes after.
    void deleted(const QString& groupId);
    // Every close, whatever closed it.
    void released();
};
