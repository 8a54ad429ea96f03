#include "mail/client/CreateNewMailWid.h"
#include "ui_CreateNewMailWid.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QUuid>

#include "app/CommonUtils.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "contacts/Im_UserListManager.h"
#include "mail/actions/ActEmailSendMail.h"
#include "mail/client/MailPageNetworkAccess.h"
#include "mail/storage/DBMailDraft.h"
#include "mail/storage/DbInBoxContact.h"
#include "storage/UserStoreSource.h"
#include "sync/SyncInBoxManager.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/MailAddrEditBox.h"
#include "transfer/UploadAttachmentWidget.h"
#include "web/KindEditorView.h"

namespace {

QString freshDraftId() {
    return QUuid::createUuid().toString().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}

AttachItemInfo attachOf(const QString& id, const QString& name, qint64 size, const QString& local,
                        const QString& url, const QDateTime& time = QDateTime()) {
    AttachItemInfo a;
    a.id = id;
    a.name = name;
    a.fileSize = size;
    a.localPath = local;
    a.path = url;
    a.time = time;
    return a;
}

const QString kBreaks = QStringLiteral("<br><br><br><br><br><br>");

} // namespace

CreateNewMailWid::CreateNewMailWid(const WebViewDeps& deps, UserStoreSource& stores,
                                   SyncInBoxManager* mailSync, QWidget* parent)
    : ComWidget(parent), m_stores(stores), m_ui(new Ui::CreateNewMailWid),
      m_attachmentOpener(deps.attachments), m_mailSync(mailSync) {
    m_ui->setupUi(centralWidget());
    QMetaObject::connectSlotsByName(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewmail.qss")));
    setMinimumSize(clampToScreen(1010, 600));
    resize(clampToScreen(1010, 630));
    setWinTitle(tr("新邮件"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_ui->m_pShowBCCPBtn->setCheckable(true);
    m_ui->m_pShowCopyToPBtn->setCheckable(true);
    m_ui->m_pSeparateDeliveryPBtn->setCheckable(true);
    m_ui->m_pSeparateDeliveryPromptLabel->hide();
    m_ui->m_pBCCFrame->hide();
    m_ui->m_pCopyToFrame->hide();
    m_ui->m_pThemeEdit->setMaxLength(120);
    m_ui->m_pThemeEdit->setPlaceholderText(tr("    输入内容在120字以内"));
    m_ui->kindedit_frame->setMinimumHeight(350);

    m_toBox = createAddrEditBox(this, tr("支持收件人姓名、阔文ID、邮箱"));
    m_ui->addresseeListLayout->addWidget(m_toBox);
    m_copyBox = createAddrEditBox(this, tr("支持抄送人姓名、阔文ID、邮箱"));
    m_ui->carbonCopyListLayout->addWidget(m_copyBox);
    m_bccBox = createAddrEditBox(this, tr("支持密送人姓名、阔文ID、邮箱"));
    m_ui->m_pBCCListHLayout->addWidget(m_bccBox);
    m_toBox->focusLastEdit();

    // Quoted and pasted mail is others' text: the editor loads nothing from the web for it.
    m_kindEditor =
        new KindEditorView(tr("  请输入邮件正文"), deps, this,
                           new MailPageNetworkAccess(this, MailPageNetworkAccess::Scope::LocalFiles));
    m_ui->kindEditorLayout->addWidget(m_kindEditor);
    m_kindEditor->setAcceptDrops(true);
    connect(m_kindEditor, &KindEditorView::kindEditorWebLoaded, this,
            &CreateNewMailWid::slotKindEditorWebLoaded);
    connect(m_kindEditor, &WebView::sigReceivePasteLocalFile, this, &CreateNewMailWid::slotUploadFile);

    m_autoSaveTimer = new QTimer;
    m_autoSaveTimer->setInterval(60000);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &CreateNewMailWid::slotAutoSaveMailDraft);

    m_ui->label_sendMailUserName->setText(tr("发件人： ") + getUserEmail());

    connect(m_ui->m_pShowCopyToPBtn, &QPushButton::clicked, this,
            &CreateNewMailWid::slotClickedShowCopyToPBtn);
    connect(m_ui->m_pBCCContactPBtn, &QPushButton::clicked, this,
            &CreateNewMailWid::slotClickedBCCContactPBtn);
    connect(m_ui->m_pShowBCCPBtn, &QPushButton::clicked, this, &CreateNewMailWid::slotClickedShowBCCPBtn);
    connect(m_ui->m_pSeparateDeliveryPBtn, &QPushButton::clicked, this,
            &CreateNewMailWid::slotSeparateDeliveryPBtn);
    connect(m_ui->m_pAddLargeAttachPBtn, &QPushButton::clicked, this,
            &CreateNewMailWid::slotClickedAddLargeAttachPBtn);
}

CreateNewMailWid::~CreateNewMailWid() {
    m_autoSaveTimer->deleteLater();
    for (UploadAttachmentWidget* w : {m_uploadWid.data(), m_uploadLargeWgt.data()})
        if (w) {
            w->close();
            w->deleteLater();
        }
    if (m_sendAct)
        m_sendAct->deleteLater();
    for (ES_EmployeeSelect* s : {m_toSelect.data(), m_copySelect.data(), m_bccSelect.data()})
        if (s)
            s->deleteLater();
    delete m_ui;
}

MailAddrEditBox* CreateNewMailWid::createAddrEditBox(QWidget* parent, const QString& placeholder) {
    auto* box = new MailAddrEditBox(parent);
    box->setFixedHeight(37);
    box->setItemHeight(35);
    QList<InBoxContactInfo> externals;
    if (DbInBoxContact* contacts = m_stores.inboxContactDb())
        contacts->getAllContacts(externals);
    static const QMap<QString, Im_UserItemData*> noUsers;
    const Im_UserListManager* hub = Im_UserListManager::instance();
    box->setContactMap(hub ? hub->allUserItems() : noUsers, externals);
    box->setPlaceholder(placeholder);
    return box;
}

UploadAttachmentWidget* CreateNewMailWid::uploadWindow() const { return m_uploadWid.data(); }

UploadAttachmentWidget* CreateNewMailWid::largeUploadWindow() const { return m_uploadLargeWgt.data(); }

QString CreateNewMailWid::bodyHtml() {
    return m_kindEditor->isLoaded() ? m_kindEditor->getHtml() : m_pendingHtml;
}

void CreateNewMailWid::setBody(const QString& html) {
    if (m_kindEditor->isLoaded())
        m_kindEditor->setHtml(html);
    else
        m_pendingHtml = html;
}

void CreateNewMailWid::slotKindEditorWebLoaded() {
    if (!m_pendingHtml.isEmpty()) {
        m_kindEditor->setHtml(m_pendingHtml);
        m_pendingHtml.clear();
    }
}

QStringList CreateNewMailWid::validAddrs(MailAddrEditBox* box) const {
    QStringList out;
    box->getValidMailAddrs(out);
    return out;
}

// ---- the ways of opening ----

void CreateNewMailWid::initNewMail() { m_draftId = freshDraftId(); }

void CreateNewMailWid::initNewMail(const QStringList& addresses) {
    initNewMail();
    m_toBox->setMailAddrs(addresses);
}

void CreateNewMailWid::initFromMail(int mode, const InboxMailInfo& mail, bool contentIsCut) {
    m_draftId = freshDraftId();
    QString subject;
    QString body;
    // A mail is someone else's text: into the editor only what the mail allow-list keeps.
    const QString content = contentIsCut ? mail.content : cutToMailHtml(mail.content);
    switch (mode) {
    case 1:
        subject = mail.title.startsWith(QStringLiteral("回复：")) ? mail.title
                                                                  : QStringLiteral("回复：") + mail.title;
        body = kBreaks + content;
        break;
    case 2:
        subject = mail.title.startsWith(QStringLiteral("转发：")) ? mail.title
                                                                  : QStringLiteral("转发：") + mail.title;
        body = kBreaks + content;
        break;
    case 0:
    case 3:
        subject = mail.title;
        body = content;
        break;
    default:
        break;
    }
    m_ui->m_pThemeEdit->setText(subject);
    setBody(body);
    if (mode == 1)
        m_kindEditor->setFocus(Qt::OtherFocusReason);

    QStringList to, copy, bcc;
    for (const InboxContactInfo& c : mail.contacts) {
        if (c.type == QLatin1String("TO"))
            to << c.contact;
        else if (c.type == QLatin1String("COPY"))
            copy << c.contact;
        else if (c.type == QLatin1String("BCC"))
            bcc << c.contact;
    }
    if (mail.isToEveryone != 0) {
        m_toBox->setMailAddrs(to);
        m_bSeparateDelivery = true;
    } else {
        m_toBox->setMailAddrs(to);
        m_copyBox->setMailAddrs(copy);
        m_bccBox->setMailAddrs(bcc);
        m_bShowCopy = m_bShowCopy || !copy.isEmpty();
        m_bShowBcc = m_bShowBcc || !bcc.isEmpty();
        m_bSeparateDelivery = false;
    }
    applySeparateDelivery();
    for (const InboxFileInfo& f : mail.files)
        m_attachList << attachOf(f.id, f.name, f.size, QString(), f.url);
    updateAttachButtons();
}

void CreateNewMailWid::initFromDraft(const MailDraft& draft) {
    m_bFromDraft = true;
    setWinTitle(tr("草稿邮件"));
    m_ui->pushButton_SaveToDraft->setText(tr("保存修改"));
    m_draftId = draft.id;
    m_ui->m_pThemeEdit->setText(draft.title);
    setBody(draft.content);
    QStringList to, copy, bcc;
    for (const MailDraftUser& u : draft.users) {
        if (u.type == 1)
            to << u.contact;
        else if (u.type == 2)
            copy << u.contact;
        else if (u.type == 3)
            bcc << u.contact;
    }
    // What was typed and was no address yet comes back typed.
    m_toBox->setKeptEntries(to);
    if (draft.isToEveryone == 1) {
        m_bSeparateDelivery = true;
    } else {
        m_copyBox->setKeptEntries(copy);
        m_bccBox->setKeptEntries(bcc);
        m_bShowCopy = !copy.isEmpty();
        m_bShowBcc = !bcc.isEmpty();
        m_bSeparateDelivery = false;
    }
    applySeparateDelivery();
    for (const MailDraftFile& f : draft.files)
        m_attachList << attachOf(f.id, f.name, f.size, f.path, f.url);
    for (const MailDraftFile& f : draft.bigFiles)
        m_largeAttachList << attachOf(f.id, f.name, f.size, f.path, f.url, f.expireTime);
    updateAttachButtons();
}

// ---- rows and separate delivery ----

void CreateNewMailWid::slotClickedShowCopyToPBtn() {
    m_bShowCopy = m_ui->m_pShowCopyToPBtn->isChecked();
    m_ui->m_pShowCopyToPBtn->setText(m_bShowCopy ? tr("删除抄送") : tr("添加抄送"));
    m_ui->m_pCopyToFrame->setVisible(m_bShowCopy);
}

void CreateNewMailWid::slotClickedShowBCCPBtn() {
    m_bShowBcc = m_ui->m_pShowBCCPBtn->isChecked();
    m_ui->m_pShowBCCPBtn->setText(m_bShowBcc ? tr("删除密送") : tr("添加密送"));
    m_ui->m_pBCCFrame->setVisible(m_bShowBcc);
}

void CreateNewMailWid::setCopyBccTogglesVisible(bool visible) {
    m_ui->m_pShowCopyToPBtn->setVisible(visible);
    m_ui->m_pShowBCCPBtn->setVisible(visible);
    m_ui->m_pPromptLine->setVisible(visible);
    m_ui->m_pSeparateDeliveryPromptLabel->setVisible(!visible);
}

void CreateNewMailWid::showNormalDeliveryUi() {
    setCopyBccTogglesVisible(true);
    m_ui->m_pSeparateDeliveryPBtn->setText(tr(" 分别发送"));
    m_ui->pushButton_AddRecvBeg->setText(tr("收件人"));
    if (m_bShowCopy) {
        m_ui->m_pShowCopyToPBtn->setChecked(true);
        slotClickedShowCopyToPBtn();
    }
    if (m_bShowBcc) {
        m_ui->m_pShowBCCPBtn->setChecked(true);
        slotClickedShowBCCPBtn();
    }
}

void CreateNewMailWid::showSeparateDeliveryUi(bool keepAddrs) {
    setCopyBccTogglesVisible(false);
    m_ui->m_pSeparateDeliveryPBtn->setText(tr("取消分别发送"));
    m_ui->pushButton_AddRecvBeg->setText(tr("分别发送 "));
    m_ui->m_pCopyToFrame->hide();
    m_ui->m_pBCCFrame->hide();
    if (keepAddrs)
        return;
    QStringList moved;
    if (m_bShowCopy)
        moved << validAddrs(m_copyBox);
    if (m_bShowBcc)
        moved << validAddrs(m_bccBox);
    m_toBox->addMailAddrs(moved);
}

void CreateNewMailWid::applySeparateDelivery() {
    m_ui->m_pSeparateDeliveryPBtn->setChecked(m_bSeparateDelivery);
    if (m_bSeparateDelivery)
        showSeparateDeliveryUi(true);
    else
        showNormalDeliveryUi();
}

void CreateNewMailWid::slotSeparateDeliveryPBtn() {
    if (m_ui->m_pSeparateDeliveryPBtn->isChecked()) {
        m_bSeparateDelivery = true;
        showSeparateDeliveryUi(false);
    } else {
        m_bSeparateDelivery = false;
        leaveSeparateDelivery();
    }
}

void CreateNewMailWid::leaveSeparateDelivery() {
    setCopyBccTogglesVisible(true);
    m_ui->m_pSeparateDeliveryPBtn->setText(tr(" 分别发送"));
    m_ui->pushButton_AddRecvBeg->setText(tr("收件人"));
    QStringList to = validAddrs(m_toBox);
    const auto splitOff = [this, &to](MailAddrEditBox* box) {
        QStringList kept;
        for (const QString& a : validAddrs(box)) {
            const int at = to.indexOf(a);
            if (at >= 0) {
                to.removeAt(at);
                kept << a;
            }
        }
        box->setMailAddrs(kept);
    };
    if (m_bShowCopy) {
        splitOff(m_copyBox);
        m_ui->m_pCopyToFrame->show();
    }
    if (m_bShowBcc) {
        splitOff(m_bccBox);
        m_ui->m_pBCCFrame->show();
    }
    m_toBox->setMailAddrs(to);
}

// ---- staff pickers ----

void CreateNewMailWid::on_pushButton_AddRecvBeg_clicked() { showEmployeeSelect(1, m_toBox); }

void CreateNewMailWid::on_pushButton_AddCopyBeg_clicked() { showEmployeeSelect(2, m_copyBox); }

void CreateNewMailWid::slotClickedBCCContactPBtn() { showEmployeeSelect(3, m_bccBox); }

void CreateNewMailWid::showEmployeeSelect(int kind, MailAddrEditBox* box) {
    QList<InBoxContactInfo> people;
    box->getEmployeeList(people);
    QList<ES_EmployeeDataStr> chosen;
    for (const InBoxContactInfo& p : people) {
        ES_EmployeeDataStr e;
        e.name = p.nickName;
        e.mail = p.address;
        e.id = p.uuid;
        e.empType = ES_EmployeeType(5);
        chosen << e;
    }
    QPointer<ES_EmployeeSelect>& slot = kind == 1 ? m_toSelect : kind == 2 ? m_copySelect : m_bccSelect;
    if (!slot) {
        slot = new ES_EmployeeSelect(3, m_stores, nullptr);
        connect(slot, &ES_EmployeeSelect::sigChosenEmployees, this, &CreateNewMailWid::slotChosenEmployees);
        connect(slot, &ES_EmployeeSelect::sigRelease, this, &CreateNewMailWid::slotEsRelease);
    }
    slot->setChosenEmployees(chosen);
    if (slot->windowState() == Qt::WindowMinimized)
        slot->showNormal();
    else
        slot->show();
    slot->raise();
    slot->activateWindow();
}

void CreateNewMailWid::slotChosenEmployees(QList<ES_EmployeeDataStr>& esList) {
    QObject* from = sender();
    MailAddrEditBox* box = nullptr;
    if (from && from == m_toSelect)
        box = m_toBox;
    else if (from && from == m_copySelect)
        box = m_copyBox;
    else if (from && from == m_bccSelect)
        box = m_bccBox;
    if (box) {
        QList<InBoxContactInfo> entries;
        for (const ES_EmployeeDataStr& e : esList) {
            InBoxContactInfo c;
            c.uuid = e.id;
            c.address = e.mail;
            c.nickName = e.name;
            entries << c;
        }
        box->addEmployees(entries);
        box->focusLastEdit();
    }
    releaseEmployeeSelect(from);
}

void CreateNewMailWid::slotEsRelease() { releaseEmployeeSelect(sender()); }

void CreateNewMailWid::releaseEmployeeSelect(QObject* select) {
    if (!select)
        return;
    select->deleteLater();
    for (QPointer<ES_EmployeeSelect>* slot : {&m_toSelect, &m_copySelect, &m_bccSelect})
        if (slot->data() == select)
            *slot = nullptr;
}

// ---- attachments ----

void CreateNewMailWid::updateAttachButtons() {
    m_ui->cnmw_addAttachmentPb->setText(
        m_attachList.isEmpty() ? tr("添加普通附件") : tr("共%1个普通附件").arg(m_attachList.size()));
    m_ui->m_pAddLargeAttachPBtn->setText(m_largeAttachList.isEmpty()
                                             ? tr("添加超大附件")
                                             : tr("共%1个超大附件").arg(m_largeAttachList.size()));
}

void CreateNewMailWid::on_cnmw_addAttachmentPb_clicked() {
    QStringList files;
    if (m_attachList.isEmpty() && !m_uploadWid) {
        files = QFileDialog::getOpenFileNames(this, tr("打开文件"), getOpenFilePath(),
                                              QStringLiteral("All Files (*.*)"));
        if (files.isEmpty())
            return;
        setOpenFilePath(files.first());
    }
    showUploadWid(files);
}

void CreateNewMailWid::slotClickedAddLargeAttachPBtn() {
    QStringList files;
    if (m_largeAttachList.isEmpty() && !m_uploadLargeWgt) {
        files = QFileDialog::getOpenFileNames(this, tr("打开超大文件"), getOpenFilePath(),
                                              QStringLiteral("All Files (*.*)"));
        if (files.isEmpty())
            return;
    }
    showUploadLargeWgt(files);
}

void CreateNewMailWid::showUploadWid(const QStringList& files) {
    if (m_uploadWid) {
        if (m_uploadWid->windowState() == Qt::WindowMinimized)
            m_uploadWid->showNormal();
        m_uploadWid->raise();
        m_uploadWid->activateWindow();
    } else {
        UploadAttachConfig config;
        config.mode = 0;
        config.uploadNow = false;
        config.attachList = m_attachList;
        m_uploadWid = new UploadAttachmentWidget(config, m_attachmentOpener, nullptr);
        connect(m_uploadWid, &AttachWindow::closeWidget, this, &CreateNewMailWid::slotReleaseUploadWid);
        m_uploadWid->show();
    }
    if (!files.isEmpty())
        m_uploadWid->addFiles(files);
}

void CreateNewMailWid::showUploadLargeWgt(const QStringList& files) {
    if (m_uploadLargeWgt) {
        if (m_uploadLargeWgt->windowState() == Qt::WindowMinimized)
            m_uploadLargeWgt->showNormal();
        m_uploadLargeWgt->raise();
        m_uploadLargeWgt->activateWindow();
    } else {
        UploadAttachConfig config;
        config.mode = 1;
        config.uploadNow = true;
        config.attachList = m_largeAttachList;
        m_uploadLargeWgt = new UploadAttachmentWidget(config, m_attachmentOpener, nullptr);
        connect(m_uploadLargeWgt, &AttachWindow::closeWidget, this,
                &CreateNewMailWid::slotCloseUploadLargeWgt);
        m_uploadLargeWgt->show();
    }
    if (!files.isEmpty())
        m_uploadLargeWgt->addFiles(files);
}

void CreateNewMailWid::slotReleaseUploadWid() {
    if (!m_uploadWid)
        return;
    m_attachList = m_uploadWid->getAttachList();
    m_uploadWid->deleteLater();
    m_uploadWid = nullptr;
    updateAttachButtons();
}

void CreateNewMailWid::slotCloseUploadLargeWgt() {
    if (!m_uploadLargeWgt)
        return;
    m_largeAttachList = m_uploadLargeWgt->getAttachList();
    m_uploadLargeWgt->deleteLater();
    m_uploadLargeWgt = nullptr;
    updateAttachButtons();
}

void CreateNewMailWid::slotUploadFile(QList<QUrl> urls) {
    QStringList files;
    for (const QUrl& u : urls) {
        if (!u.isLocalFile())
            continue;
        const QFileInfo info(u.toLocalFile());
        if (info.exists() && info.isFile())
            files << info.filePath();
    }
    if (!files.isEmpty())
        showUploadWid(files);
}

void CreateNewMailWid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return && (event->modifiers() & Qt::ControlModifier)) {
        on_cnmw_sendMailPb_clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}
