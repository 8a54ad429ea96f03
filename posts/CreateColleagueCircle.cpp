#include "posts/CreateColleagueCircle.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "app/CommonUtils.h"
#include "posts/ActPostNew.h"
#include "posts/OptionCell.h"
#include "posts/PostEditorSupport.h"
#include "posts/PostPeoplePicker.h"
#include "posts/PostUploadWindow.h"
#include "posts/PostsHooks.h"
#include "ui_CreateColleagueCircle.h"
#include "web/KindEditorView.h"

namespace {
bool startsWithNoCase(const QString& text, int at, QLatin1String word)
{
    if (at + word.size() > text.size())
        return false;
    return QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}
} // namespace

CreateColleagueCircle::CreateColleagueCircle(int kind, QWidget* parent)
    : ComWidget(parent)
    , ui(new Ui::CreateColleagueCircle)
    , m_kind(kind)
{
    ui->setupUi(centralWidget());
    // The window is made anew for every request, so what can be is done once: the icons come
    // through the pixmap cache and the sheet is read once. The sheet goes on the form rather than
    // the whole window (the title bar has sheets of its own that would all be restyled), and
    // before any of the form's widgets is shown, so that none is polished twice.
    const auto icon = [](const char* path) { return PostEditorSupport::cachedIcon(QString::fromLatin1(path)); };
    ui->m_pNewNothingPBtn->setIcon(icon(":/colleaguecircle/newNothing.png"));
    ui->m_pCompanyPostPBtn->setIcon(icon(":/colleaguecircle/companyPost.png"));
    ui->m_pEnterNamePBtn->setIcon(icon(":/colleaguecircle/enterName.png"));
    ui->m_pVotePBtn->setIcon(icon(":/colleaguecircle/vote.png"));
    ui->m_pAddAttachPBtn->setIcon(icon(":/task/attachment.png"));
    ui->m_pAddOptPBtn->setIcon(icon(":/colleaguecircle/addOption.png"));
    static const QString sheet = readTextFile(QStringLiteral(":/qss/qss/createcolleaguecircle.qss"));
    centralWidget()->setStyleSheet(sheet);
    resize(clampToScreen(1010, 700));
    setWinTitle(tr("新建同事圈"));

    ui->m_pLimitRBtn->installEventFilter(this);
    ui->m_pCustomRBtn->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(ui->m_pNewNothingPBtn), static_cast<QWidget*>(ui->m_pCompanyPostPBtn),
                       static_cast<QWidget*>(ui->m_pEnterNamePBtn), static_cast<QWidget*>(ui->m_pVotePBtn),
                       static_cast<QWidget*>(ui->m_pOptionsFrame), static_cast<QWidget*>(ui->m_pEnterNameFrame)})
        w->hide();
    switch (kind) {
    case PostKindDefault:
        m_placeholderText = tr("您可以在这分享您的心情，知识，工作心得。");
        ui->m_pNewNothingPBtn->show();
        break;
    case PostKindNotice:
        m_placeholderText = tr("您可以在这里发布公司公告，并通知大家查看。");
        ui->m_pCompanyPostPBtn->show();
        break;
    case PostKindVote:
        m_placeholderText = tr("写清楚问题的描述，让大家踊跃投票吧！");
        addDefaultOptionCells();
        ui->m_pRadioPBrn->setChecked(true);
        ui->m_pVotePBtn->show();
        ui->m_pOptionsFrame->show();
        break;
    case PostKindActivity:
        m_placeholderText = tr("写下活动描述，号召大家来参加吧！");
        ui->m_pNoLimitRBtn->setChecked(true);
        ui->m_pEnterNamePBtn->show();
        ui->m_pEnterNameFrame->show();
        break;
    default:
        break;
    }
    ui->m_pCompanyRBtn->setChecked(true);

    QString deptName;
    if (PostEditorSupport::mainDepartment(m_mainDeptId, deptName)) {
        ui->m_pDepartmentRBtn->setText(deptName);
        const QSize hint = ui->m_pDepartmentRBtn->sizeHint();
        ui->m_pDepartmentRBtn->setFixedSize(hint.width() + 15, hint.height());
    } else {
        ui->m_pDepartmentRBtn->hide();
    }
    ui->m_pLimitLEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), ui->m_pLimitLEdit));

    connect(ui->m_pAddVisiblePBtn, &QPushButton::clicked, this, &CreateColleagueCircle::slotClickedAddVisiblePeoplePBtn);
    connect(ui->m_pAddAttachPBtn, &QPushButton::clicked, this, &CreateColleagueCircle::slotClickedAddAttachPBtn);
    connect(ui->m_pCancelPBtn, &QPushButton::clicked, this, &CreateColleagueCircle::slotClickedCancelPBtn);
    connect(ui->m_pOkPBtn, &QPushButton::clicked, this, &CreateColleagueCircle::slotClickedOkPBtn);
    connect(ui->m_pAddOptPBtn, &QPushButton::clicked, this, &CreateColleagueCircle::slotClickedAddOPtPBtn);
    // The dependent widgets also follow the toggles themselves, not only the events after them.
    connect(ui->m_pCustomRBtn, &QRadioButton::toggled, this, &CreateColleagueCircle::followVisibleChoice);
    connect(ui->m_pLimitRBtn, &QRadioButton::toggled, this, &CreateColleagueCircle::followLimitChoice);

    m_pThemeEdit = new QLineEdit;
    m_pThemeEdit->setObjectName(QStringLiteral("m_pThemeEdit"));
    m_pThemeEdit->setPlaceholderText(tr(" 主题"));
    m_pThemeEdit->setMaxLength(120);
    m_pThemeEdit->setFixedHeight(32);
    ui->m_pThemeHLayout->addWidget(m_pThemeEdit);

    m_pEditor = new KindEditorView(m_placeholderText);
    m_pEditor->setMinimumHeight(200);
    m_pEditor->setAcceptDrops(true);
    m_pEditor->setFocus(Qt::OtherFocusReason);
    ui->m_pEditVLayout->addWidget(m_pEditor);
    connect(m_pEditor, &WebView::sigReceivePasteLocalFile, this, &CreateColleagueCircle::slotEditDargAndDropFile);
    connect(m_pEditor, &KindEditorView::focusOut, this, &CreateColleagueCircle::slotContentEditFocusOut);
    followVisibleChoice();
    followLimitChoice();
}

