#include "transfer/TransferRowLook.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

QString TransferRowLook::iconOrDefault(const QString& iconPath) {
    return iconPath.isEmpty() ? QStringLiteral(":/public/filetransdefaultico.png") : iconPath;
}

void TransferRowLook::showIcon(QFrame* frame, const QString& iconPath) {
    frame->setStyleSheet(QStringLiteral("QFrame{border-image: url(") + iconPath + QStringLiteral(") }"));
}

void TransferRowLook::showFileName(QLabel* label, const QString& fileName, int width) {
    label->setText(QFontMetrics(label->font()).elidedText(fileName, Qt::ElideMiddle, width));
    label->setToolTip(fileName);
}

void TransferRowLook::showPeerName(QLabel* label, const QString& peerName) {
    label->setText(peerName);
    const QFontMetrics metrics(label->font());
    label->setFixedWidth(
        qMin(metrics.horizontalAdvance(QStringLiteral("中文测试")), metrics.horizontalAdvance(peerName)));
}

QString TransferRowLook::progressText(const QString& doneText, const QString& totalText) {
    return QStringLiteral("(") + doneText + QStringLiteral("/") + totalText + QStringLiteral(")");
}
