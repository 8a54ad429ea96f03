/*
 * Builds the notification icon with its menu and tool tip and ties them to the hub's signals. A
 * menu click goes out as a signal; a presence click does not touch the icon here, which changes
 * when the hub reports the status back. The tool tip is kept as four lines in m_lines: slots
 * replace one line by its index and rebuildToolTip joins them again. The sound click also saves
 * the setting in the user's file, where the constructor reads it.
 */
#include "mainwindow/Trayicon.h"

#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace {
QString onOff(bool on) { return on ? QStringLiteral("开启") : QStringLiteral("关闭"); }
const QString kUserLine = QStringLiteral("阔文： ");
const QString kSoundLine = QStringLiteral("声音： ");
const QString kNoticeLine = QStringLiteral("消息提醒框： ");
} // namespace

Trayicon::Trayicon(QWidget* parent) : QWidget(parent) {
    struct Def {
        const char* text;
        const char* icon;
    };
    // The rows stand in the order of Entry, because a row's index becomes the action's data and
    // slots_getTrayMenuClicked compares that with the enum: row 4, the sound entry, is Sound = 4.
    const Def defs[7] = {{"我在线上", ":/public/Online12.png"},
                         {"离开", ":/public/Leave12.png"},
                         {"忙碌", ":/public/Busy12.png"},
                         {"离线", ":/public/Offline12.png"},
                         {"关闭声音", nullptr},
                         {"打开主面板", nullptr},
                         {"退出", nullptr}};
    for (int i = 0; i < 7; ++i) {
        m_actions[i] = new QAction(tr(defs[i].text), nullptr);
        if (defs[i].icon)
            m_actions[i]->setIcon(QIcon(QLatin1String(defs[i].icon)));
        m_actions[i]->setData(i);
        connect(m_actions[i], &QAction::triggered, this, &Trayicon::slots_getTrayMenuClicked);
    }
    setSoundIcon();
    m_menu = new QMenu;
    for (int i = 0; i < 7; ++i) {
        m_menu->addAction(m_actions[i]);
        if (i == Offline)
            m_menu->addSeparator();
    }
    m_tray = QSystemTrayIcon::isSystemTrayAvailable() ? new QSystemTrayIcon(QIcon(":/public/LOGO_online.png"))
                                                      : new QSystemTrayIcon;
    m_iconPath =
        QSystemTrayIcon::isSystemTrayAvailable() ? QStringLiteral(":/public/LOGO_online.png") : QString();
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, &Trayicon::iconActivated);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(this, &Trayicon::sig_userStatusChange, hub, &Qv_PublicSignal::on_setUserStatus);
        connect(this, &Trayicon::sig_closeVoice, hub, &Qv_PublicSignal::on_getCloseVoiceSig);
        connect(this, &Trayicon::sig_openMainDisplay, hub, &Qv_PublicSignal::sigOpenMainDisplay);
        connect(this, &Trayicon::sig_quit, hub, &Qv_PublicSignal::sigQuit);
        connect(hub, &Qv_PublicSignal::sigUserStatusChange, this, &Trayicon::on_changeTrayIconDisplaySig);
        connect(hub, &Qv_PublicSignal::sigUserInfoUpdate, this, &Trayicon::on_UserInfoUpdate);
        connect(hub, &Qv_PublicSignal::sigChangeTrayToolTipContents, this,
                &Trayicon::getToolTipContentChangeSig);
        connect(hub, &Qv_PublicSignal::sigShowReloginMessage, this, &Trayicon::on_getShowReloginMessageSig);
        connect(hub, &Qv_PublicSignal::sigVoiceNoticeChange, this, &Trayicon::slotVoiceNoticeChange);
    }

    DBUserInfo info;
    DBUsers* users = DBManager::instance()->userDb();
    // Without a user store or a row for the user the name stays empty until on_UserInfoUpdate
    // fills the line.
    const QString name = users && users->getUserById(getUserId(), info) ? info.name : QString();
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    m_lines =
        QStringList{kUserLine + name,
                    kSoundLine + onOff(settings.value(QStringLiteral("hintvoicenotice"), false).toBool()),
                    kNoticeLine + onOff(settings.value(QStringLiteral("getmessagenotice"), true).toBool()),
                    QStringLiteral("会话消息： 任务栏高亮闪动")};
    rebuildToolTip();
    // Replaces the online icon set above with the one of the current presence before the tray icon
    // becomes visible.
    on_changeTrayIconDisplaySig(getUserStatus());
    m_tray->setVisible(true);
}

