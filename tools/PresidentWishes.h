#pragma once
// The culture wish editor: the controller fetches the stored wish, opens the editor window,
// publishes what the user submits and reports the end of the exchange with sig_finished.

#include <QObject>
#include <QPointer>
#include <QString>

#include "posts/PostRecords.h"
#include "tools/PreWishesAttr.h"
#include "tools/Widget_PresidentWishes.h"
#include "ui/frame/StandaloneWindow.h"

class ActHopeWordGet;
class ActHopewordNew;

class PresidentWishes : public QObject, public StandaloneWindow {
    Q_OBJECT
public:
    explicit PresidentWishes(QObject* parent = nullptr);
    ~PresidentWishes() override;

    Widget_PresidentWishes* window() const { return m_window; }
    const PreWishesAttr& attribute() const { return m_attr; }
    static QString defaultContent() { return QStringLiteral("让工作快起来！（设置里可改）"); }

signals:
    void sig_finished();

public slots:
    // Brings the editor to the front; nothing while the fetch still runs.
    void raiseWindow() override;
    void on_getWpwClose();
    void on_getWpwSubmit(PreWishesAttr attr);
    void slotDeleteWpwWin(int result);
    void slotCreateWpwWin(int result, const QList<HopeWordItem>& wishes);

private:
    QPointer<Widget_PresidentWishes> m_window;
    // Owned; deleting one abandons its request, so no answer reaches a deleted controller.
    ActHopeWordGet* m_fetch = nullptr;
    ActHopewordNew* m_publish = nullptr;
    PreWishesAttr m_attr;
};
