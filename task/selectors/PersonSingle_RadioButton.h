#pragma once
// A radio button that also reports a double click.

#include <QRadioButton>

class PersonSingle_RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit PersonSingle_RadioButton(const QString& text, QWidget* parent = nullptr);

signals:
    void sig_radioButtonDblClick();

protected:
    bool event(QEvent* e) override;
};
