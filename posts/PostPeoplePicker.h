#pragma once
// What the post editors use of the people selector (people only): a window to title, pre-fill and
// show, that hands back the chosen user ids once and tells when it is closed, whatever closed it.
// The editors delete the picker (deferred) when they are done with it; the picker takes its
// window along.

#include <QObject>
#include <QStringList>

class QWidget;

class PostPeoplePicker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PostPeoplePicker() override = default;

    virtual QWidget* window() const = 0;
    // The title in the window's own title bar; the plain window title is window()'s.
    virtual void setFrameTitle(const QString& title) = 0;
    // Shows these people as already chosen.
    virtual void setChosenIds(const QStringList& ids) = 0;

signals:
    // The user confirmed: the chosen people in the selector's order. The selector closes after.
    void chosen(const QStringList& ids);
    // Every close of the selector, after a confirmation too.
    void released();
};
