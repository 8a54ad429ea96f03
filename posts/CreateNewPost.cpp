#include "posts/CreateNewPost.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "app/UserPaths.h"
#include "posts/OptionGroup.h"
#include "posts/PostEditorSupport.h"
#include "posts/PostPeoplePicker.h"
#include "posts/PostUploadWindow.h"
#include "posts/PostsHooks.h"
#include "ui_CreateNewPost.h"
#include "web/KindEditorView.h"

QString leftUtf8Bytes(const QString& text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        int units = 1;
        int size;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            units = 2;
            size = 4;
        } else if (c.unicode() < 0x80) {
            size = 1;
        } else if (c.unicode() < 0x800) {
            size = 2;
        } else {
            size = 3;
        }
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += units;
    }
    return text.left(i);
}

CreateNewPost::CreateNewPost(int kind, QWidget* parent)
    : ComWidget(parent)
    , ui(new Ui::CreateNewPost)
    , m_kind(kind)
{
    ui->setupUi(centralWidget());
    QMetaObject::connectSlotsByName(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createcolleaguecircle.qss")));
    resize(clampToScreen(1010, 600));
    setWinTitle(tr("新建同事圈"));

    for (QWidget* w : {static_cast<QWidget*>(ui->m_pNewNothingPBtn), static_cast<QWidget*>(ui->m_pCompanyPostPBtn),
                       static_cast<QWidget*>(ui->m_pVotePBtn), static_cast<QWidget*>(ui->m_pEnterNamePBtn),
                       static_cast<QWidget*>(ui->m_pOptionsFrame), static_cast<QWidget*>(ui->m_pEnterNameFrame)})
        w->hide();
    switch (kind) {
    case PostKindDefault:
        ui->m_pNewNothingPBtn->show();
        m_placeholderText = tr("您可以在这分享您的心情，知识，工作心得。");
        break;
    case PostKindNotice:
        ui->m_pCompanyPostPBtn->show();
        m_placeholderText = tr("您可以在这里发布公司公告，并通知大家查看。");
        break;
    case PostKindVote:
        ui->m_pVotePBtn->show();
        ui->m_pOptionsFrame->show();
        m_placeholderText = tr("写清楚问题的描述，让大家踊跃投票吧！");
        break;
    case PostKindActivity:
        ui->m_pEnterNamePBtn->show();
        ui->m_pEnterNameFrame->show();
        m_placeholderText = tr("写下活动描述，号召大家来参加吧！");
        break;
    default:
        break;
    }

    m_pThemeEdit = new QLineEdit(this);
    m_pThemeEdit->setObjectName(QStringLiteral("m_pThemeEdit"));
    m_pThemeEdit->setPlaceholderText(tr(" 主题"));
    m_pThemeEdit->setFixedHeight(32);
    m_pThemeEdit->setMaxLength(120);
    ui->horizontalLayout_2->addWidget(m_pThemeEdit);

    m_pEditor = new KindEditorView(m_placeholderText, this);
    m_pEditor->setAcceptDrops(true);
    m_pEditor->setMinimumHeight(200);
    ui->editorLayout->addWidget(m_pEditor);
    m_pEditor->setFocus();
    connect(m_pEditor, &KindEditorView::kindEditorWebLoaded, this, &CreateNewPost::slotKindEditorWebLoaded);
    connect(m_pEditor, &WebView::sigReceivePasteLocalFile, this, &CreateNewPost::slotUploadFile);
    connect(m_pEditor, &KindEditorView::focusOut, this, &CreateNewPost::slotEditFocusOut);

    ui->radioBtn->setChecked(true);
    ui->noLimitOptBtn->setChecked(true);
    ui->m_pCompanyRBtn->setChecked(true);
    ui->m_pVisibelGBox->installEventFilter(this);
    ui->m_pEnterNameGBox->installEventFilter(this);
    // The panels also follow the toggles themselves, not only the repaint that comes after them.
    connect(ui->m_pCustomRBtn, &QRadioButton::toggled, this, &CreateNewPost::followVisibleChoice);
    connect(ui->limitOptBtn, &QRadioButton::toggled, this, &CreateNewPost::followLimitChoice);
    ui->m_pAddUserFrame->hide();
    ui->limitOptEdit->hide();
    ui->limitendLabel->hide();
    ui->m_pNoticePBtn->hide();

    QString deptName;
    if (PostEditorSupport::mainDepartment(m_mainDeptId, deptName)) {
        ui->m_pDepartmentRBtn->setText(deptName);
        const QSize hint = ui->m_pDepartmentRBtn->sizeHint();
        ui->m_pDepartmentRBtn->setFixedSize(hint.width() + 15, hint.height());
    } else {
        ui->m_pDepartmentRBtn->hide();
    }

    connect(&m_actPostNew, &ActPostNew::sigGetHttpResult, this, &CreateNewPost::actPostNewCb);
    ui->limitOptEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), ui->limitOptEdit));
}

