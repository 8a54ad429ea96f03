#pragma once
// One of the narrow typing fields between and around the person tokens. It hugs its text (or its
// placeholder when empty) and reports text changes and presses at its text ends to the box.

#include <QLineEdit>

class UserEdit : public QLineEdit {
    Q_OBJECT
public:
    UserEdit(const QString& text, int height, QWidget* parent = nullptr);

    void setPlaceholder(const QString& text);

signals:
    void mailEditChanged(QWidget* widget, QString inputStr);
    void mailEditFinished(QWidget* widget, QString name);
    void focusLeft(QWidget* widget);
    void focusRight(QWidget* widget);
    void deletePre(QWidget* widget);
    void deleteNext(QWidget* widget);

public slots:
    void textChangedHandle(const QString& text);
    void returnPressedHandle();

protected:
    bool event(QEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void fitWidth();
};