CreateColleagueCircle::~CreateColleagueCircle()
{
    if (m_pActPostNew)
        m_pActPostNew->deleteLater();
    if (m_pUploadWidget)
        m_pUploadWidget->deleteLater();
    if (m_pVisibleSelect)
        m_pVisibleSelect->deleteLater();
    delete ui;
}

// ---- option rows -----------------------------------------------------------------------------

OptionCell* CreateColleagueCircle::addOptionCell()
{
    auto* cell = new OptionCell;
    cell->setOptionPrompt(tr("选项%1：").arg(m_optionCells.size() + 1));
    ui->m_pOptionVBLayout->addWidget(cell);
    connect(cell, &OptionCell::sigDeleteOptionCell, this, &CreateColleagueCircle::slotDeleteOptionCell);
    m_optionCells.append(cell);
    return cell;
}

void CreateColleagueCircle::addDefaultOptionCells()
{
    // The first two options can never be deleted.
    addOptionCell()->setDeleteBtnVisible(false);
    addOptionCell()->setDeleteBtnVisible(false);
}

void CreateColleagueCircle::slotClickedAddOPtPBtn()
{
    if (m_optionCells.size() >= 30) {
        PostsHooks::showNotice(this, tr("提示"), tr("超出最大限制，您最多只能添加30个选项！"), tr("确定"));
        return;
    }
    addOptionCell();
}

