/*
 * Holds what the post editors share: form set-up, dependent widgets, the upload window and the
 * submission state. A derived editor passes its widgets to setUpForm, then calls addThemeEdit and
 * makeEditor. Submitting runs submitFrom, which calls the derived submitPost; postFailed undoes
 * its effect when the request fails later. m_isSubmitted links these to keepsUnsentText, which
 * decides whether closing needs a question.
 */
#include "posts/PostEditorBase.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "posts/PostEditorSupport.h"
#include "posts/PostPrompts.h"
#include "posts/PostRecords.h"
#include "transfer/UploadAttachmentWidget.h"
#include "web/KindEditorView.h"

PostEditorBase::PostEditorBase(int kind, const WebViewDeps& deps, UserStoreSource& stores, QWidget* parent)
    : ComWidget(parent), m_kind(kind), m_webViews(deps), m_stores(stores) {}

// The upload window is created without this editor as parent, so it must be released here if still
// open.
PostEditorBase::~PostEditorBase() {
    if (m_pUploadWidget)
        m_pUploadWidget->deleteLater();
}

// Call once, after the widgets exist and before makeEditor, which reads m_placeholderText. m_form
// is stored first because eventFilter compares against it as soon as the filters are installed.
void PostEditorBase::setUpForm(const Form& form) {
    m_form = form;
    m_form.visibleWatched->installEventFilter(this);
    m_form.limitWatched->installEventFilter(this);

    for (QWidget* w : form.kindBadges)
        w->hide();
    form.optionsFrame->hide();
    form.signUpFrame->hide();
    switch (m_kind) {
    case PostKindDefault:
        m_placeholderText = tr("您可以在这分享您的心情，知识，工作心得。");
        break;
    case PostKindNotice:
        m_placeholderText = tr("您可以在这里发布公司公告，并通知大家查看。");
        break;
    case PostKindVote:
        m_placeholderText = tr("写清楚问题的描述，让大家踊跃投票吧！");
        form.optionsFrame->show();
        break;
    case PostKindActivity:
        m_placeholderText = tr("写下活动描述，号召大家来参加吧！");
        form.signUpFrame->show();
        break;
    default:
        break;
    }
    // The kind is used as an index, so kindBadges must be in the order of the kind values. A kind
    // outside the range shows no badge and would index past the list without this test.
    if (m_kind >= PostKindDefault && m_kind <= PostKindActivity)
        form.kindBadges[m_kind]->show();

    QString deptName;
    if (PostEditorSupport::mainDepartment(m_stores, m_mainDeptId, deptName)) {
        form.departmentRBtn->setText(deptName);
        // The size is taken after the department name is set, so the button fits that text, with
        // 15 pixels to spare.
        const QSize hint = form.departmentRBtn->sizeHint();
        form.departmentRBtn->setFixedSize(hint.width() + 15, hint.height());
    } else {
        form.departmentRBtn->hide();
    }
    // Allows up to four digits, so 0 to 9999. An empty field passes as well and is caught in
    // readSignUpLimit.
    form.limitEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), form.limitEdit));

    // The dependent widgets also follow the toggles themselves, not only the events after them.
    connect(form.customRBtn, &QRadioButton::toggled, this, &PostEditorBase::followVisibleChoice);
    connect(form.limitRBtn, &QRadioButton::toggled, this, &PostEditorBase::followLimitChoice);
}

void PostEditorBase::addThemeEdit(QBoxLayout* layout) {
    m_pThemeEdit = new QLineEdit;
    m_pThemeEdit->setObjectName(QStringLiteral("m_pThemeEdit"));
    m_pThemeEdit->setPlaceholderText(tr(" 主题"));
    m_pThemeEdit->setMaxLength(120);
    m_pThemeEdit->setFixedHeight(32);
    layout->addWidget(m_pThemeEdit);
}

KindEditorView* PostEditorBase::makeEditor() {
    m_pEditor = new KindEditorView(m_placeholderText, m_webViews);
    m_pEditor->setMinimumHeight(200);
    m_pEditor->setAcceptDrops(true);
    connect(m_pEditor, &WebView::sigReceivePasteLocalFile, this, &PostEditorBase::addDroppedFiles);
    return m_pEditor;
}

QString PostEditorBase::title() const { return m_pThemeEdit->text(); }

QString PostEditorBase::contentHtml() const { return m_pEditor->getHtml(); }

// ---- visible people and the sign-up limit ---------------------------------------------------

bool PostEditorBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_form.visibleWatched)
        followVisibleChoice();
    else if (watched == m_form.limitWatched)
        followLimitChoice();
    return ComWinWidget::eventFilter(watched, event);
}

