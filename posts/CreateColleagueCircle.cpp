/*
 * Editor window for a new company post, whose kind decides whether vote options or a sign-up limit
 * take part. The constructor builds the form and wires it up; the slots then keep the option rows,
 * the chosen people and the attachments as window state. submitPost checks that state, gathers it
 * into an ActPostNewReq and hands it to an ActPostNew, whose result comes back to
 * slotHandleCircleAct. Success closes the window, while failure leaves it open for another try.
 * Every close passes through closeEvent, where unsent text can stop it.
 */
#include "posts/CreateColleagueCircle.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/CommonUtils.h"
#include "posts/ActPostNew.h"
#include "posts/OptionCell.h"
#include "posts/PostEditorSupport.h"
#include "posts/PostPreviewImage.h"
#include "posts/PostPrompts.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "ui_CreateColleagueCircle.h"
#include "web/KindEditorView.h"

CreateColleagueCircle::CreateColleagueCircle(int kind, const WebViewDeps& deps, UserStoreSource& stores,
                                             QWidget* parent)
    : PostEditorBase(kind, deps, stores, parent), ui(new Ui::CreateColleagueCircle) {
    connect(this, &CreateColleagueCircle::sigCloseCircleWin, windowNotifier(),
            &StandaloneWindowNotifier::closed);
    connect(this, &CreateColleagueCircle::sigUpdateCircle, windowNotifier(),
            &StandaloneWindowNotifier::contentChanged);
    ui->setupUi(centralWidget());
    // The window is made anew for every request, so what can be is done once: the icons come
    // through the pixmap cache and the sheet is read once. The sheet goes on the form rather than
    // the whole window (the title bar has sheets of its own that would all be restyled), and
    // before any of the form's widgets is shown, so that none is polished twice.
    const auto icon = [](const char* path) {
        return PostEditorSupport::cachedIcon(QString::fromLatin1(path));
    };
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

    // The limit widgets exist only in this form, so they are added to the common ones before
    // setUpForm takes the whole set.
    Form form = commonForm(ui);
    form.visibleWatched = ui->m_pCustomRBtn;
    form.limitWatched = ui->m_pLimitRBtn;
    form.limitRBtn = ui->m_pLimitRBtn;
    form.limitEdit = ui->m_pLimitLEdit;
    form.limitLabel = ui->m_pLimitLabel;
    form.noAttachmentsText = tr("添加附件....");
    setUpForm(form);
    if (kind == PostKindVote) {
        addDefaultOptionCells();
        ui->m_pRadioPBrn->setChecked(true);
    } else if (kind == PostKindActivity) {
        ui->m_pNoLimitRBtn->setChecked(true);
    }
    // A post is for the whole company unless the user chooses otherwise, which submitPost sends as
    // openType 0.
    ui->m_pCompanyRBtn->setChecked(true);

    connect(ui->m_pAddVisiblePBtn, &QPushButton::clicked, this,
            &CreateColleagueCircle::slotClickedAddVisiblePeoplePBtn);
    connect(ui->m_pAddAttachPBtn, &QPushButton::clicked, this,
            &CreateColleagueCircle::slotClickedAddAttachPBtn);
    connect(ui->m_pCancelPBtn, &QPushButton::clicked, this, &CreateColleagueCircle::slotClickedCancelPBtn);
    connect(ui->m_pOkPBtn, &QPushButton::clicked, this, &CreateColleagueCircle::slotClickedOkPBtn);
    connect(ui->m_pAddOptPBtn, &QPushButton::clicked, this, &CreateColleagueCircle::slotClickedAddOPtPBtn);

    addThemeEdit(ui->m_pThemeHLayout);
    makeEditor()->setFocus(Qt::OtherFocusReason);
    ui->m_pEditVLayout->addWidget(m_pEditor);
    connect(m_pEditor, &KindEditorView::focusOut, this, &CreateColleagueCircle::slotContentEditFocusOut);
    // Brings the dependent widgets into line with the buttons checked above, without waiting for a
    // first click.
    followVisibleChoice();
    followLimitChoice();
}

CreateColleagueCircle::~CreateColleagueCircle() {
    // The request and the selector are created without a parent, so nothing else here deletes
    // them. deleteLater also covers the case that one of them is still in the middle of a signal.
    if (m_pActPostNew)
        m_pActPostNew->deleteLater();
    if (m_pVisibleSelect)
        m_pVisibleSelect->deleteLater();
    delete ui;
}

// ---- option rows -----------------------------------------------------------------------------

OptionCell* CreateColleagueCircle::addOptionCell() {
    auto* cell = new OptionCell;
    // The number is taken before the row is appended: with two rows present, the new one is number
    // 3.
    cell->setOptionPrompt(tr("选项%1：").arg(m_optionCells.size() + 1));
    ui->m_pOptionVBLayout->addWidget(cell);
    connect(cell, &OptionCell::sigDeleteOptionCell, this, &CreateColleagueCircle::slotDeleteOptionCell);
    m_optionCells.append(cell);
    return cell;
}

