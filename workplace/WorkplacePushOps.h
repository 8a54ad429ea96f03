#pragma once
// The push manager's neighbours: the session's task and mail synchronisations, the contacts hub
// of the moment (asked at each call) for people and its complete loads, the main window's corner
// notices and the mail client's detail window.

#include "im/sync/PushOps.h"

class SessionSyncs;

class WorkplacePushOps : public PushOps {
public:
    // The runs go to the synchronisations `syncs` answers at the time (none outside a session);
    // it outlives the ops.
    explicit WorkplacePushOps(const SessionSyncs& syncs) : m_syncs(syncs) {}
    void startTaskSync(bool withComment, bool withUnread) override;
    void syncInBox() override;
    bool findUser(const QString& userId, DirectoryItem* out) override;
    void whenContactsLoaded(QObject* context, std::function<void()> onLoaded) override;
    NoticePopup* showNotice(const PushNotice& notice, int disappearMs) override;
    void updateNotice(NoticePopup* shown, const PushNotice& notice, int disappearMs) override;
    void openMailDetail(const QString& mailId, const QString& title) override;

private:
    const SessionSyncs& m_syncs;
};
