#pragma once
// What the participants chooser uses of the one-person search box: a token box with a completion
// list over the directory that tells which person was chosen.

#include <QObject>
#include <QStringList>

class QWidget;

class PostPersonSearch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PostPersonSearch() override = default;

    virtual QWidget* widget() const = 0;
    virtual void setItemHeight(int height) = 0;
    // A newly chosen person replaces the token already in the box.
    virtual void setSingleUser(bool single) = 0;
    // Completes over every user of the directory.
    virtual void useDirectory() = 0;
    virtual void removeUserIds(const QStringList& ids) = 0;
    virtual void focusLastEdit() = 0;

signals:
    void personChosen(const QString& name, const QString& mail, const QString& id);
};
