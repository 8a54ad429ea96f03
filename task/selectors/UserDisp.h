#pragma once
// One person token of the person editor: the name and a ";", the user id in its what's-this, a
// second text (short id or mail) in its tooltip. Keys never change it: Delete asks the box to
// remove it, Left and Right move on. A token without id is drawn red.

#include "task/selectors/TokenDisp.h"

class UserDisp : public TokenDisp {
    Q_OBJECT
public:
    UserDisp(const QString& text, const QString& tooltip, const QString& id, int height,
             QWidget* parent = nullptr);

    void setUser(const QString& text, const QString& mail, const QString& id);
    QString tokenId() const override { return whatsThis(); }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void fitWidth();
    void setTextColour(const QColor& colour);
};
