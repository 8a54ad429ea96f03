#pragma once
// One person token of the person editor: the name and a ";", the user id in its what's-this, a
// second text (short id or mail) in its tooltip. Keys never change it: Delete asks the box to
// remove it, Left and Right move on. A token without id is drawn red.

#include <QLineEdit>

class UserDisp : public QLineEdit {
    Q_OBJECT
public:
    UserDisp(const QString& text, const QString& tooltip, const QString& id, int height,
             QWidget* parent = nullptr);

    void setUser(const QString& text, const QString& mail, const QString& id);

signals:
    void deleteDisp(QWidget* widget);
    void focusLeft(QWidget* widget);
    void focusRight(QWidget* widget);

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void fitWidth();
    void setTextColour(const QColor& colour);
};
