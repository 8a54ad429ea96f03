#pragma once
// The head of one section of the search popup: its name, a count text and, for the tasks, the
// "精确查找" button. A click on the head opens or closes its section.

#include <QWidget>

namespace Ui {
class AdvancedSearchHead;
}

class AdvancedSearchHead : public QWidget {
    Q_OBJECT
public:
    explicit AdvancedSearchHead(QWidget* parent = nullptr);
    ~AdvancedSearchHead() override;

    void setHeadName(const QString& name);
    QString headName() const;
    void setCountText(const QString& text);
    QString countText() const { return m_countText; }
    void setMoreVisible(bool visible);
    bool isMoreVisible() const;

signals:
    void sigMoreBtnClicked(QString btnObjName);
    void sigReSize(QSize sizechanged, QString HeadName);
    void sigHeadClicked(QString HeadName);

public slots:
    void on_pushButton_getMore_clicked();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Ui::AdvancedSearchHead* ui;
    QString m_countText;
};
