#pragma once
// A borderless typing field of the mail address editor. A separator typed at its end, Return or
// leaving the field reports the text as finished; presses at its text ends go to the box.

#include <QLineEdit>

class MailAddrEdit : public QLineEdit {
    Q_OBJECT
public:
    MailAddrEdit(const QString& text, int height, QWidget* parent = nullptr);

    void setPlaceholder(const QString& text);

signals:
    void mailEditChanged(QWidget* widget, QString inputStr);
    void mailEditFinished(QWidget* widget, QString mail);
    void focusLeft(QWidget* widget);
    void focusRight(QWidget* widget);
    void deletePre(QWidget* widget);
    void deleteNext(QWidget* widget);

public slots:
    void textChangedHandle(const QString& text);
    void editingFinishedHandle();

protected:
    bool event(QEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void fitWidth(const QString& text);
};
