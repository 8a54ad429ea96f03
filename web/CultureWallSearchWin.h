#pragma once
// The colleague-circle search window "同事圈搜索" that the standalone-window manager opens from
// its search button. It keeps the keyword of the last search but shows nothing for it yet.

#include <QVBoxLayout>

#include "ui/frame/ComWinWidget.h"

class CultureWallSearchWin : public ComWidget {
    Q_OBJECT
public:
    explicit CultureWallSearchWin(QWidget* parent = nullptr);

    // Reached by name from the standalone-window manager, below this library.
    Q_INVOKABLE void search(const QString& keyword);
    QString keyword() const { return m_keyword; }

private:
    QVBoxLayout m_layout;
    QString m_keyword;
};
