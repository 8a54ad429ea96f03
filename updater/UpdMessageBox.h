#pragma once
// The updater's modal message box (title bar, text, one or two buttons) and the two helpers
// the windows use.

#include <QDialog>

class QLabel;
class QPushButton;

namespace upd {

class UpdMessageBox : public QDialog {
    Q_OBJECT
public:
    // `second` empty: one button.
    UpdMessageBox(QWidget* parent, const QString& title, const QString& text, const QString& first,
                  const QString& second);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_titleBar = nullptr;
    QPoint m_dragOffset;
};

// Buttons "是" and "否": 1 for yes, 2 otherwise.
int askYesNoPlain(QWidget* parent, const QString& title, const QString& text);
// One button "确定".
int execOkBox(QWidget* parent, const QString& title, const QString& text);

} // namespace upd
