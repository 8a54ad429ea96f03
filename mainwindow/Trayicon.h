#pragma once
// The notification-area icon while a user is signed in: the icon follows the presence, the tool
// tip names the user and two notice settings, the menu sets the presence, switches the sound,
// opens the main window and quits.

#include "app/SessionValues.h"

#include <QStringList>
#include <QSystemTrayIcon>
#include <QWidget>

class QAction;
class QMenu;

class Trayicon : public QWidget {
    Q_OBJECT
public:
    enum Entry { Online, Leave, Busy, Offline, Sound, Open, Quit };

    explicit Trayicon(QWidget* parent = nullptr);
    ~Trayicon() override;

    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QMenu* menu() const { return m_menu; }
    QAction* action(Entry e) const { return m_actions[e]; }
    QString iconPath() const { return m_iconPath; }
    UserStatus currentStatus() const { return m_status; }
    QString toolTipText() const;
    // Icon of a presence, empty for one that keeps the icon.
    static QString iconForStatus(int status);

signals:
    void sig_userStatusChange(UserStatus status);
    void sig_closeVoice();
    void sig_openMainDisplay();
    void sig_quit();

public slots:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void on_changeTrayIconDisplaySig(UserStatus status);
    void on_UserInfoUpdate(QString uid);
    void slots_getTrayMenuClicked();
    void getToolTipContentChangeSig(int index, bool selectvalue);
    void on_getShowReloginMessageSig(bool show);
    void slotVoiceNoticeChange();

private:
    void setIconPath(const QString& path);
    void setSoundIcon();
    void rebuildToolTip();

    QAction* m_actions[7] = {};
    QMenu* m_menu;
    QSystemTrayIcon* m_tray;
    QStringList m_lines;
    QString m_iconPath;
    UserStatus m_status = UserStatus(1);
};