Trayicon::~Trayicon() {
    m_tray->hide();
    delete m_tray;
    // The actions and the menu were made without a parent, so they are deleted here. deleteLater
    // matters when the destructor is reached from a menu click, whose action is still on the call
    // stack.
    for (QAction* a : m_actions)
        a->deleteLater();
    m_menu->deleteLater();
}

QString Trayicon::iconForStatus(int status) {
    switch (status) {
    case 0:
        return QStringLiteral(":/public/LOGO_offline.png");
    case 1:
        return QStringLiteral(":/public/LOGO_online.png");
    case 3:
        return QStringLiteral(":/public/LOGO_busy.png");
    case 4:
        return QStringLiteral(":/public/LOGO_leave.png");
    default:
        return QString();
    }
}

QString Trayicon::toolTipText() const { return m_tray->toolTip(); }

void Trayicon::setIconPath(const QString& path) {
    m_iconPath = path;
    m_tray->setIcon(QIcon(path));
}

void Trayicon::setSoundIcon() {
    // The entry reads as switching the sound off, so it bears the mark while the sound is off.
    m_actions[Sound]->setIcon(getHintVoiceNotice() ? QIcon()
                                                   : QIcon(QStringLiteral(":/task/sortmenuselect.png")));
}

void Trayicon::rebuildToolTip() {
    QString text;
    for (const QString& line : qAsConst(m_lines))
        text += line + QLatin1Char('\n');
    m_tray->setToolTip(text);
}

void Trayicon::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick)
        emit sig_openMainDisplay();
}

void Trayicon::on_changeTrayIconDisplaySig(UserStatus status) {
    // A status without an icon, such as 2, keeps the shown one but is still stored in m_status.
    const QString icon = iconForStatus(int(status));
    if (!icon.isEmpty())
        setIconPath(icon);
    m_status = status;
}

void Trayicon::on_UserInfoUpdate(QString uid) {
    // The tool tip names the signed-in user, so updates for other users are ignored.
    if (uid != getUserId())
        return;
    m_lines[0] = kUserLine + getUserName();
    rebuildToolTip();
}

void Trayicon::slots_getTrayMenuClicked() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    switch (action->data().toInt()) {
    case Online:
        emit sig_userStatusChange(UserStatus(1));
        break;
    case Leave:
        emit sig_userStatusChange(UserStatus(4));
        break;
    case Busy:
        emit sig_userStatusChange(UserStatus(3));
        break;
    case Offline:
        emit sig_userStatusChange(UserStatus(0));
        break;
    case Sound: {
        // setHintVoiceNotice comes before setSoundIcon, which reads the value back. The key is the
        // one the constructor reads, so the tool tip shows the choice again at the next start.
        const bool on = !getHintVoiceNotice();
        setHintVoiceNotice(on);
        QSettings(userFilePath(1), QSettings::IniFormat).setValue(QStringLiteral("hintvoicenotice"), on);
        setSoundIcon();
        emit sig_closeVoice();
        getToolTipContentChangeSig(1, on);
        break;
    }
    case Open:
        emit sig_openMainDisplay();
        break;
    case Quit:
        emit sig_quit();
        break;
    default:
        break;
    }
}

void Trayicon::getToolTipContentChangeSig(int index, bool selectvalue) {
    if (index == 1)
        m_lines[1] = kSoundLine + onOff(selectvalue);
    else if (index == 2)
        m_lines[2] = kNoticeLine + onOff(selectvalue);
    else
        return;
    rebuildToolTip();
}

void Trayicon::on_getShowReloginMessageSig(bool show) {
    // The time is in milliseconds and a hint: the system may show the message for longer or
    // shorter.
    m_tray->showMessage(QString(), show ? QStringLiteral("正在登录，请稍候……") : QString(),
                        QSystemTrayIcon::Information, 10000);
}

void Trayicon::slotVoiceNoticeChange() { setSoundIcon(); }
