/*
 * Runs the update check and passes an accepted package on to the download window. The constructor
 * sets up the pages and starts the check at once; the reply returns through versionCheckCallback()
 * to showCheckResult(), which keeps it in m_rsp. A click on the update button works from that kept
 * reply, and the download window's sigMainQuit ends the event loop.
 */
#include "updater/VersionDetect.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

#include "ui_VersionDetect.h"
#include "updater/ConfigXml.h"
#include "updater/Download.h"
#include "updater/UpdMessageBox.h"
#include "updater/UpdSettings.h"
#include "updater/UpdUrls.h"
#include "updater/UpdateManifest.h"

namespace upd {

// The request carries the window as an untyped pointer. The cast back is unchecked, so `window`
// must be a VersionDetect or null.
void versionCheckCallback(const ActGetAppUpdateInfoRsp& rsp, void* window) {
    if (window)
        static_cast<VersionDetect*>(window)->showCheckResult(rsp);
}

VersionDetect::VersionDetect(QWidget* parent) : ComWidget(parent), m_ui(new Ui::VersionDetect) {
    m_ui->setupUi(centralWidget());
    // Ties the on_<widget>_<signal> slots to the widgets by name, so it must follow setupUi().
    // Renaming a widget or a slot breaks the tie without a compile error.
    QMetaObject::connectSlotsByName(this);
    setFixedContentSize(450, 320);
    hideMaxButton();
    setStyleSheet(readTextFile(QStringLiteral(":/qss/update.qss")));
    setTitle(QStringLiteral("软件升级"));
    // Must run before checkVersion(), because updateCheckUrl() is empty until then.
    initUpdateUrls();
    m_hasUpdate = false;
    m_ui->wnuon_TextEdit_DescribeInfo->setWordWrapMode(QTextOption::WordWrap);
    m_ui->wnuon_retry_pt->hide();
    checkVersion();
}

VersionDetect::~VersionDetect() {
    // The request holds a bare pointer to this window, so it is cancelled before the widgets go.
    m_action.cancel();
    // The QPointer is null once the download window has been destroyed, so it is not deleted
    // twice.
    if (m_download)
        m_download->deleteLater();
    delete m_ui;
}

void VersionDetect::checkVersion() {
    // Read again for each check and used by the update click as the local build. Text that is not
    // a number counts as 0 there, so every valid package build is then higher.
    m_build = readLocalBuildId();
    m_action.request(m_build, &versionCheckCallback, this);
}

void VersionDetect::showCheckResult(const ActGetAppUpdateInfoRsp& rsp) {
    // A copy, because the update click comes after this call has returned.
    m_rsp = rsp;
    const QString local =
        QStringLiteral("本机阔文软件版本：") + readLocalAppVersion() + QStringLiteral(" Beta版");
    if (rsp.hasUpdate) {
        m_ui->wnuon_stackedWidget->setCurrentWidget(m_ui->wnuon_updateversion_page);
        m_ui->wnuon_localversion_lb->setText(local);
        m_ui->wnuon_lastestversion_lb->setText(QStringLiteral("当前阔文最新版本：") + rsp.patch.build);
        // Plain notes shown as HTML would lose their line breaks.
        if (Qt::mightBeRichText(rsp.patch.desc))
            m_ui->wnuon_TextEdit_DescribeInfo->setHtml(rsp.patch.desc);
        else
            m_ui->wnuon_TextEdit_DescribeInfo->setPlainText(rsp.patch.desc);
        m_hasUpdate = true;
    } else {
        m_ui->wnuon_stackedWidget->setCurrentWidget(m_ui->wnuon_currentversionstatus_page);
        m_ui->wnuon_currentversion_lb->setText(local);
        // A check that did not get the server's answer knows nothing of newer builds: it says
        // what went wrong and may be asked again, rather than calling this build the newest.
        const bool failed = !rsp.isSucced;
        m_ui->wnoun_localstatusexplain_lb->setText(
            failed ? rsp.msg : QStringLiteral("当前没有可用更新。您正在使用的 阔文软件 是最新版。"));
        m_ui->wnuon_retry_pt->setVisible(failed);
        m_hasUpdate = false;
    }
}

bool VersionDetect::isSignedMode(const UpdatePatchInfo& patch) {
    // One of the three is enough. With a key installed, a reply without a manifest still goes to
    // UpdateManifest::check() and fails there, so leaving out the signature does not lead to the
    // MD5 path.
    return !UpdSettings::publicKey().isEmpty() || !patch.manifest.isEmpty() || !patch.signature.isEmpty();
}

bool VersionDetect::checkPlainPackage(const UpdatePatchInfo& patch, QString* why) {
    static const QRegularExpression md5(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    const QUrl url(patch.url, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // Only the MD5 of the reply vouches for the file, so the reply and the file must come over
    // https; plain http only when the updater was started with "http" on purpose.
    const bool schemeOk =
        scheme == QLatin1String("https") || (scheme == QLatin1String("http") && !useHttpsScheme());
    if (!url.isValid() || url.host().isEmpty() || !schemeOk) {
        *why = QStringLiteral("升级包地址无效或不是 https 地址，已拒绝升级：") + patch.url;
        return false;
    }
    if (!md5.match(patch.md5).hasMatch()) {
        *why = QStringLiteral("升级包没有有效的 MD5 校验值，已拒绝升级。");
        return false;
    }
    return true;
}

void VersionDetect::on_wnuon_update_pt_clicked() {
    // Stays as constructed on the MD5 path, with size 0 and an empty sha256, and goes to the
    // download window like that.
    UpdateManifest manifest;
    QString why;
    if (isSignedMode(m_rsp.patch)) {
        // With a key or a signed description, nothing is fetched that the key does not vouch for.
        if (!UpdateManifest::check(m_rsp.patch, UpdSettings::publicKey(), UpdSettings::platform(),
                                   m_build.toInt(), manifest, &why)) {
            execOkBox(this, QStringLiteral("软件升级"), why);
            return;
        }
    } else if (!checkPlainPackage(m_rsp.patch, &why)) {
        execOkBox(this, QStringLiteral("软件升级"), why);
        return;
    }
    hide();
    m_download = new Download(m_rsp.patch, manifest);
    connect(m_download, &Download::sigMainQuit, this, &VersionDetect::on_mainQuit);
    m_download->show();
}

Download* VersionDetect::downloadWindow() const { return m_download; }

void VersionDetect::on_wnuon_close_pt_clicked() { close(); }

void VersionDetect::on_wnuon_retry_pt_clicked() {
    // Hidden until the answer arrives, so a second check cannot be started from here meanwhile;
    // showCheckResult() brings it back if the check fails.
    m_ui->wnuon_retry_pt->hide();
    m_ui->wnoun_localstatusexplain_lb->clear();
    checkVersion();
}

void VersionDetect::on_mainQuit() { QCoreApplication::exit(0); }

} // namespace upd