CreateNewPost::~CreateNewPost()
{
    for (PostPeoplePicker* picker : qAsConst(m_employeeSelects))
        picker->deleteLater();
    m_employeeSelects.clear();
    if (m_pUploadWidget)
        m_pUploadWidget->deleteLater();
    qDeleteAll(m_optionMap);
    m_optionMap.clear();
    delete ui;
}

void CreateNewPost::setContent(const QString& html)
{
    if (m_pEditor->isLoaded())
        m_pEditor->setHtml(html);
    else
        m_pendingHtml = html;
}

void CreateNewPost::setEditorHtml(const QString& html) { m_pEditor->setHtml(html); }

QString CreateNewPost::contentHtml() const { return m_pEditor->getHtml(); }

QString CreateNewPost::contentText() const { return m_pEditor->getPlainText(); }

QString CreateNewPost::title() const { return m_pThemeEdit->text(); }

void CreateNewPost::setTitle(const QString& title)
{
    m_pThemeEdit->setText(title);
    emit m_pThemeEdit->editingFinished();
}

void CreateNewPost::slotKindEditorWebLoaded()
{
    if (!m_pendingHtml.isEmpty())
        m_pEditor->setHtml(m_pendingHtml);
}

void CreateNewPost::slotEditFocusOut()
{
    if (!m_pThemeEdit->text().isEmpty())
        return;
    const QStringList lines =
        PostEditorSupport::flattenText(m_pEditor->getPlainText(), true).split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (const QString& line : lines) {
        if (!line.isEmpty()) {
            m_pThemeEdit->setText(line.left(120));
            return;
        }
    }
}

QString CreateNewPost::buildSummary() const
{
    return PostEditorSupport::cutSummary(PostEditorSupport::flattenText(m_pEditor->getPlainText(), true));
}

// ---- vote options ----------------------------------------------------------------------------

void CreateNewPost::on_m_pAddOptPBtn_clicked()
{
    if (m_optionMap.size() >= 28) {
        PostsHooks::showNotice(this, tr("提示"), tr("超出最大限制，您只能最多添加30个选项！"), tr("确定"));
        return;
    }
    auto* row = new OptionGroup;
    row->label()->setText(tr("选项") + QString::number(m_optionMap.size() + 3) + tr("："));
    row->label()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->edit()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPushButton* del = row->deleteButton();
    del->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    del->setFixedSize(18, 18);
    del->setCursor(Qt::PointingHandCursor);
    del->setStyleSheet(QStringLiteral("QPushButton#deleteBtn {border: none; margin-left:3px; border-image: "
                                      "url(:/task/deleteSubtasks.png);}             QPushButton#deleteBtn:hover "
                                      "{border-image: url(:/task/deleteSubtasks.png);}"));
    connect(row, &OptionGroup::sigDelete, this, &CreateNewPost::handleDeleteOption);
    row->setId(m_nextOptionId++);
    m_optionMap.insert(row->id(), row);
    const int r = ui->optionLayout->rowCount();
    ui->optionLayout->addWidget(row->label(), r, 0);
    ui->optionLayout->addWidget(row->edit(), r, 1);
    ui->optionLayout->addWidget(del, r, 2);
}

void CreateNewPost::handleDeleteOption()
{
    auto* row = qobject_cast<OptionGroup*>(sender());
    if (!row || !m_optionMap.contains(row->id()))
        return;
    const QString text = row->edit()->text();
    if (!text.isEmpty()
        && !PostsHooks::askConfirm(this, tr("提示"), tr("确定删除该选项：") + text + QStringLiteral("?"), tr("删除"),
                                   tr("取消")))
        return;
    for (QWidget* w : {static_cast<QWidget*>(row->label()), static_cast<QWidget*>(row->edit()),
                       static_cast<QWidget*>(row->deleteButton())}) {
        ui->optionLayout->removeWidget(w);
        w->hide();
    }
    m_optionMap.remove(row->id());
    row->deleteLater();
    renumberOptions();
}

