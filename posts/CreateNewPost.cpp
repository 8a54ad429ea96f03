/*
 * Runs one post from typing to sending. The constructor builds the form with the base class's
 * setUpForm, addThemeEdit and makeEditor, and the handlers keep added vote options, chosen people
 * and attachments in members. Submitting gathers these and the editor's text into one
 * ActPostNewReq and starts m_actPostNew. The answer comes back in actPostNewCb, which closes the
 * window or frees the button for another try. Closing goes through closeEvent, which asks before
 * unsent text is lost.
 */
#include "posts/CreateNewPost.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/CommonUtils.h"
#include "app/FileLogger.h"
#include "app/UserPaths.h"
#include "posts/OptionGroup.h"
#include "posts/PostEditorSupport.h"
#include "posts/PostPrompts.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "ui_CreateNewPost.h"
#include "web/KindEditorView.h"

// Walks the text one code point at a time and stops before the first that would pass the limit, so
// no character is cut in half. With "aé中" and a limit of 5 the sizes are 1, 2 and 3: the count
// reaches 3, the next step would make 6, and "aé" is returned.
QString leftUtf8Bytes(const QString& text, int maxBytes) {
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        int units = 1;
        int size;
        // A surrogate pair is one character of 4 bytes and must be taken or left whole; a lone
        // surrogate falls through to the 3-byte case.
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

CreateNewPost::CreateNewPost(int kind, const WebViewDeps& deps, UserStoreSource& stores, QWidget* parent)
    : PostEditorBase(kind, deps, stores, parent), ui(new Ui::CreateNewPost) {
    connect(this, &CreateNewPost::newPostClose, windowNotifier(), &StandaloneWindowNotifier::closed);
    connect(this, &CreateNewPost::sigReFresh, windowNotifier(), &StandaloneWindowNotifier::contentChanged);
    ui->setupUi(centralWidget());
    // The on_..._clicked slots belong to this window, not to the central widget, so they are wired
    // here, after setupUi has created the named buttons.
    QMetaObject::connectSlotsByName(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createcolleaguecircle.qss")));
    resize(clampToScreen(1010, 600));
    setWinTitle(tr("新建同事圈"));

    Form form = commonForm(ui);
    form.visibleWatched = ui->m_pVisibelGBox;
    form.limitWatched = ui->m_pEnterNameGBox;
    form.limitRBtn = ui->limitOptBtn;
    form.limitEdit = ui->limitOptEdit;
    form.limitLabel = ui->limitendLabel;
    form.noAttachmentsText = tr("添加附件......");
    // Must come before makeEditor, which uses the placeholder text chosen in here, and before the
    // default choices below, whose toggles it listens to.
    setUpForm(form);

    addThemeEdit(ui->horizontalLayout_2);
    ui->editorLayout->addWidget(makeEditor());
    m_pEditor->setFocus();
    connect(m_pEditor, &KindEditorView::kindEditorWebLoaded, this, &CreateNewPost::slotKindEditorWebLoaded);
    connect(m_pEditor, &KindEditorView::focusOut, this, &CreateNewPost::slotEditFocusOut);

    // Checking these defaults need not toggle the custom or limit button, so the widgets that
    // depend on them are hidden explicitly.
    ui->radioBtn->setChecked(true);
    ui->noLimitOptBtn->setChecked(true);
    ui->m_pCompanyRBtn->setChecked(true);
    ui->m_pAddUserFrame->hide();
    ui->limitOptEdit->hide();
    ui->limitendLabel->hide();
    ui->m_pNoticePBtn->hide();

    connect(&m_actPostNew, &ActPostNew::sigGetHttpResult, this, &CreateNewPost::actPostNewCb);
}

// Selectors and option rows are created without a parent, so nothing else frees them. Deleting a
// row also schedules its widgets for deletion, if they still exist.
CreateNewPost::~CreateNewPost() {
    for (ES_EmployeeSelect* select : qAsConst(m_employeeSelects))
        select->deleteLater();
    m_employeeSelects.clear();
    qDeleteAll(m_optionMap);
    m_optionMap.clear();
    delete ui;
}

// Before the page has loaded the HTML waits in m_pendingHtml for slotKindEditorWebLoaded; a later
// call replaces the waiting one.
void CreateNewPost::setContent(const QString& html) {
    if (m_pEditor->isLoaded())
        m_pEditor->setHtml(html);
    else
        m_pendingHtml = html;
}

// Writes to the editor without waiting for the page to load, unlike setContent.
void CreateNewPost::setEditorHtml(const QString& html) { m_pEditor->setHtml(html); }

QString CreateNewPost::contentText() const { return m_pEditor->getPlainText(); }

void CreateNewPost::setTitle(const QString& title) {
    m_pThemeEdit->setText(title);
    // QLineEdit::setText does not emit editingFinished, so listeners are told by hand, as if the
    // user had typed the title.
    emit m_pThemeEdit->editingFinished();
}

void CreateNewPost::slotKindEditorWebLoaded() {
    if (!m_pendingHtml.isEmpty())
        m_pEditor->setHtml(m_pendingHtml);
}

// Offers the first non-empty body line as the title, but never replaces one that is there. A body
// of "Hello" and "World" on two lines gives "Hello". The cut at 120 matches the maximum length of
// the title field.
void CreateNewPost::slotEditFocusOut() {
    if (!m_pThemeEdit->text().isEmpty())
        return;
    const QStringList lines = PostEditorSupport::flattenText(m_pEditor->getPlainText(), true)
                                  .split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (const QString& line : lines) {
        if (!line.isEmpty()) {
            m_pThemeEdit->setText(line.left(120));
            return;
        }
    }
}

QString CreateNewPost::buildSummary() const {
    return PostEditorSupport::cutSummary(PostEditorSupport::flattenText(m_pEditor->getPlainText(), true));
}

// ---- vote options ----------------------------------------------------------------------------

void CreateNewPost::on_m_pAddOptPBtn_clicked() {
    // Two of the 30 options lie outside m_optionMap, so 28 may be added. For the same reason the
    // first added row, with the map still empty, is labelled 0 + 3 = 3.
    if (m_optionMap.size() >= 28) {
        PostPrompts::current().notice(this, tr("提示"), tr("超出最大限制，您只能最多添加30个选项！"),
                                      tr("确定"));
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
    del->setStyleSheet(
        QStringLiteral("QPushButton#deleteBtn {border: none; margin-left:3px; border-image: "
                       "url(:/task/deleteSubtasks.png);}             QPushButton#deleteBtn:hover "
                       "{border-image: url(:/task/deleteSubtasks.png);}"));
    connect(row, &OptionGroup::sigDelete, this, &CreateNewPost::handleDeleteOption);
    // Ids only grow and are not reused after a deletion, so the map's key order stays the order of
    // adding.
    row->setId(m_nextOptionId++);
    m_optionMap.insert(row->id(), row);
    // A grid layout's row count does not shrink when widgets are removed, so a new row lands below
    // all earlier ones.
    const int r = ui->optionLayout->rowCount();
    ui->optionLayout->addWidget(row->label(), r, 0);
    ui->optionLayout->addWidget(row->edit(), r, 1);
    ui->optionLayout->addWidget(del, r, 2);
}

// The row is found through sender(), so this works only as a slot of OptionGroup::sigDelete. A row
// no longer in the map is ignored, and an empty one goes without a question.
void CreateNewPost::handleDeleteOption() {
    auto* row = qobject_cast<OptionGroup*>(sender());
    if (!row || !m_optionMap.contains(row->id()))
        return;
    const QString text = row->edit()->text();
    if (!text.isEmpty() &&
        !PostPrompts::current().confirm(this, tr("提示"), tr("确定删除该选项：") + text + QStringLiteral("?"),
                                        tr("删除"), tr("取消")))
        return;
    // The widgets are deleted later, not here, so they are taken out of the grid and hidden at
    // once. Leaving the layout is also what makes submitPost skip the row's text.
    for (QWidget* w : {static_cast<QWidget*>(row->label()), static_cast<QWidget*>(row->edit()),
                       static_cast<QWidget*>(row->deleteButton())}) {
        ui->optionLayout->removeWidget(w);
        w->hide();
    }
    m_optionMap.remove(row->id());
    // Deletion is deferred because the row is still emitting the signal that led here.
    row->deleteLater();
    renumberOptions();
}

// Closes the gap a deletion leaves: of rows 3, 4 and 5, removing 4 turns 5 into 4. Only labels
// change; ids stay.
void CreateNewPost::renumberOptions() {
    int number = 3;
    for (OptionGroup* row : qAsConst(m_optionMap)) // ascending ids: the order of adding
        row->label()->setText(tr("选项") + QString::number(number++) + tr("："));
}

// ---- visible people --------------------------------------------------------------------------

void CreateNewPost::on_focusPeopleBtn_clicked() {
    // Each click opens another selector, starting from the people chosen so far. The last one
    // confirmed decides, since slotChosenEmployees replaces the whole list.
    auto* select = new ES_EmployeeSelect(ES_ModeRelevantStaff, stores());
    select->setWinTitle(tr("选择可见人"));
    select->setChosenEmployees(PostEditorSupport::personRecords(m_visibleUserIds));
    // The selector stays open after OK; it goes with the choice.
    connect(select, &ES_EmployeeSelect::sigChosenEmployees, this,
            [this, select](QList<ES_EmployeeDataStr>& list) {
                slotChosenEmployees(PostEditorSupport::idsOf(list));
                releaseSelector(select);
            });
    connect(select, &ES_EmployeeSelect::sigRelease, this, &CreateNewPost::slotEsRelease);
    select->show();
    m_employeeSelects.append(select);
}

void CreateNewPost::slotChosenEmployees(const QStringList& ids) {
    ui->m_pNumPromptLabel->setText(tr("%1 人").arg(ids.size()));
    ui->m_pNumPromptLabel->adjustSize();
    m_visibleUserIds = ids;
}

void CreateNewPost::slotEsRelease() { releaseSelector(qobject_cast<ES_EmployeeSelect*>(sender())); }

void CreateNewPost::releaseSelector(ES_EmployeeSelect* select) {
    // Removing from the list first makes a second release of the same selector harmless, whether
    // it comes from the choice or from sigRelease.
    if (select && m_employeeSelects.removeOne(select))
        select->deleteLater();
}

// ---- attachments -----------------------------------------------------------------------------

void CreateNewPost::on_m_pAddAttachPBtn_clicked() {
    // With attachments already held, the upload window opens to show them; the file dialog comes
    // first only when there are none.
    if (!m_attachList.isEmpty()) {
        openUploadWindow({});
        return;
    }
    const QStringList files =
        PostPrompts::current().openFiles(this, tr("打开文件"), getOpenFilePath(), tr("All Files (*.*)"));
    if (files.isEmpty())
        return;
    setOpenFilePath(files.first());
    openUploadWindow(files);
}

void CreateNewPost::slotUploadFile(QList<QUrl> urls) { addDroppedFiles(urls); }

void CreateNewPost::onUploadWindowClosed() { takeUploadWindow(); }

// ---- submission ------------------------------------------------------------------------------

void CreateNewPost::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return && (event->modifiers() & Qt::ControlModifier) &&
        !(event->modifiers() & Qt::KeypadModifier))
        on_m_pSubmitPBtn_clicked();
    ComWidget::keyPressEvent(event);
}

void CreateNewPost::on_m_pSubmitPBtn_clicked() {
    // Ctrl+Return calls this slot directly, past the disabled button, so the state is checked
    // here.
    if (!ui->m_pSubmitPBtn->isEnabled())
        return; // a request is already running
    submitFrom(ui->m_pSubmitPBtn, tr("提交处理中"));
}

void CreateNewPost::refuse(const QString& text) {
    PostPrompts::current().notice(this, tr("提示"), text, tr("关闭"));
}

// Returns false when nothing was sent, which makes submitFrom enable the button again. Checks run
// in order: title, body, uploads, options, sign-up limit; the first failure ends the attempt.
bool CreateNewPost::submitPost() {
    ActPostNewReq req;
    req.summary = buildSummary();
    // Every U+0020 goes, also between words; other blanks (a full-width space) stay.
    req.name = m_pThemeEdit->text().remove(QLatin1Char(' '));
    // A title of spaces only is empty by now and is refused too. A plain share may go without a
    // title.
    if (kind() >= PostKindNotice && kind() <= PostKindActivity && req.name.isEmpty()) {
        refuseIncomplete();
        return false;
    }
    req.content = m_pEditor->getHtml();
    if (req.content.isEmpty()) {
        refuseIncomplete();
        return false;
    }
    // Must precede attachmentIds below: closing the upload window is what brings its files into
    // m_attachList.
    if (!uploadsClosed())
        return false;
    req.postType = kind();
    if (kind() == PostKindVote) {
        for (QLineEdit* edit : ui->m_pOptionsFrame->findChildren<QLineEdit*>()) {
            if (ui->optionLayout->indexOf(edit) < 0)
                continue; // a deleted row waiting for its deletion
            // One blank option refuses the whole vote. Trimming serves this test only; the text is
            // sent as typed.
            if (edit->text().trimmed().isEmpty()) {
                refuseIncomplete();
                return false;
            }
            req.items << edit->text();
        }
        req.voteType = ui->radioBtn->isChecked() ? 0 : 1;
    }
    if (kind() == PostKindActivity && !readSignUpLimit(req))
        return false;
    if (ui->m_pCustomRBtn->isChecked()) {
        req.openType = 1;
        req.userIds = m_visibleUserIds;
    } else if (!ui->m_pDepartmentRBtn->isHidden() && ui->m_pDepartmentRBtn->isChecked()) {
        req.openType = 1;
        req.userIds = PostEditorSupport::departmentUserIds(m_mainDeptId);
    }
    req.sendPush = ui->sendNoticeOpt->isChecked();
    req.resIds = attachmentIds();
    return m_actPostNew.start(req);
}

void CreateNewPost::actPostNewCb(ActPostNewRsp rsp) {
    if (rsp.isSucced) {
        // The reload request goes out before close, because closing emits newPostClose and the
        // opener then deletes the window. No question is asked, since submitFrom has marked the
        // post as submitted.
        emit sigReFresh();
        close();
        return;
    }
    postFailed(ui->m_pSubmitPBtn, tr("新建帖子失败：") + rsp.msg, tr("关闭"));
}

void CreateNewPost::on_m_pCancelPBtn_clicked() { close(); }

// An ignored event leaves the window open with its text. newPostClose is emitted only for an
// accepted close, so the opener does not drop a window still in use.
void CreateNewPost::closeEvent(QCloseEvent* event) {
    if (keepsUnsentText(tr("新建帖子"), m_pEditor->getPlainText())) {
        event->ignore();
        return;
    }
    event->accept();
    emit newPostClose();
}
