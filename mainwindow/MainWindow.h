#pragma once
// The hidden main window. It does the start-up work every later part relies on (records the
// GUI thread, reads the build number, builds the endpoint table, creates the signal hub and the
// messaging engine), then shows the login window and, after a successful login, the signed-in
// state.

#include <QPointer>

#include <memory>
#include <QWidget>

#include "login/Login.h"
class QLabel;
class QSharedMemory;
class Qv_PublicSignal;
class ZulMsgManager;
class ZulHubEngineLink;
class pushMsgManager;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Login* loginWindow() const { return m_login; }
    ZulMsgManager* msgManager() const { return m_zul; }
    bool isSignedIn() const { return m_signedIn; }

signals:
    void sigSignedIn();

private slots:
    void slotLoginSuccess();
    void slotMainQuit();

private:
    Qv_PublicSignal* m_hub = nullptr;
    ZulMsgManager* m_zul = nullptr;
    pushMsgManager* m_push = nullptr;
    std::unique_ptr<ZulHubEngineLink> m_hubLink;
    QSharedMemory* m_ownSegment = nullptr;
    QSharedMemory* m_secondSegment = nullptr;
    QPointer<Login> m_login;
    QLabel* m_signedInLabel = nullptr;
    bool m_signedIn = false;
};
