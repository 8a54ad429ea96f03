#pragma once
// The box of nearly every question and notice: an icon above a plain, centred text that is
// broken into lines fitting the box.

#include "ui/frame/QvMessageBox.h"

class QFontMetrics;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class PlainMessageBox : public QvMessageBox {
    Q_OBJECT
public:
    PlainMessageBox(QWidget* parent = nullptr, const QString& text = QString(),
                    const QIcon& icon = QIcon(QStringLiteral(":/public/icon.png")));
    ~PlainMessageBox() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setIcon(const QIcon& icon);
    void setTextWidth(int width);

    QLabel* textLabel() const { return m_textLabel; }
    QLabel* iconLabel() const { return m_iconLabel; }

    // Breaks after the character that makes a line reach 18 advances of "我"; keeps own breaks.
    static QString wrapText(const QString& text, const QFontMetrics& fm);

private:
    void fillContent();
    void fitTextLabel(const QString& wrapped);

    QFrame* m_textFrame;
    QVBoxLayout* m_frameLayout;
    QHBoxLayout* m_iconRow;
    QHBoxLayout* m_textRow;
    QLabel* m_iconLabel;
    QLabel* m_textLabel;
    QIcon m_plainIcon;
    QString m_text;
};
