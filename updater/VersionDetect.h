#pragma once
// The updater's first window: asks the server for the newest package and shows either the
// update page (local version, newest build, notes, "立即升级") or the status page, which says
// that this build is the newest or, when the check failed, why, with "重新检查" to ask again.
// The update button checks the package before anything is fetched: its signed description when
// the installation has a key or the reply carries one, else an https address and an MD5 to
// check the file by. Only then does it hide this window and open the download window.

#include <QPointer>

#include "updater/ActGetAppUpdateInfo.h"
#include "updater/ComWidget.h"
#include "updater/UpdateRecords.h"

namespace Ui {
class VersionDetect;
}

namespace upd {

class Download;

class VersionDetect : public ComWidget {
    Q_OBJECT
public:
    explicit VersionDetect(QWidget* parent = nullptr);
    ~VersionDetect() override;

    void checkVersion();
    void showCheckResult(const ActGetAppUpdateInfoRsp& rsp);
    bool hasUpdate() const { return m_hasUpdate; }
    ActGetAppUpdateInfo& action() { return m_action; }
    Download* downloadWindow() const;
    // Whether a package goes by its signed description (else by the reply's MD5).
    static bool isSignedMode(const UpdatePatchInfo& patch);
    // A package without a signed description: false with the text for the user.
    static bool checkPlainPackage(const UpdatePatchInfo& patch, QString* why);
    // Ends the event loop (the download window is done).
    void on_mainQuit();

private slots:
    void on_wnuon_update_pt_clicked();
    void on_wnuon_close_pt_clicked();
    void on_wnuon_retry_pt_clicked();

private:
    Ui::VersionDetect* m_ui;
    ActGetAppUpdateInfo m_action;
    QString m_build;
    ActGetAppUpdateInfoRsp m_rsp;
    bool m_hasUpdate = false;
    QPointer<Download> m_download;
};

void versionCheckCallback(const ActGetAppUpdateInfoRsp& rsp, void* window);

} // namespace upd
