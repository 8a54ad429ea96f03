#pragma once
// The updater's download window: the save path (checked as it is typed), the download with
// progress, then the installation of the verified package; its quit signal ends the updater.
// Closing it in any way asks first, since stopping the download stops the update.

#include "updater/ActFileDownload.h"
#include "updater/ComWidget.h"
#include "updater/UpdateManifest.h"
#include "updater/UpdateRecords.h"

namespace Ui {
class Download;
}

namespace upd {

class Download : public ComWidget {
    Q_OBJECT
public:
    Download(const UpdatePatchInfo& patch, const UpdateManifest& manifest, QWidget* parent = nullptr);
    ~Download() override;

    ActFileDownload& action() { return m_action; }
    void showRequestPage();
    void setProgress(qint64 received, qint64 total);
    void finished(const ActFileDownloadRsp& rsp);
    // A package with a signed description; else it goes by the check reply's MD5 alone.
    bool isSignedPackage() const { return !m_manifest.file.isEmpty(); }

signals:
    void sigMainQuit();

private slots:
    void on_pathEdit_lineEdit_textChanged(const QString& text);
    void on_pathEdit_pushBtn_clicked();
    void on_startDownload_pushBtn_clicked();
    void on_cancel_pushBtn_clicked();
    void on_download_prgBar_valueChanged(int value);
    void on_dl_minipsuhBtn_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::Download* m_ui;
    ActFileDownload m_action;
    UpdatePatchInfo m_patch;
    UpdateManifest m_manifest;
    QString m_packageUrl;
    QString m_packageName;
};

void downloadProgressCallback(qint64 received, qint64 total, void* window);
void downloadFinishedCallback(const ActFileDownloadRsp& rsp, void* window);

} // namespace upd
