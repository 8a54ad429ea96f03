#pragma once
// One chosen member in the discussion-group editor: a round 24×24 head and the name (marked
// "(离职)" for a colleague who left). A click selects the member, a double click removes it;
// both go out through the editors' shared signal object with the window's identifier.

#include <QWidget>

class Frame;
class Im_UserItem;
class QLabel;
class RoundImageWidget;

class Stafflistcell : public QWidget {
    Q_OBJECT
public:
    Stafflistcell(const QString& windowId, Im_UserItem* item, QWidget* parent = nullptr);

    Im_UserItem* item() const { return m_item; }
    Frame* frame() const { return m_frame; }
    QLabel* nameLabel() const { return m_name; }
    RoundImageWidget* head() const { return m_head; }

public slots:
    void on_getSelectSig();
    void on_getMouseDoubleClicked();

private:
    QString m_windowId;
    Im_UserItem* m_item;
    Frame* m_frame = nullptr;
    QLabel* m_name = nullptr;
    RoundImageWidget* m_head = nullptr;
};
