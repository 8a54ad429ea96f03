// A running request is let go from the event loop or with its owner.

#include "app/RunningRequest.h"

#include <QPointer>
#include <QtTest>

class tst_RunningRequest : public QObject {
    Q_OBJECT

private slots:
    // Let go from inside its own answer: the action must outlive the call.
    void releaseIsDeferredAndEmptiesTheHandle() {
        QPointer<QObject> action = new QObject;
        RunningRequest request(action);
        const RunningRequest copy = request;
        QVERIFY(request.isRunning());
        QVERIFY(request == copy);
        request.release();
        QVERIFY(!request);
        QVERIFY(action);
        // Until it goes it answers nobody.
        QVERIFY(action->signalsBlocked());
        QVERIFY(copy.isRunning());
        QTRY_VERIFY(!action);
        QVERIFY(!copy);
        request.release(); // nothing left to let go
    }

    void goesWithItsOwner() {
        QPointer<QObject> action = new QObject;
        auto* owner = new QObject;
        RunningRequest(action).releaseWith(owner);
        QTest::qWait(10);
        QVERIFY(action);
        delete owner;
        QVERIFY(action->signalsBlocked());
        QTRY_VERIFY(!action);
    }
};

QTEST_GUILESS_MAIN(tst_RunningRequest)
#include "tst_RunningRequest.moc"