void CreateNewPost::renumberOptions()
{
    int number = 3;
    for (OptionGroup* row : qAsConst(m_optionMap)) // ascending ids: the order of adding
        row->label()->setText(tr("选项") + QString::number(number++) + tr("："));
}

// ---- visible people --------------------------------------------------------------------------

bool CreateNewPost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->m_pVisibelGBox)
        followVisibleChoice();
    else if (watched == ui->m_pEnterNameGBox)
        followLimitChoice();
    return ComWinWidget::eventFilter(watched, event);
}

void CreateNewPost::followVisibleChoice()
{
    if (ui->m_pCustomRBtn->isChecked()) {
        ui->m_pAddUserFrame->show();
    } else {
        // The people chosen before stay for when 自定义 is chosen again.
        ui->m_pAddUserFrame->hide();
        ui->m_pNumPromptLabel->clear();
    }
}

void CreateNewPost::followLimitChoice()
{
    const bool limited = ui->limitOptBtn->isChecked();
    ui->limitOptEdit->setVisible(limited);
    ui->limitendLabel->setVisible(limited);
}

void CreateNewPost::on_focusPeopleBtn_clicked()
{
    const auto& make = PostsHooks::instance().makePeoplePicker;
    if (!make)
        return PostsHooks::logMissing("makePeoplePicker");
    PostPeoplePicker* picker = make();
    if (!picker)
        return;
    picker->setFrameTitle(tr("选择可见人"));
    picker->setChosenIds(m_visibleUserIds);
    connect(picker, &PostPeoplePicker::chosen, this, &CreateNewPost::slotChosenEmployees);
    connect(picker, &PostPeoplePicker::released, this, &CreateNewPost::slotEsRelease);
    picker->window()->show();
    m_employeeSelects.append(picker);
}

void CreateNewPost::slotChosenEmployees(const QStringList& ids)
{
    ui->m_pNumPromptLabel->setText(tr("%1 人").arg(ids.size()));
    ui->m_pNumPromptLabel->adjustSize();
    m_visibleUserIds = ids;
    slotEsRelease();
}

void CreateNewPost::slotEsRelease()
{
    auto* picker = qobject_cast<PostPeoplePicker*>(sender());
    if (picker && m_employeeSelects.removeOne(picker))
        picker->deleteLater();
}

// ---- attachments -----------------------------------------------------------------------------

void CreateNewPost::on_m_pAddAttachPBtn_clicked()
{
    if (!PostsHooks::instance().makeUploadWindow && !m_pUploadWidget)
        return PostsHooks::logMissing("makeUploadWindow");
    if (!m_attachList.isEmpty()) {
        openUploadWindow({});
        return;
    }
    const QStringList files = PostsHooks::chooseFiles(this, tr("打开文件"), getOpenFilePath(), tr("All Files (*.*)"));
    if (files.isEmpty())
        return;
    setOpenFilePath(files.first());
    openUploadWindow(files);
}

void CreateNewPost::slotUploadFile(QList<QUrl> urls)
{
    const QStringList files = PostEditorSupport::localFiles(urls);
    if (!files.isEmpty())
        openUploadWindow(files);
}

void CreateNewPost::openUploadWindow(const QStringList& files)
{
    if (m_pUploadWidget) {
        PostEditorSupport::bringToFront(m_pUploadWidget->window());
    } else {
        const auto& make = PostsHooks::instance().makeUploadWindow;
        if (!make)
            return PostsHooks::logMissing("makeUploadWindow");
        m_pUploadWidget = make(m_attachList);
        if (!m_pUploadWidget)
            return;
        connect(m_pUploadWidget, &PostUploadWindow::closed, this, &CreateNewPost::onUploadWindowClosed);
        m_pUploadWidget->window()->show();
    }
    if (!files.isEmpty())
        m_pUploadWidget->addLargeFiles(files);
}

void CreateNewPost::onUploadWindowClosed()
{
    if (!m_pUploadWidget)
        return;
    m_attachList = m_pUploadWidget->attachList();
    m_pUploadWidget->deleteLater();
    m_pUploadWidget = nullptr;
    ui->m_pAddAttachPBtn->setText(m_attachList.isEmpty() ? tr("添加附件......")
                                                         : tr("共") + QString::number(m_attachList.size()) + tr("个附件"));
}

