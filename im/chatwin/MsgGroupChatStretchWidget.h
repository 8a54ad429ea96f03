#pragma once
// The 6-pixel handle at the left edge of the member list that collapses and expands it.

#include <QWidget>

class QFrame;
class QLabel;

class MsgGroupChatStretchWidget : public QWidget {
    Q_OBJECT
public:
    explicit MsgGroupChatStretchWidget(QWidget* parent = nullptr);
    ~MsgGroupChatStretchWidget() override;

    // 0 the hover look, 1 the plain look.
    void setHoverLook(int look);
    bool isExpanded() const { return m_expanded; }
    QLabel* stretchLabel() const { return m_label; }
    QFrame* styleFrame() const { return m_frame; }

signals:
    void sigStretchStartUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* m_frame = nullptr;
    QLabel* m_label = nullptr;
    bool m_expanded = true;
};
