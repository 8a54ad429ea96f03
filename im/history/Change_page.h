#pragma once
// The page navigator of the history window: first, previous, next and last page around an edit
// that holds the current page. It only announces the page asked for; the window shows it.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class Change_page : public QWidget {
    Q_OBJECT
public:
    explicit Change_page(QWidget* parent = nullptr);

    // Makes the last page current.
    void setPageCount(int count);
    void setCurrentPage(int page);
    // 0 when the edit holds no number.
    int currentPageNumber() const;
    int pageCount() const { return m_pageCount; }

    QLineEdit* pageEdit() const { return m_edit; }
    QLabel* pageLabel() const { return m_pageLabel; }

signals:
    void pageIndexChange(int index);

private slots:
    void on_cp_firstpage_pushButton_clicked();
    void on_cp_pageindex_lineEdit_textChanged(const QString& arg1);
    void on_cp_previouspage_pushButton_clicked();
    void on_cp_finalpage_pushButton_clicked();
    void on_cp_nextpage_pushButton_clicked();
    void on_cp_pageindex_lineEdit_returnPressed();

private:
    void setBackwardUsable(bool usable);
    void setForwardUsable(bool usable);
    void askFor(int page);

    int m_pageCount = 1;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_final = nullptr;
    QLineEdit* m_edit = nullptr;
    QLabel* m_pageLabel = nullptr;
};
