#pragma once
// Small interaction helpers: result-button styling, single/double click telling, a splitter.

#include <QElapsedTimer>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QSplitter>
#include <QTimer>

#include <functional>

class QPushButton;

// Result buttons of a dialog: one stands out in blue, the others are plain; a pressed button
// becomes the one that stands out.
class ResultPbStyle : public QObject {
    Q_OBJECT
public:
    // Buttons as separate arguments, ended by a null pointer.
    explicit ResultPbStyle(QPushButton* first, ...);
    explicit ResultPbStyle(const QList<QPushButton*>& buttons);

    QList<QPushButton*> buttons() const { return m_buttons; }

    static const QString& primaryStyle();
    static const QString& secondaryStyle();

private slots:
    void onButtonPressed();

private:
    void addButton(QPushButton* button);

    QList<QPushButton*> m_buttons;
};

// Tells a single click from a double click on an item view: a single click is reported 150 ms
// after the view reported it, a quick double click is reported at once and its first click never.
class DistinguishClickForTreeView : public QObject {
    Q_OBJECT
public:
    DistinguishClickForTreeView();

    // Tests give a clock of their own (milliseconds); the default is a monotonic stopwatch.
    void setClock(std::function<qint64()> clock);
    bool isWaiting() const { return m_timer.isActive(); }

signals:
    void sigClicked(QModelIndex index);
    void sigDoubleClicked(QModelIndex index);

public slots:
    void slotClicked(QModelIndex index);
    void slotDoubleClicked(QModelIndex index);
    void slotClickTimeOut();

private:
    qint64 now() const;

    std::function<qint64()> m_clock;
    QElapsedTimer m_realClock;
    qint64 m_started = 0;
    QTimer m_timer;
    QModelIndex m_pending;
    bool m_doubleHandled = false;
};

// A splitter that keeps its first pane at a remembered size when it is resized.
class ImSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit ImSplitter(int firstPaneSize, QWidget* parent = nullptr);
    void moveFirstHandle(int pos);
    int firstPaneSize() const { return m_firstPaneSize; }

public slots:
    void resetLeftSize(int pos, int index);
    void resizeExpandIm();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_firstPaneSize;
};
