#include "tools/ConnectUsWin.h"

#include <QBitmap>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "app/InstallSettings.h"
#include "tools/CationFrame.h"
#include "tools/DialogPrompts.h"

namespace {
QString supportText(const char* key, const char* fallback) {
    return InstallSettings::text(QString::fromLatin1(key), QString::fromUtf8(fallback)).toHtmlEscaped();
}
} // namespace

QString ConnectUsWin::supportMail() {
    return InstallSettings::text(QStringLiteral("support/mail"), QStringLiteral("support@quorvane.local"));
}

QString ConnectUsWin::instructionHtml() {
    return QStringLiteral("<p style=\"font-size:14px; font-weight:600;\">阔文企业任务管理 产品支持服务</p>"
                          "<p style=\"font-size:13px;\">感谢使用阔文软件！</p>"
                          "<p style=\"font-size:13px;\">如有产品咨询或其他联系事项，请与我们联系。</p><p></p>"
                          // The contact lines in the size of the lines above: in the label's own
                          // larger font they run past its foot and cut "客服邮箱：" in half.
                          "<p style=\"font-size:13px;\">地址：%1</p><p style=\"font-size:13px;\">电话：%2</p>"
                          "<p style=\"font-size:13px;\">QQ客服：%3（工作日9:00—18:00在线）</p>"
                          "<p style=\"font-size:13px;\">客服邮箱：</p>")
        .arg(supportText("support/address", "杭州市西湖区文三路 100 号"),
             supportText("support/telephone", "400-800-0000"), supportText("support/qq", "800000000"));
}

ConnectUsWin::ConnectUsWin(QWidget* parent) : QDialog(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ConnectDialog"));
    resize(421, 313);
    setCursor(Qt::ArrowCursor);
    setStyleSheet(
        QStringLiteral("QDialog#ConnectDialog{border: 1px groove gray; border-radius: 3px; background: "
                       "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(198,184,184), stop:1 "
                       "rgba(255,255,255,250));}"));
    m_instruction = new QLabel(this);
    m_instruction->setObjectName(QStringLiteral("instruction"));
    m_instruction->setGeometry(20, 40, 380, 220);
    m_instruction->setWordWrap(true);
    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("linklabel"));
    m_link->setGeometry(92, 262, 300, 22);
    QFont f = m_link->font();
    f.setPointSize(10);
    m_link->setFont(f);
    m_link->setCursor(Qt::PointingHandCursor);
    setWindowTitle(QStringLiteral("ConnectDialog"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_instruction->setOpenExternalLinks(true);
    m_instruction->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    m_caption = new CationFrame(this);
    m_caption->setGeometry(1, 1, 417, 28);
    m_instruction->setText(instructionHtml());
    QBitmap mask(size());
    mask.fill(Qt::color0);
    {
        QPainter p(&mask);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::color1);
        p.drawRoundedRect(rect(), 5, 5);
    }
    setMask(mask);
    connect(m_caption, &CationFrame::CationFramebutton, this, &QDialog::close);
    m_link->setStyleSheet(
        QStringLiteral("QLabel#linklabel{color:#00aaff;text-decoration: underline;}"
                       "QLabel#linklabel:hover{color:#ff0000;text-decoration: underline;}"));
    m_link->setText(supportMail());
    m_link->installEventFilter(this);
}

ConnectUsWin::~ConnectUsWin() = default;

bool ConnectUsWin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_link && event->type() == QEvent::MouseButtonRelease) {
        DialogPrompts::current().openUrl(
            QUrl(QStringLiteral("mailto:") + m_link->text(), QUrl::TolerantMode));
    }
    return QDialog::eventFilter(watched, event);
}

void ConnectUsWin::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    event->accept();
}

void ConnectUsWin::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    move(event->globalPos() - m_dragOffset);
    event->accept();
}