void CreateColleagueCircle::slotDeleteOptionCell()
{
    auto* cell = qobject_cast<OptionCell*>(sender());
    if (!cell || !m_optionCells.contains(cell))
        return;
    const QString text = cell->getOptionContent();
    if (!text.isEmpty()
        && !PostsHooks::askConfirm(this, tr("新建同事圈"), tr("确定删除该选项：%1").arg(text.left(30)), tr("删除"),
                                   tr("取消")))
        return;
    m_optionCells.removeOne(cell);
    ui->m_pOptionVBLayout->removeWidget(cell);
    cell->hide();
    cell->deleteLater();
    for (int i = 2; i < m_optionCells.size(); ++i)
        m_optionCells.at(i)->setOptionPrompt(tr("选项%1：").arg(i + 1));
}

// ---- attachments -----------------------------------------------------------------------------

void CreateColleagueCircle::slotClickedAddAttachPBtn()
{
    if (!m_pUploadWidget && !PostsHooks::instance().makeUploadWindow) {
        PostsHooks::logMissing("makeUploadWindow");
        return;
    }
    if (!m_attachList.isEmpty() || m_pUploadWidget) {
        openUploadWindow({});
        return;
    }
    const QStringList files = PostsHooks::chooseFiles(this, tr("添加附件"), QStringLiteral("*"), QString());
    if (!files.isEmpty())
        openUploadWindow(files);
}

void CreateColleagueCircle::openUploadWindow(const QStringList& files)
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
        connect(m_pUploadWidget, &PostUploadWindow::closed, this, &CreateColleagueCircle::slotColseUploadFileWgt);
        m_pUploadWidget->window()->show();
    }
    if (!files.isEmpty())
        m_pUploadWidget->addLargeFiles(files);
}

void CreateColleagueCircle::slotEditDargAndDropFile(QList<QUrl> fileUrlList)
{
    const QStringList files = PostEditorSupport::localFiles(fileUrlList);
    if (!files.isEmpty())
        openUploadWindow(files);
}

void CreateColleagueCircle::slotColseUploadFileWgt()
{
    if (!m_pUploadWidget)
        return;
    m_attachList = m_pUploadWidget->attachList();
    m_pUploadWidget->deleteLater();
    m_pUploadWidget = nullptr;
    ui->m_pAddAttachPBtn->setText(m_attachList.isEmpty() ? tr("添加附件....") : tr("共%1个附件").arg(m_attachList.size()));
}

// ---- visible people --------------------------------------------------------------------------

bool CreateColleagueCircle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->m_pCustomRBtn)
        followVisibleChoice();
    else if (watched == ui->m_pLimitRBtn)
        followLimitChoice();
    return ComWinWidget::eventFilter(watched, event);
}

void CreateColleagueCircle::followVisibleChoice()
{
    if (ui->m_pCustomRBtn->isChecked()) {
        ui->m_pAddUserFrame->show();
    } else {
        // The held people stay for when 自定义 is chosen again.
        ui->m_pAddUserFrame->hide();
        ui->m_pNumPromptLabel->clear();
    }
}

void CreateColleagueCircle::followLimitChoice()
{
    const bool limited = ui->m_pLimitRBtn->isChecked();
    ui->m_pLimitLEdit->setVisible(limited);
    ui->m_pLimitLabel->setVisible(limited);
    if (!limited)
        ui->m_pLimitLEdit->clear();
}

