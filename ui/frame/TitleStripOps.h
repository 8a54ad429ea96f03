#pragma once
// What the main window's title strip shows and opens but does not own: the task search box and
// the signed-in user's head area (made once, with the strip as parent) and the dash-board.
// Implemented by the main window.

#include <QString>

class QWidget;

class TitleStripOps {
public:
    virtual ~TitleStripOps() = default;

    virtual QWidget* makeSearchBox(QWidget* parent) = 0;
    virtual QWidget* makeHead(QWidget* parent) = 0;
    // `head` is what makeHead() made.
    virtual void refreshHead(QWidget* head, const QString& name, const QString& second,
                             const QString& headImage) = 0;
    virtual void openDashBoard() = 0;
};
