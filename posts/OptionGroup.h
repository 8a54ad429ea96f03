#pragma once
// One added vote option of the post editor: a label, a text line and a delete button, laid out
// by the editor in a row of its option grid. The row is no widget itself; its widgets go with it.

#include <QObject>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent = nullptr);
    ~OptionGroup() override;

    QLabel* label() const { return m_label; }
    QLineEdit* edit() const { return m_edit; }
    QPushButton* deleteButton() const { return m_deleteBtn; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

signals:
    void sigDelete();

private:
    // Guarded: the editor's frame may delete the widgets first when the window goes.
    QPointer<QLabel> m_label;
    QPointer<QLineEdit> m_edit;
    QPointer<QPushButton> m_deleteBtn;
    int m_id = 0;
};
