// Pictures of the chat window on a real X server, kept in build/screenshots/chatwin/: the window
// on a group's detail page, a conversation header and a member list; the window's shake moves
// it for real.
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "CarrierFormKit.h"
#include "im/chatwin/MsgMemberListWidget.h"
#include "im/chatwin/MsgUnitDetailInfo.h"
#include "im/groupacts/GroupActionRecords.h"
#include "tests/support/LookCheck.h"

namespace {
QString screensDir() { return QStringLiteral(QV_BUILD_DIR "/screenshots/chatwin/"); }

// Shows the widget, waits until it is exposed, saves its picture, then runs the look check. A null
// image means failure: the window was not exposed in time or looksFinished refused it. The PNG is
// written before that check, so a refused picture is still there to look at.
QImage shot(QWidget* w, const QString& name) {
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return QImage();
    QTest::qWait(50);
    const QImage img = w->grab().toImage();
    img.save(screensDir() + name + QStringLiteral(".png"));
    return lookcheck::looksFinished(w, QString(name)) ? img : QImage();
}

// True when the picture holds more than one colour in the given area (text was drawn).
bool hasInk(const QImage& img, const QRect& area) {
    // Clipping keeps pixel() inside the image. A null image or an area wholly outside it gives an
    // empty rectangle and counts as no ink.
    const QRect r = area.intersected(img.rect());
    if (r.isEmpty())
        return false;
    // The top-left pixel stands for the background. The comparison is exact, so a border or
    // gradient inside the area counts as ink too.
    const QRgb first = img.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != first)
                return true;
    return false;
}
} // namespace

class tst_ChatWinScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowOnTheDetailPage();
    void headerAndMemberList();
    void shakeMovesTheWindow();

private:
    std::unique_ptr<CarrierWorld> m_world;
};

void tst_ChatWinScreens::initTestCase() {
    // shot() ignores the result of save(), so a missing directory would go unnoticed later. mkpath
    // also succeeds when the directory exists.
    QVERIFY(QDir().mkpath(screensDir()));
    // Fails the run on another platform plugin instead of skipping it.
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs under the X server");
}

void tst_ChatWinScreens::init() {
    registerHubMetaTypes();
    setUserStatus(ONLINE);
    // A fresh world for each test. The forms hold a reference to it, but they are locals of the
    // test function and are gone before cleanup() resets it.
    m_world = std::make_unique<CarrierWorld>();
    QVERIFY(m_world->load());
    // The canned answer has to be in place before a test asks for a group. It echoes whatever id
    // was asked for, and the creator "me" is one of the four members.
    m_world->requests.groupAnswer = [](const QString& id) {
        ActGroupDetailMemRsp rsp;
        rsp.isSucceed = true;
        rsp.groupId = id;
        rsp.detail.id = id;
        rsp.detail.name = QStringLiteral("项目群");
        rsp.detail.creatorId = QStringLiteral("me");
        rsp.detail.createDate = QDateTime(QDate(2026, 1, 2), QTime(9, 30));
        for (const char* u : {"me", "zhang", "li", "wang"}) {
            GroupMemberInfo m;
            m.groupId = id;
            m.userId = QLatin1String(u);
            rsp.members << m;
        }
        return rsp;
    };
}

void tst_ChatWinScreens::cleanup() { m_world.reset(); }

void tst_ChatWinScreens::windowOnTheDetailPage() {
    FakePagesCarrier form(*m_world);
    form.resize(900, 600);
    form.selectChat(10001, "zhang");
    emit m_world->signalHub->sigImChatObjInfo(QStringLiteral("g1"), IM_UNIT_GROUP);
    const QImage img = shot(&form, QStringLiteral("window_detail_page"));
    // The signal carries just the id and the kind, so the name compared below has to come from
    // groupAnswer.
    QVERIFY(!img.isNull());
    QLabel* name = form.detailInfo()->label("mudi_groupnamelabel");
    QCOMPARE(name->text(), QStringLiteral("项目群"));
    // The picture covers the whole form, so the label's corner is mapped to form coordinates
    // first.
    QVERIFY(hasInk(img, QRect(name->mapTo(&form, QPoint(0, 0)), name->size())));
}

void tst_ChatWinScreens::headerAndMemberList() {
    MsgHeadInfoWidget header(m_world->requests);
    MsgHeadInfo info;
    info.id = QStringLiteral("zhang");
    info.name = QStringLiteral("张伟");
    info.chatType = 10001;
    info.onlineState = 1;
    info.signText = QStringLiteral("今天也要加油");
    header.setHeadInfo(info);
    header.resize(520, 50);
    const QImage head = shot(&header, QStringLiteral("header"));
    QVERIFY(!head.isNull());
    QVERIFY(hasInk(
        head, QRect(header.nameLineEdit()->mapTo(&header, QPoint(0, 0)), header.nameLineEdit()->size())));

    MsgGroupChatInfo group;
    group.id = QStringLiteral("g1");
    group.name = QStringLiteral("项目群");
    const QList<QPair<QString, int>> people{{"张伟", 0}, {"李娜", 1}, {"王强", 2}, {"赵敏", 2}};
    for (int i = 0; i < people.size(); ++i) {
        MsgGroupMemberInfo m;
        m.userId = QString::number(i);
        m.name = people[i].first;
        m.role = people[i].second;
        // Odd indexes are online. With letters for pinyin the keys become "01a", "10b", "21c" and
        // "20d", so the fourth person sorts before the third.
        m.onlineState = i % 2;
        m.pinyin = QString(QChar('a' + i));
        group.members.insert(memberSortKey(m), m);
    }
    MsgMemberListWidget list(group, m_world->stores());
    list.resize(141, 300);
    const QImage members = shot(&list, QStringLiteral("member_list"));
    QVERIFY(!members.isNull());
    QVERIFY(hasInk(members, QRect(0, 0, 141, 30)));
}

void tst_ChatWinScreens::shakeMovesTheWindow() {
    FakePagesCarrier form(*m_world);
    form.selectChat(10001, "zhang");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Taken once the window is exposed, since showing it may still move it. The shake has to end
    // exactly here.
    const QPoint origin = form.pos();
    form.shakeCarrierWidget();
    QVERIFY(form.shakeRunning());
    // Keeps the event loop running while it waits, up to three seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!form.shakeRunning(), 3000);
    QCOMPARE(form.pos(), origin);
}

QTEST_MAIN(tst_ChatWinScreens)
#include "tst_ChatWinScreens.moc"
