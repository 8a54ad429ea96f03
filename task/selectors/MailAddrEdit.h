#pragma once
// A typing field of the mail address editor. A separator typed at its end, Return or leaving the
// field reports the text as finished.

#include "task/selectors/TokenEdit.h"

class MailAddrEdit : public TokenEdit {
    Q_OBJECT
public:
    MailAddrEdit(const QString& text, int height, QWidget* parent = nullptr);

public slots:
    void textChangedHandle(const QString& text) override;
    void editingFinishedHandle();

protected:
    int widthFor(const QString& shown) override;
};
