#pragma once
// One result row of the search popup: a round image, a title and a text. A click picks it;
// resting on a task row for 300 ms asks for the task's preview, leaving it dismisses that.

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace Ui {
class AdvancedSearchBody;
}

// One result row: section name, title, id, image path, text.
struct SearchResultRow {
    QString section;
    QString title;
    QString id;
    QString image;
    QString text;
};

class AdvancedSearchBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPreviewDelayMs = 300;

    explicit AdvancedSearchBody(QWidget* parent = nullptr);
    ~AdvancedSearchBody() override;

    void setData(const SearchResultRow& row);
    SearchResultRow data() const { return m_row; }
    void setNameText(const QString& text, const QFont& font);
    void setContentText(const QString& text, const QFont& font);
    void addRoundImage(const QString& path, int width, int height);
    QString nameText() const;
    QString contentText() const;
    bool isPreviewTimerActive() const { return m_timer->isActive(); }

signals:
    void sigItemSelected(QString strHeadName, QString strId);
    void sigRequestPreViewTaskInfo(QString taskId);
    void sigRequestPreViewTaskInfoDismiss(QString taskId);

public slots:
    void slotTimerShot();

protected:
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Ui::AdvancedSearchBody* ui;
    SearchResultRow m_row;
    QColor m_background = Qt::white;
    QTimer* m_timer = nullptr;
    bool m_hovered = false;
};
