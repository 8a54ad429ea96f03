#pragma once

class QWidget;

// The chat window's sheet (im.qss) for one of its widgets. A widget made inside the window is
// reached by the window's copy; setting the same text again would have Qt parse it once more and
// match every rule twice for it and all below it. A widget made on its own still needs its copy.
void setChatWinSheet(QWidget* widget);
