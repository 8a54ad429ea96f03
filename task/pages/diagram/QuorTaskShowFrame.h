#pragma once
// One card of the diagram page's strip of recently visited tasks. It keeps its task's uuid with
// the model index, and the page finds the task again by the uuid: a reload rebuilds the nodes.

#include <QFrame>
#include <QModelIndex>
#include <QString>

class QLabel;

class QuorTaskShowFrame : public QFrame {
    Q_OBJECT
public:
    explicit QuorTaskShowFrame(QWidget* parent = nullptr);

    void setModelIndex(const QModelIndex& index) { m_modelIndex = index; }
    void setTaskId(const QString& id) { m_taskId = id; }
    void setShowId(const QString& showId);
    void setTitle(const QString& title);
    void setCreatorName(const QString& name);
    void setPlanEndTime(const QString& time);
    QString taskId() const { return m_taskId; }
    QModelIndex modelIndex() const { return m_modelIndex; }
    QString showIdText() const;
    QString titleText() const;

signals:
    void sigTaskShowSelected(QModelIndex index);
    // The uuid the card stands for; the page resolves it at the click.
    void sigTaskUuidSelected(QString uuid);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_taskId;
    QModelIndex m_modelIndex;
    QLabel* m_showId = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_manager = nullptr;
    QLabel* m_end = nullptr;
};