void CreateColleagueCircle::slotClickedAddVisiblePeoplePBtn()
{
    if (m_pVisibleSelect) {
        PostEditorSupport::bringToFront(m_pVisibleSelect->window());
    } else {
        const auto& make = PostsHooks::instance().makePeoplePicker;
        if (!make)
            return PostsHooks::logMissing("makePeoplePicker");
        m_pVisibleSelect = make();
        if (!m_pVisibleSelect)
            return;
        m_pVisibleSelect->window()->setWindowTitle(tr("添加可见人"));
        connect(m_pVisibleSelect, &PostPeoplePicker::chosen, this, &CreateColleagueCircle::slotAddVisibleFinish);
        connect(m_pVisibleSelect, &PostPeoplePicker::released, this, &CreateColleagueCircle::slotCloseVisibleWin);
        m_pVisibleSelect->window()->show();
    }
    if (!m_visibleUserIds.isEmpty())
        m_pVisibleSelect->setChosenIds(m_visibleUserIds);
}

void CreateColleagueCircle::slotAddVisibleFinish(const QStringList& ids)
{
    m_visibleUserIds = ids;
    if (!ids.isEmpty()) {
        ui->m_pNumPromptLabel->setText(tr("已添加%1人").arg(ids.size()));
        ui->m_pNumPromptLabel->setFixedSize(ui->m_pNumPromptLabel->sizeHint());
    }
    slotCloseVisibleWin();
}

void CreateColleagueCircle::slotCloseVisibleWin()
{
    if (!m_pVisibleSelect)
        return;
    m_pVisibleSelect->deleteLater();
    m_pVisibleSelect = nullptr;
}

// ---- texts of the body -----------------------------------------------------------------------

QString CreateColleagueCircle::getContentPlainText() const
{
    return PostEditorSupport::flattenText(m_pEditor->getPlainText(), false);
}

QString CreateColleagueCircle::buildSummary() const { return PostEditorSupport::cutSummary(getContentPlainText()); }

QString CreateColleagueCircle::firstImageSource(const QString& html)
{
    // One pass: an <img tag whose first "src" before the tag's end is followed by ="...". A
    // later <img before the same end sees a part of the same attempts, so the search goes on
    // behind that end.
    int from = 0;
    for (int at; (at = html.indexOf(QLatin1String("<img"), from, Qt::CaseInsensitive)) >= 0;) {
        const int end = html.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            return QString();
        for (int p = at + 4; p < end; ++p) {
            if (!startsWithNoCase(html, p, QLatin1String("src")))
                continue;
            int q = p + 3;
            while (q < html.size() && html.at(q).isSpace())
                ++q;
            if (q >= html.size() || html.at(q) != QLatin1Char('='))
                continue;
            ++q;
            while (q < html.size() && html.at(q).isSpace())
                ++q;
            if (q >= html.size() || html.at(q) != QLatin1Char('"'))
                continue;
            const int close = html.indexOf(QLatin1Char('"'), q + 1);
            if (close < 0 || html.indexOf(QLatin1Char('>'), close + 1) < 0)
                return QString(); // no later tag can end either
            return html.mid(q + 1, close - q - 1);
        }
        from = end + 1;
    }
    return QString();
}

QString CreateColleagueCircle::getPreviewImage() const { return firstImageSource(m_pEditor->getHtml()); }

QString CreateColleagueCircle::getThemeFromContent() const
{
    return getContentPlainText().split(QLatin1Char('\n'), Qt::KeepEmptyParts).first().left(120);
}

void CreateColleagueCircle::slotContentEditFocusOut()
{
    if (m_pThemeEdit->text().isEmpty())
        m_pThemeEdit->setText(getThemeFromContent());
}

QString CreateColleagueCircle::title() const { return m_pThemeEdit->text(); }

QString CreateColleagueCircle::contentHtml() const { return m_pEditor->getHtml(); }

// ---- submission ------------------------------------------------------------------------------

void CreateColleagueCircle::slotClickedOkPBtn()
{
    ui->m_pOkPBtn->setEnabled(false);
    ui->m_pOkPBtn->setText(tr("正在提交中"));
    if (submitPost()) {
        m_isSubmitted = true;
        return;
    }
    m_isSubmitted = false;
    ui->m_pOkPBtn->setEnabled(true);
    ui->m_pOkPBtn->setText(tr("提交"));
}

