#include "ui/frame/VerifyCode.h"

#include "app/CommonUtils.h"
#include "ui/frame/VerifyCodeFetchers.h"
#include "ui_VerifyCode.h"

#include <QPixmap>

VerifyCode::VerifyCode(VerifyCodeFetchers* fetchers, QWidget* parent)
    : QWidget(parent), ui(new Ui::VerifyCode) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    if (fetchers)
        m_fetcher = fetchers->newFetcher();
    if (m_fetcher)
        connect(m_fetcher, &VerifyCodeFetcher::sigGetHttpResult, this, &VerifyCode::useVerifyCodeRsp);
}

VerifyCode::~VerifyCode() {
    // A reply still under way is dropped with the fetcher.
    if (m_fetcher)
        m_fetcher->deleteLater();
    delete ui;
}

void VerifyCode::requestCode(const QString& identify) {
    m_identify = identify;
    if (!m_fetcher)
        return;
    m_fetcher->setIdentify(identify);
    m_fetcher->start();
}

QString VerifyCode::codeText() const { return ui->vc_codecontent_le->text(); }

void VerifyCode::setFrameStyleSheet(const QString& sheet) { ui->vc_style_frame->setStyleSheet(sheet); }

void VerifyCode::on_vc_changeicon_pb_clicked() {
    const QString identify = m_identify;
    requestCode(identify);
}

void VerifyCode::useVerifyCodeRsp(const VerifyCodeImageReply& reply) {
    if (!reply.isSucced)
        return;
    const QSize size = ui->vc_codeshow_pb->size();
    QPixmap pixmap;
    pixmap.loadFromData(reply.data);
    if (!pixmap.isNull())
        pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ui->vc_codeshow_pb->setIconSize(size);
    ui->vc_codeshow_pb->setIcon(QIcon(pixmap));
}
