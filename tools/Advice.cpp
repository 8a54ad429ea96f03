/*
 * Builds the feedback window and sends the editor's HTML as one request at a time. A click on the
 * commit button reads the text through readHtml, disables the button and starts an ActAdvice; its
 * answer arrives in slotActAdviceHandle, which either enables the button for another try or closes
 * the window and thanks the user. The customer service label works as a link through the event
 * filter.
 */
#include "tools/Advice.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CustomerService.h"
#include "app/InstallSettings.h"
#include "posts/ActAdvice.h"
#include "tools/DialogPrompts.h"
#include "web/KindEditorView.h"

void AdviceForm::setupUi(QWidget* content) {
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ad_style_frame = new QFrame(content);
    ad_style_frame->setObjectName(QStringLiteral("ad_style_frame"));
    auto* top = new QVBoxLayout(ad_style_frame);
    top->setContentsMargins(16, 12, 16, 8);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    const QFont font(QStringLiteral("Microsoft YaHei UI"), 10);
    label = new QLabel(QStringLiteral("请将您使用过程中遇到的问题、建议、意见，提交给我们。或者联系"),
                       ad_style_frame);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(font);
    ad_customerServiceLb = new QLabel(QStringLiteral("【在线客服】"), ad_style_frame);
    ad_customerServiceLb->setObjectName(QStringLiteral("ad_customerServiceLb"));
    ad_customerServiceLb->setFont(font);
    ad_customerServiceLb->setCursor(Qt::PointingHandCursor);
    label_3 =
        new QLabel(QStringLiteral("，联系电话：") + InstallSettings::text(QStringLiteral("support/telephone"),
                                                                          QStringLiteral("400-800-0000")),
                   ad_style_frame);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setFont(font);
    line->addWidget(label);
    line->addWidget(ad_customerServiceLb);
    line->addWidget(label_3);
    line->addStretch(1);
    top->addLayout(line);
    label_2 = new QLabel(QStringLiteral("感谢您关注并使用阔文！"), ad_style_frame);
    label_2->setObjectName(QStringLiteral("label_2"));
    top->addWidget(label_2);
    v->addWidget(ad_style_frame);
    kindedit_frame = new QFrame(content);
    kindedit_frame->setObjectName(QStringLiteral("kindedit_frame"));
    // Left empty here; the constructor puts the editor into it.
    kindedit_horizontalLayout = new QHBoxLayout(kindedit_frame);
    kindedit_horizontalLayout->setObjectName(QStringLiteral("kindedit_horizontalLayout"));
    kindedit_horizontalLayout->setContentsMargins(10, 0, 10, 10);
    v->addWidget(kindedit_frame, 1);
    bottom_widget = new QWidget(content);
    bottom_widget->setObjectName(QStringLiteral("bottom_widget"));
    // Makes the widget paint the background and top border that the constructor's style sheet
    // gives it.
    bottom_widget->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(bottom_widget);
    bar->setContentsMargins(10, 8, 10, 8);
    bar->addStretch(1);
    commit_btn = new QPushButton(QStringLiteral("提交"), bottom_widget);
    commit_btn->setObjectName(QStringLiteral("commit_btn"));
    commit_btn->setFixedSize(62, 24);
    bar->addWidget(commit_btn);
    v->addWidget(bottom_widget);
}

Advice::Advice(const WebViewDeps& deps, QWidget* parent) : ComWidget(parent), m_ui(new AdviceForm) {
    m_ui->setupUi(centralWidget());
    connect(m_ui->commit_btn, &QPushButton::clicked, this, &Advice::on_commit_btn_clicked);
    m_editor = new KindEditorView(QStringLiteral("哪里有问题，快来告诉我们吧！"), deps, m_ui->kindedit_frame);
    m_ui->kindedit_horizontalLayout->addWidget(m_editor);
    m_editor->setFocus();
    // Goes through a replaceable function, so on_commit_btn_clicked does not depend on the web
    // editor itself.
    readHtml = [this] { return m_editor->getHtml(); };
    setWinTitle(QStringLiteral("意见反馈"));
    setMinButtonVisible(false);
    setMaxButtonVisible(false);
    setResizeLocked(1);
    // This selector also reaches frames nested inside kindedit_frame. The next one is tied to an
    // object name, so the labels in ad_style_frame, which are QFrames too, are left out.
    m_ui->kindedit_frame->setStyleSheet(QStringLiteral("QFrame{background:white;}"));
    m_ui->ad_style_frame->setStyleSheet(QStringLiteral("QFrame#ad_style_frame{background: white;}"));
    m_ui->commit_btn->setStyleSheet(
        QStringLiteral("QPushButton{border: 1px solid #b2b2b2;}QPushButton:hover{border:none;background: "
                       "#3996dc;color: white;}"));
    m_ui->bottom_widget->setStyleSheet(
        QStringLiteral("QWidget#bottom_widget{border-top: 1px solid #dedede;background: #f5f5f5;}"));
    resize(clampToScreen(800, 620));
    // QLabel has no clicked signal, so presses are caught in eventFilter.
    m_ui->ad_customerServiceLb->installEventFilter(this);
    QFont underlined = m_ui->ad_customerServiceLb->font();
    underlined.setUnderline(true);
    m_ui->ad_customerServiceLb->setFont(underlined);
}

Advice::~Advice() {
    delete m_request;
    if (m_editor)
        m_editor->deleteLater();
    delete m_ui;
}

// Reacts to a press of any mouse button on the label, then passes the event on, so the label and
// the base class still handle it.
bool Advice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->ad_customerServiceLb && event->type() == QEvent::MouseButtonPress)
        CustomerService::openCustomerServiceChat();
    return ComWidget::eventFilter(watched, event);
}

void Advice::on_commit_btn_clicked() {
    const QString html = readHtml ? readHtml() : QString();
    // Only an empty string is refused; markup without visible text counts as content. An unset
    // readHtml also ends up here.
    if (html.isEmpty()) {
        DialogPrompts::show(DialogPrompts::OkBoxForObject, this, QStringLiteral("意见反馈"),
                            QStringLiteral("内容不能为空！"));
        return;
    }
    // Stays disabled until a failure is reported, so a second click cannot replace a request that
    // is still running.
    m_ui->commit_btn->setEnabled(false);
    // A failed request is kept until the next try or the destructor, because slotActAdviceHandle
    // runs inside that request's own signal and must not delete it. On the first try this is null,
    // which delete ignores.
    delete m_request;
    m_request = new ActAdvice;
    // Connected, and the content set, before start(), so no answer can come too early.
    connect(m_request, &ActAdvice::sigGetHttpResult, this,
            [this](const ActAdviceRsp& rsp) { slotActAdviceHandle(rsp.error); });
    m_request->setContent(html);
    m_request->start();
}

void Advice::slotActAdviceHandle(int result) {
    if (result != 0) {
        DialogPrompts::show(DialogPrompts::AskOneButtonBox, this, QStringLiteral("提示"),
                            QStringLiteral("提交失败！"), QStringLiteral("关闭"));
        // The editor is not cleared, so the user can send the same text again.
        m_ui->commit_btn->setEnabled(true);
        return;
    }
    // The thank-you box gets no parent, so it does not depend on the window just closed, and no
    // member is used after close().
    close();
    DialogPrompts::show(
        DialogPrompts::IconBox, nullptr, QStringLiteral("提示"),
        QStringLiteral(
            "提交成功！我们会重视您反馈的意见，通过不断改进为您提供更贴心的服务。感谢关注阔文软件！"),
        QStringLiteral("关闭"));
}