void PostEditorBase::followVisibleChoice() {
    if (m_form.customRBtn->isChecked()) {
        m_form.addUserFrame->show();
    } else {
        // The people chosen before stay for when 自定义 is chosen again.
        m_form.addUserFrame->hide();
        m_form.numPromptLabel->clear();
    }
}

void PostEditorBase::followLimitChoice() {
    const bool limited = m_form.limitRBtn->isChecked();
    m_form.limitEdit->setVisible(limited);
    m_form.limitLabel->setVisible(limited);
}

// Returns false only when a limit is chosen but no number is given, after telling the user.
// Without a limit activityLimitNum is left alone. The validator admits digits only, so "0050"
// reads as 50.
bool PostEditorBase::readSignUpLimit(ActPostNewReq& req) {
    req.isActivityLimited = m_form.limitRBtn->isChecked();
    if (!req.isActivityLimited)
        return true;
    if (m_form.limitEdit->text().isEmpty()) {
        refuse(tr("请填写活动报名限制的人数，人数范围为0~9999之间整数。"));
        return false;
    }
    req.activityLimitNum = m_form.limitEdit->text().toUInt();
    return true;
}

// ---- attachments -----------------------------------------------------------------------------

void PostEditorBase::openUploadWindow(const QStringList& files) {
    if (m_pUploadWidget) {
        PostEditorSupport::bringToFront(m_pUploadWidget);
    } else {
        // Large attachments, uploaded at once, any file, no count limit; the held ones are
        // listed as uploaded.
        m_pUploadWidget = new UploadAttachmentWidget(m_attachList, QString(), FileFilterAll, 0, true,
                                                     m_webViews.attachments);
        connect(m_pUploadWidget, &AttachWindow::closeWidget, this, &PostEditorBase::takeUploadWindow);
        m_pUploadWidget->show();
    }
    if (!files.isEmpty())
        m_pUploadWidget->addLargeFiles(files);
}

void PostEditorBase::addDroppedFiles(const QList<QUrl>& urls) {
    const QStringList files = PostEditorSupport::localFiles(urls);
    if (!files.isEmpty())
        openUploadWindow(files);
}

// Copies the attachment list before letting the window go. The null test makes a repeated call do
// nothing, and deletion is deferred because the window's own closeWidget signal leads here.
void PostEditorBase::takeUploadWindow() {
    if (!m_pUploadWidget)
        return;
    m_attachList = m_pUploadWidget->getAttachList();
    m_pUploadWidget->deleteLater();
    m_pUploadWidget = nullptr;
    m_form.attachButton->setText(m_attachList.isEmpty() ? m_form.noAttachmentsText
                                                        : tr("共%1个附件").arg(m_attachList.size()));
}

bool PostEditorBase::uploadsClosed() {
    if (m_pUploadWidget) {
        // Closing emits closeWidget, which runs takeUploadWindow and clears the pointer. A pointer
        // still set afterwards means that the window refused to close.
        m_pUploadWidget->close();
        if (m_pUploadWidget) // the user kept running uploads
            return false;
    }
    return true;
}

QStringList PostEditorBase::attachmentIds() const {
    QStringList ids;
    for (const AttachItemInfo& a : m_attachList)
        ids << a.id;
    return ids;
}

// ---- submission ------------------------------------------------------------------------------

void PostEditorBase::submitFrom(QPushButton* button, const QString& busyText) {
    button->setEnabled(false);
    button->setText(busyText);
    if (submitPost()) {
        m_isSubmitted = true;
        return;
    }
    m_isSubmitted = false;
    button->setEnabled(true);
    button->setText(tr("提交"));
}

void PostEditorBase::postFailed(QPushButton* button, const QString& text, const QString& closeText) {
    // Unsent again: a careless close must still ask before the text is lost.
    m_isSubmitted = false;
    PostPrompts::current().notice(this, tr("提示"), text, closeText);
    button->setEnabled(true);
    button->setText(tr("提交"));
}

void PostEditorBase::refuseIncomplete() { refuse(tr("帖子内容填写不完整。请确认后重试。")); }

// Returns true when the close must be stopped. The question appears only if the post is unsent and
// has a title or a body: with the title "Trip" and an empty body it is asked, and cancelling gives
// true.
bool PostEditorBase::keepsUnsentText(const QString& questionTitle, const QString& body) {
    return !m_isSubmitted && (!m_pThemeEdit->text().isEmpty() || !body.isEmpty()) &&
           !PostPrompts::current().confirm(this, questionTitle, tr("帖子还没发布，确定立即关闭吗？"),
                                           tr("关闭"), tr("取消"));
}
