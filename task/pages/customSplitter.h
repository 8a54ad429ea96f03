#pragma once
// The splitter of the task work page: the list pane keeps its width, the detail pane takes all
// of a resize.

#include <QSplitter>

class customSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit customSplitter(QWidget* parent = nullptr);
    int leftSize() const { return m_leftSize; }
    void setLeftSize(int pos);

public slots:
    void resetLeftSize(int pos, int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_leftSize = 0;
};