// ---- submission ------------------------------------------------------------------------------

void CreateNewPost::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return && (event->modifiers() & Qt::ControlModifier)
        && !(event->modifiers() & Qt::KeypadModifier))
        on_m_pSubmitPBtn_clicked();
    ComWidget::keyPressEvent(event);
}

void CreateNewPost::on_m_pSubmitPBtn_clicked()
{
    if (!ui->m_pSubmitPBtn->isEnabled())
        return; // a request is already running
    ui->m_pSubmitPBtn->setEnabled(false);
    ui->m_pSubmitPBtn->setText(tr("提交处理中"));
    if (submitPost()) {
        m_isSubmitted = true;
        return;
    }
    ui->m_pSubmitPBtn->setEnabled(true);
    ui->m_pSubmitPBtn->setText(tr("提交"));
    m_isSubmitted = false;
}

void CreateNewPost::fail(const QString& text) { PostsHooks::showNotice(this, tr("提示"), text, tr("关闭")); }

bool CreateNewPost::submitPost()
{
    const QString incomplete = tr("帖子内容填写不完整。请确认后重试。");
    ActPostNewReq req;
    req.summary = buildSummary();
    // Only the ends: blanks between the words of a title are the user's.
    req.name = m_pThemeEdit->text().trimmed();
    if (m_kind >= PostKindNotice && m_kind <= PostKindActivity && req.name.isEmpty()) {
        fail(incomplete);
        return false;
    }
    req.content = m_pEditor->getHtml();
    if (req.content.isEmpty()) {
        fail(incomplete);
        return false;
    }
    if (m_pUploadWidget) {
        m_pUploadWidget->window()->close();
        if (m_pUploadWidget) // the user kept running uploads
            return false;
    }
    req.postType = m_kind;
    if (m_kind == PostKindVote) {
        for (QLineEdit* edit : ui->m_pOptionsFrame->findChildren<QLineEdit*>()) {
            if (ui->optionLayout->indexOf(edit) < 0)
                continue; // a deleted row waiting for its deletion
            if (edit->text().trimmed().isEmpty()) {
                fail(incomplete);
                return false;
            }
            req.items << edit->text();
        }
        req.voteType = ui->radioBtn->isChecked() ? 0 : 1;
    }
    if (m_kind == PostKindActivity) {
        req.isActivityLimited = ui->limitOptBtn->isChecked();
        if (req.isActivityLimited) {
            if (ui->limitOptEdit->text().isEmpty()) {
                fail(tr("请填写活动报名限制的人数，人数范围为0~9999之间整数。"));
                return false;
            }
            req.activityLimitNum = ui->limitOptEdit->text().toUInt();
        }
    }
    if (ui->m_pCustomRBtn->isChecked()) {
        req.openType = 1;
        req.userIds = m_visibleUserIds;
    } else if (!ui->m_pDepartmentRBtn->isHidden() && ui->m_pDepartmentRBtn->isChecked()) {
        req.openType = 1;
        req.userIds = PostEditorSupport::departmentUserIds(m_mainDeptId);
    }
    req.sendPush = ui->sendNoticeOpt->isChecked();
    for (const AttachItemInfo& a : qAsConst(m_attachList))
        req.resIds << a.id;
    return m_actPostNew.start(req);
}

void CreateNewPost::actPostNewCb(ActPostNewRsp rsp)
{
    if (rsp.isSucced) {
        emit sigReFresh();
        close();
        return;
    }
    // Unsent again: a careless close must still ask before the text is lost.
    m_isSubmitted = false;
    PostsHooks::showNotice(this, tr("提示"), tr("新建帖子失败：") + rsp.msg, tr("关闭"));
    ui->m_pSubmitPBtn->setEnabled(true);
    ui->m_pSubmitPBtn->setText(tr("提交"));
}

void CreateNewPost::on_m_pCancelPBtn_clicked() { close(); }

void CreateNewPost::closeEvent(QCloseEvent* event)
{
    if (!m_isSubmitted && (!m_pEditor->getPlainText().isEmpty() || !m_pThemeEdit->text().isEmpty())
        && !PostsHooks::askConfirm(this, tr("新建帖子"), tr("帖子还没发布，确定立即关闭吗？"), tr("关闭"),
                                   tr("取消"))) {
        event->ignore();
        return;
    }
    event->accept();
    emit newPostClose();
}