void CreateColleagueCircle::addDefaultOptionCells() {
    // The first two options can never be deleted.
    addOptionCell()->setDeleteBtnVisible(false);
    addOptionCell()->setDeleteBtnVisible(false);
}

void CreateColleagueCircle::slotClickedAddOPtPBtn() {
    // The two fixed rows count too, so at most 28 can be added by hand.
    if (m_optionCells.size() >= 30) {
        PostPrompts::current().notice(this, tr("提示"), tr("超出最大限制，您最多只能添加30个选项！"),
                                      tr("确定"));
        return;
    }
    addOptionCell();
}

void CreateColleagueCircle::slotDeleteOptionCell() {
    // The row is known only as the sender. One that has already left the list but still waits for
    // its deletion is ignored.
    auto* cell = qobject_cast<OptionCell*>(sender());
    if (!cell || !m_optionCells.contains(cell))
        return;
    const QString text = cell->getOptionContent();
    // An empty row goes without a question; for a filled one the question quotes at most 30
    // characters.
    if (!text.isEmpty() &&
        !PostPrompts::current().confirm(this, tr("新建同事圈"), tr("确定删除该选项：%1").arg(text.left(30)),
                                        tr("删除"), tr("取消")))
        return;
    m_optionCells.removeOne(cell);
    ui->m_pOptionVBLayout->removeWidget(cell);
    // Deletion waits for the event loop, because the row is still emitting the signal handled
    // here. Hiding it keeps it from showing until then.
    cell->hide();
    cell->deleteLater();
    // Numbering starts at the third row, as the first two have no visible delete button and keep
    // their numbers. With four rows, deleting the third moves the fourth to index 2, and it is
    // relabelled as option 3.
    for (int i = 2; i < m_optionCells.size(); ++i)
        m_optionCells.at(i)->setOptionPrompt(tr("选项%1：").arg(i + 1));
}

// ---- attachments -----------------------------------------------------------------------------

void CreateColleagueCircle::slotClickedAddAttachPBtn() {
    // The file dialog is only for the first attachments; once there are some, or the upload window
    // exists, that window is shown with nothing new to add.
    if (!m_attachList.isEmpty() || m_pUploadWidget) {
        openUploadWindow({});
        return;
    }
    const QStringList files =
        PostPrompts::current().openFiles(this, tr("添加附件"), QStringLiteral("*"), QString());
    if (!files.isEmpty())
        openUploadWindow(files);
}

void CreateColleagueCircle::slotEditDargAndDropFile(QList<QUrl> fileUrlList) { addDroppedFiles(fileUrlList); }

void CreateColleagueCircle::slotColseUploadFileWgt() { takeUploadWindow(); }

// ---- visible people --------------------------------------------------------------------------

void CreateColleagueCircle::followLimitChoice() {
    PostEditorBase::followLimitChoice();
    // A number typed earlier is dropped with the limit, so it does not come back when the limit is
    // chosen again.
    if (!ui->m_pLimitRBtn->isChecked())
        ui->m_pLimitLEdit->clear();
}

void CreateColleagueCircle::slotClickedAddVisiblePeoplePBtn() {
    // One selector at a time: a second click raises the open one.
    if (m_pVisibleSelect) {
        PostEditorSupport::bringToFront(m_pVisibleSelect);
    } else {
        m_pVisibleSelect = new ES_EmployeeSelect(ES_ModeRelevantStaff, stores());
        m_pVisibleSelect->setWindowTitle(tr("添加可见人"));
        // The selector stays open after OK; it goes with the choice.
        connect(m_pVisibleSelect, &ES_EmployeeSelect::sigChosenEmployees, this,
                [this](QList<ES_EmployeeDataStr>& list) {
                    slotAddVisibleFinish(PostEditorSupport::idsOf(list));
                });
        connect(m_pVisibleSelect, &ES_EmployeeSelect::sigRelease, this,
                &CreateColleagueCircle::slotCloseVisibleWin);
        m_pVisibleSelect->show();
    }
    // Runs for a new and for a raised selector alike, so both start from the people chosen last.
    if (!m_visibleUserIds.isEmpty())
        m_pVisibleSelect->setChosenEmployees(PostEditorSupport::personRecords(m_visibleUserIds));
}

void CreateColleagueCircle::slotAddVisibleFinish(const QStringList& ids) {
    // The ids are copied before the selector is closed, since the choice is kept here and not in
    // that window.
    m_visibleUserIds = ids;
    if (!ids.isEmpty()) {
        ui->m_pNumPromptLabel->setText(tr("已添加%1人").arg(ids.size()));
        ui->m_pNumPromptLabel->setFixedSize(ui->m_pNumPromptLabel->sizeHint());
    }
    slotCloseVisibleWin();
}

