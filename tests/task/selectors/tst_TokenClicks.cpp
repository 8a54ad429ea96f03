// Real clicks under an X server (xdotool): a press on a button while a token editor's field still
// holds typed text. The field's focus-out finishes the text, and the one press and release is
// still that button's click. And the last focus-out of a window that is destroyed.
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include "SelectorFixture.h"
#include "task/selectors/MailAddrEdit.h"
#include "task/selectors/MailAddrEditBox.h"
#include "task/selectors/MailAddrList.h"
#include "ui/frame/FlowLayout.h"

class tst_TokenClicks : public QObject {
    Q_OBJECT
    std::unique_ptr<SelectorFixture> m_f;
    Im_UserListManager* m_hub = nullptr;
    QString m_xdotool;

private slots:
    void initTestCase() {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_xdotool.isEmpty())
            QSKIP("xdotool is not installed");
        m_f = std::make_unique<SelectorFixture>();
        m_hub = m_f->loadHub();
        QVERIFY(m_hub);
    }
    void cleanupTestCase() { m_f.reset(); }

    void oneClickWhileATypedAddressFinishes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("suggested");
        QTest::newRow("nothing typed") << "" << false;
        QTest::newRow("no suggestion") << "c@z.cn" << false;
        QTest::newRow("suggestions open") << "wangfang@demo.local" << true;
    }
    void oneClickWhileATypedAddressFinishes() {
        QFETCH(QString, typed);
        QFETCH(bool, suggested);
        QWidget top;
        auto* layout = new QVBoxLayout(&top);
        auto* box = new MailAddrEditBox(&top);
        box->setContactMap(m_hub->allUserItems(), {});
        box->setFixedHeight(37);
        box->setItemHeight(35);
        auto* button = new QPushButton(QStringLiteral("发送"), &top);
        layout->addWidget(box);
        layout->addStretch();
        layout->addWidget(button);
        top.resize(500, 300);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        top.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&top));
        auto* edit = qobject_cast<MailAddrEdit*>(box->flowLayout()->itemAt(0)->widget());
        QVERIFY(edit);
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(edit, typed);
        QTRY_COMPARE(box->suggestionList()->isVisible(), suggested);
        QSignalSpy clicks(button, &QPushButton::clicked);
        const QPoint at = button->mapToGlobal(button->rect().center());
        // Pressed and released as a hand does; "--sync" would wait for a move that does not
        // come when the pointer already is there.
        QCOMPARE(QProcess::execute(m_xdotool,
                                   {QStringLiteral("mousemove"), QString::number(at.x()),
                                    QString::number(at.y()), QStringLiteral("sleep"), QStringLiteral("0.1"),
                                    QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                                    QStringLiteral("0.15"), QStringLiteral("mouseup"), QStringLiteral("1")}),
                 0);
        QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), 1, 3000);
        QStringList addresses;
        box->getValidMailAddrs(addresses);
        QCOMPARE(addresses, typed.isEmpty() ? QStringList() : QStringList{typed});
    }

    // The window goes while its field holds a typed address and the focus: the field's last
    // focus-out makes no token in a box that is being taken down.
    void aWindowDestroyedWithATypedAddress() {
        auto top = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(top.get());
        auto* box = new MailAddrEditBox(top.get());
        layout->addWidget(box);
        top->resize(400, 100);
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top.get()));
        top->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(top.get()));
        auto* edit = qobject_cast<MailAddrEdit*>(box->flowLayout()->itemAt(0)->widget());
        edit->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        edit->insert(QStringLiteral("c@z.cn"));
        top.reset();
    }
};

QTEST_MAIN(tst_TokenClicks)
#include "tst_TokenClicks.moc"
