/*
 * Sets up an empty search window with a margin-free layout and keeps the last keyword given to
 * search.
 */
#include "web/CultureWallSearchWin.h"

CultureWallSearchWin::CultureWallSearchWin(QWidget* parent) : ComWidget(parent) {
    m_layout.setContentsMargins(0, 0, 0, 0);
    centralWidget()->setLayout(&m_layout);
    setWinTitle(QStringLiteral("同事圈搜索"));
    resize(clampToScreen(1150, 700));
}

void CultureWallSearchWin::search(const QString& keyword) { m_keyword = keyword; }