void CreateColleagueCircle::slotCloseVisibleWin() {
    if (!m_pVisibleSelect)
        return;
    // The selector may be the sender, so its deletion is put off. The pointer is cleared at once,
    // which lets the next click open a new selector and makes a second call, from sigRelease after
    // a choice, do nothing.
    m_pVisibleSelect->deleteLater();
    m_pVisibleSelect = nullptr;
}

// ---- texts of the body -----------------------------------------------------------------------

QString CreateColleagueCircle::getContentPlainText() const {
    return PostEditorSupport::flattenText(m_pEditor->getPlainText(), false);
}

QString CreateColleagueCircle::buildSummary() const {
    return PostEditorSupport::cutSummary(getContentPlainText());
}

QString CreateColleagueCircle::getPreviewImage() const {
    return PostPreviewImage::firstImageSource(m_pEditor->getHtml());
}

QString CreateColleagueCircle::getThemeFromContent() const {
    // The text up to the first line break, at most 120 characters. KeepEmptyParts matters for an
    // empty body: the split then still yields one empty string, where skipping empty parts would
    // leave first() without an element.
    return getContentPlainText().split(QLatin1Char('\n'), Qt::KeepEmptyParts).first().left(120);
}

void CreateColleagueCircle::slotContentEditFocusOut() {
    // Only an empty theme is filled, so one the user typed is not overwritten.
    if (m_pThemeEdit->text().isEmpty())
        m_pThemeEdit->setText(getThemeFromContent());
}

// ---- submission ------------------------------------------------------------------------------

void CreateColleagueCircle::slotClickedOkPBtn() { submitFrom(ui->m_pOkPBtn, tr("正在提交中")); }

void CreateColleagueCircle::refuse(const QString& text) {
    PostPrompts::current().notice(this, tr("新建同事圈"), text, tr("确定"));
}

// Returns false when a check refuses the post and true once the request is started. The checks
// come before the request object is created, so a refusal sends nothing and leaves the window's
// state as it was.
bool CreateColleagueCircle::submitPost() {
    if (m_pThemeEdit->text().isEmpty()) {
        refuseIncomplete();
        return false;
    }
    ActPostNewReq req;
    req.content = m_pEditor->getHtml();
    if (req.content.isEmpty()) {
        refuseIncomplete();
        return false;
    }
    // The attachment ids are collected only after this check has passed.
    if (!uploadsClosed())
        return false;
    req.resIds = attachmentIds();
    if (ui->m_pCompanyRBtn->isChecked()) {
        // Type 0 goes without user ids; both narrower choices use type 1 and differ only in where
        // the ids come from.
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
    // Has no effect on a post without options, because formOf then leaves the vote type out.
    req.voteType = 0;
    if (kind() == PostKindVote) {
        req.voteType = ui->m_pRadioPBrn->isChecked() ? 0 : 1;
        for (OptionCell* cell : qAsConst(m_optionCells)) {
            // A single empty row refuses the whole vote, the two fixed rows included. The rows are
            // read in list order, which becomes their order_num in the form.
            if (cell->getOptionContent().isEmpty()) {
                refuseIncomplete();
                return false;
            }
            req.items << cell->getOptionContent();
        }
    }
    if (kind() == PostKindActivity && !readSignUpLimit(req))
        return false;
    // The window's kind is sent as the post type unchanged, so the kind values have to keep the
    // order of the type names in ActPostNew::formOf.
    req.postType = kind();
    req.summary = buildSummary();
    req.name = m_pThemeEdit->text();
    // Taken from the HTML already in the request, so the preview belongs to exactly the body that
    // is sent.
    req.previewImage = PostPreviewImage::firstImageSource(req.content);
    // A request left from an earlier attempt is dropped before the pointer is reused.
    if (m_pActPostNew)
        m_pActPostNew->deleteLater();
    m_pActPostNew = new ActPostNew;
    m_pActPostNew->start(req);
    connect(m_pActPostNew, &ActPostNew::sigGetHttpResult, this, &CreateColleagueCircle::slotHandleCircleAct);
    return true;
}

void CreateColleagueCircle::slotHandleCircleAct(ActPostNewRsp actRsp) {
    if (m_pActPostNew) {
        // The request is emitting the signal handled here, so it is deleted later and not on the
        // spot.
        m_pActPostNew->deleteLater();
        m_pActPostNew = nullptr;
    }
    if (actRsp.isSucced) {
        close();
        emit sigUpdateCircle();
        return;
    }
    postFailed(ui->m_pOkPBtn, tr("新建同事圈失败：%1").arg(actRsp.msg), tr("确定"));
}

// Cancel goes through closeEvent as well, so unsent text is treated as it is for any other close.
void CreateColleagueCircle::slotClickedCancelPBtn() { close(); }

void CreateColleagueCircle::closeEvent(QCloseEvent* event) {
    if (keepsUnsentText(tr("新建同事圈"), getContentPlainText())) {
        // An ignored event keeps the window open, and sigCloseCircleWin is not emitted, so
        // listeners hear only of a close that went through.
        event->ignore();
        return;
    }
    ComWidget::closeEvent(event);
    emit sigCloseCircleWin();
}