void CreateColleagueCircle::incomplete()
{
    PostsHooks::showNotice(this, tr("新建同事圈"), tr("帖子内容填写不完整。请确认后重试。"), tr("确定"));
}

bool CreateColleagueCircle::submitPost()
{
    if (m_pThemeEdit->text().isEmpty()) {
        incomplete();
        return false;
    }
    ActPostNewReq req;
    req.content = m_pEditor->getHtml();
    if (req.content.isEmpty()) {
        incomplete();
        return false;
    }
    if (m_pUploadWidget) {
        m_pUploadWidget->window()->close();
        if (m_pUploadWidget) // the user kept running uploads
            return false;
    }
    for (const AttachItemInfo& a : qAsConst(m_attachList))
        req.resIds << a.id;
    if (ui->m_pCompanyRBtn->isChecked()) {
        req.openType = 0;
    } else if (ui->m_pDepartmentRBtn->isChecked()) {
        req.openType = 1;
        if (!m_mainDeptId.isEmpty())
            req.userIds = PostEditorSupport::departmentUserIds(m_mainDeptId);
    } else {
        req.openType = 1;
        req.userIds = m_visibleUserIds;
    }
    req.sendPush = ui->m_pSendNoticeCkBox->isChecked();
    req.voteType = 0;
    if (m_kind == PostKindVote) {
        req.voteType = ui->m_pRadioPBrn->isChecked() ? 0 : 1;
        for (OptionCell* cell : qAsConst(m_optionCells)) {
            if (cell->getOptionContent().isEmpty()) {
                incomplete();
                return false;
            }
            req.items << cell->getOptionContent();
        }
    }
    if (m_kind == PostKindActivity) {
        req.isActivityLimited = ui->m_pLimitRBtn->isChecked();
        if (req.isActivityLimited) {
            if (ui->m_pLimitLEdit->text().isEmpty()) {
                PostsHooks::showNotice(this, tr("新建同事圈"),
                                       tr("请填写活动报名限制的人数，人数范围为0~9999之间整数。"), tr("确定"));
                return false;
            }
            req.activityLimitNum = ui->m_pLimitLEdit->text().toUInt();
        }
    }
    req.postType = m_kind;
    req.summary = buildSummary();
    req.name = m_pThemeEdit->text();
    req.previewImage = firstImageSource(req.content);
    if (m_pActPostNew)
        m_pActPostNew->deleteLater();
    m_pActPostNew = new ActPostNew;
    m_pActPostNew->start(req);
    connect(m_pActPostNew, &ActPostNew::sigGetHttpResult, this, &CreateColleagueCircle::slotHandleCircleAct);
    return true;
}

void CreateColleagueCircle::slotHandleCircleAct(ActPostNewRsp actRsp)
{
    if (m_pActPostNew) {
        m_pActPostNew->deleteLater();
        m_pActPostNew = nullptr;
    }
    if (actRsp.isSucced) {
        close();
        emit sigUpdateCircle();
        return;
    }
    // Unsent again: a careless close must still ask before the text is lost.
    m_isSubmitted = false;
    PostsHooks::showNotice(this, tr("提示"), tr("新建同事圈失败：%1").arg(actRsp.msg), tr("确定"));
    ui->m_pOkPBtn->setEnabled(true);
    ui->m_pOkPBtn->setText(tr("提交"));
}

void CreateColleagueCircle::slotClickedCancelPBtn() { close(); }

void CreateColleagueCircle::closeEvent(QCloseEvent* event)
{
    if (!m_isSubmitted && (!m_pThemeEdit->text().isEmpty() || !getContentPlainText().isEmpty())
        && !PostsHooks::askConfirm(this, tr("新建同事圈"), tr("帖子还没发布，确定立即关闭吗？"), tr("关闭"),
                                   tr("取消"))) {
        event->ignore();
        return;
    }
    ComWidget::closeEvent(event);
    emit sigCloseCircleWin();
}
