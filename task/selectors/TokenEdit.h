#pragma once
// A borderless typing field between and around the tokens of a token editor. It hugs its text
// (its placeholder when empty), reports each change, and turns presses at its text ends into
// requests to the box.

#include <QLineEdit>

class TokenEdit : public QLineEdit {
    Q_OBJECT
public:
    void setPlaceholder(const QString& text);

signals:
    void mailEditChanged(QWidget* widget, QString inputStr);
    void mailEditFinished(QWidget* widget, QString text);
    void focusLeft(QWidget* widget);
    void focusRight(QWidget* widget);
    void deletePre(QWidget* widget);
    void deleteNext(QWidget* widget);

public slots:
    virtual void textChangedHandle(const QString& text);

protected:
    TokenEdit(const QString& text, int height, QWidget* parent);

    bool event(QEvent* e) override;
    void fitWidth();
    // The field's width for the text it shows.
    virtual int widthFor(const QString& shown) = 0;
};
