// A person's own picture after the client starts again on the same computer: lina signs in once
// in a second process, which fetches her picture, and signs out; signed in again here, a client
// just started, her title shows that picture from the first moment, not a text avatar.
#include "app/UserPaths.h"
#include "mainwindow/MainHead.h"
#include "mainwindow/MainWindow.h"
#include "tests/chatwin/DemoPeerProcess.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/localservice/DemoClient.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "ui/frame/RoundImageWidget.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "workplace/Workplace.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class tst_OwnHeadAfterRestart : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    ModalBoxAnswerer m_boxes;

private slots:
    void initTestCase() {
        QVERIFY(m_service.start(m_dir.filePath(QStringLiteral("service"))));
        demoUseService(m_service.settingsPath());
        qApp->setQuitOnLastWindowClosed(false);
    }

    void ownPictureShownAtOnceAfterARestart() {
        DemoPeerProcess first;
        first.start(m_service.settingsPath(), QDir::homePath(), QStringLiteral("lina"));
        QCOMPARE(first.take(QStringLiteral("SIGNED"), 60000), QStringLiteral("SIGNED"));
        first.tell(QStringLiteral("HEAD"));
        const QString picture = first.take(QStringLiteral("HEAD"), 20000).mid(5);
        first.stop();
        QVERIFY2(picture.contains(QLatin1String("/HeadIco/")) && QFileInfo(picture).isFile(),
                 qPrintable(picture));

        auto workplace = std::make_unique<Workplace>();
        MainWindow& main = workplace->mainWindow();
        QString missing;
        QVERIFY2(demoSignIn(main, QStringLiteral("lina"), 50000, {}, &missing), qPrintable(missing));
        const auto* head = qobject_cast<MainHead*>(main.titleStrip()->head());
        QVERIFY(head);
        QCOMPARE(head->photo()->imagePath(), picture);
        main.on_MainQuit();
        QTest::qWait(200);
    }
};

QTEST_MAIN(tst_OwnHeadAfterRestart)
#include "tst_OwnHeadAfterRestart.moc"
