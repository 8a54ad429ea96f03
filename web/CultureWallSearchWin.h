#pragma once
// The colleague-circle search window "同事圈搜索" that the standalone-window manager opens from
// its search button. It takes the keyword but shows nothing for it yet.

#include <QVBoxLayout>

#include "ui/frame/ComWinWidget.h"
#include "ui/frame/StandaloneWindow.h"

class CultureWallSearchWin : public ComWidget, public StandaloneWindow {
    Q_OBJECT
public:
    explicit CultureWallSearchWin(QWidget* parent = nullptr);

    void search(const QString& keyword);
    QString keyword() const { return m_keyword; }

private:
    QVBoxLayout m_layout;
    QString m_keyword;
};
