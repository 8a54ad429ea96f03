#pragma once
// One vote option row of the colleague-circle editor: its number, its text and a delete button.

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class OptionCell : public QWidget {
    Q_OBJECT
public:
    explicit OptionCell(QWidget* parent = nullptr);
    ~OptionCell() override;

    void setOptionPrompt(const QString& text);
    QString optionPrompt() const;
    QString getOptionContent() const;
    QLineEdit* contentEdit() const { return m_pOptionContentLEdit; }
    QPushButton* deleteButton() const { return m_pOptionDeletePBtn; }
    // Shows or hides the delete button; each call keeps 25 pixels at the end of the row.
    void setDeleteBtnVisible(bool visible);

signals:
    void sigDeleteOptionCell();

private slots:
    void slotClickedDeletePBtn();

private:
    QLabel* m_pOptionPromptLabel;
    QLineEdit* m_pOptionContentLEdit;
    QPushButton* m_pOptionDeletePBtn;
    QHBoxLayout* m_pLayout;
};
