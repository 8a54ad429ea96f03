#pragma once
// What the rows of both transfer lists draw alike: the file picture, the file name cut in the
// middle to its label, the peer label's width and the bracketed progress text.

#include <QString>

class QFrame;
class QLabel;

struct TransferRowLook {
    // The picture to show: the given one, or the default file picture when none is given.
    static QString iconOrDefault(const QString& iconPath);
    static void showIcon(QFrame* frame, const QString& iconPath);
    // The whole name stays in the tool tip.
    static void showFileName(QLabel* label, const QString& fileName, int width);
    // No wider than four Chinese characters.
    static void showPeerName(QLabel* label, const QString& peerName);
    // "(done/total)"
    static QString progressText(const QString& doneText, const QString& totalText);
};
