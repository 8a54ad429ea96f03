#pragma once
// The window in which one mail is written: new, to given addresses, a reply, a forward, a sent
// mail again, or a stored draft. Recipients in three token boxes with the staff pickers, copy
// and blind-copy rows, separate delivery, normal attachments sent with the mail and large ones
// uploaded at once and sent as links in the body. It saves its draft, sends, and asks what to
// keep when it is closed (CreateNewMailWidSend.cpp). Deletes itself when closed.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "api/MailRecords.h"
#include "app/AttachItemInfo.h"
#include "mail/actions/MailActionRecords.h"
#include "task/selectors/ES_Types.h"
#include "ui/frame/ComWinWidget.h"
#include "web/WebViewDeps.h"

class ActEmailSendMail;
class AttachmentOpener;
class ES_EmployeeSelect;
class KindEditorView;
class MailAddrEditBox;
class QTimer;
class SyncInBoxManager;
class UploadAttachmentWidget;
class UserStoreSource;
struct MailDraft;

namespace Ui {
class CreateNewMailWid;
}

class CreateNewMailWid : public ComWidget {
    Q_OBJECT
public:
    // Its drafts and address lists are those of the mail stores of `stores`, which outlive it.
    // Closed, it runs `mailSync`, the session's (null, or the session gone: nothing).
    CreateNewMailWid(const WebViewDeps& deps, UserStoreSource& stores, SyncInBoxManager* mailSync = nullptr,
                     QWidget* parent = nullptr);
    ~CreateNewMailWid() override;

    void initNewMail();
    void initNewMail(const QStringList& addresses);
    // A reply (1), forward (2) or mail sent again (0, 3); its content is cut to the mail
    // allow-list here unless `contentIsCut` says it was (on the worker).
    void initFromMail(int mode, const InboxMailInfo& mail, bool contentIsCut = false);
    void initFromDraft(const MailDraft& draft);

    bool saveMailDraft(int type);
    void deleteMailDraft();
    bool isDraftUnchanged();
    bool sendMail();
    // Fills the request's addresses and content as sending would (for the send and the tests).
    ActEMailSendMailReq buildRequest();
    MailDraft buildDraft(int type);

    static QString largeAttachHtml(const QList<AttachItemInfo>& list);
    static QString fileIconName(const QString& suffix);
    static QString fileSizeText(qint64 size);

    // For the controller's tests and the views.
    Ui::CreateNewMailWid* form() const { return m_ui; }
    MailAddrEditBox* toBox() const { return m_toBox; }
    MailAddrEditBox* copyBox() const { return m_copyBox; }
    MailAddrEditBox* bccBox() const { return m_bccBox; }
    KindEditorView* editor() const { return m_kindEditor; }
    QString draftId() const { return m_draftId; }
    QString pendingHtml() const { return m_pendingHtml; }
    QString bodyHtml();
    const QList<AttachItemInfo>& attachList() const { return m_attachList; }
    const QList<AttachItemInfo>& largeAttachList() const { return m_largeAttachList; }
    bool isSeparateDelivery() const { return m_bSeparateDelivery; }
    bool isShowCopy() const { return m_bShowCopy; }
    bool isShowBcc() const { return m_bShowBcc; }
    bool isFromDraft() const { return m_bFromDraft; }
    bool isSent() const { return m_bSent; }
    ActEmailSendMail* sendAction() const { return m_sendAct; }
    UploadAttachmentWidget* uploadWindow() const;
    UploadAttachmentWidget* largeUploadWindow() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void on_cnmw_sendMailPb_clicked();
    void on_pushButton_SaveToDraft_clicked();
    void slotReleaseUploadWid();
    void slotCloseUploadLargeWgt();
    void slotAutoSaveMailDraft();
    void slotKindEditorWebLoaded();
    void slotUploadFile(QList<QUrl> urls);
    void slotChosenEmployees(QList<ES_EmployeeDataStr>& esList);
    void slotEsRelease();
    void on_pushButton_AddRecvBeg_clicked();
    void on_pushButton_AddCopyBeg_clicked();
    void slotClickedBCCContactPBtn();
    void on_cnmw_addAttachmentPb_clicked();
    void slotClickedAddLargeAttachPBtn();
    void slotClickedShowCopyToPBtn();
    void slotClickedShowBCCPBtn();
    void slotSeparateDeliveryPBtn();
    void slotDealWithSendMailCb(ActEMailSendMailRsp rsp);

private:
    MailAddrEditBox* createAddrEditBox(QWidget* parent, const QString& placeholder);
    void setBody(const QString& html);
    void setCopyBccTogglesVisible(bool visible);
    void showNormalDeliveryUi();
    void showSeparateDeliveryUi(bool keepAddrs);
    void applySeparateDelivery();
    void leaveSeparateDelivery();
    void showEmployeeSelect(int kind, MailAddrEditBox* box);
    void releaseEmployeeSelect(QObject* select);
    void showUploadWid(const QStringList& files);
    void showUploadLargeWgt(const QStringList& files);
    void updateAttachButtons();
    QStringList validAddrs(MailAddrEditBox* box) const;
    bool finishTypedRecipients();
    void closeAndSync(QCloseEvent* event);
    void savedNotice();

    UserStoreSource& m_stores;
    Ui::CreateNewMailWid* m_ui = nullptr;
    // Given to the upload lists, which open their attachments through it.
    AttachmentOpener* m_attachmentOpener;
    KindEditorView* m_kindEditor = nullptr;
    MailAddrEditBox* m_toBox = nullptr;
    MailAddrEditBox* m_copyBox = nullptr;
    MailAddrEditBox* m_bccBox = nullptr;
    QPointer<SyncInBoxManager> m_mailSync;
    QPointer<UploadAttachmentWidget> m_uploadWid;
    QPointer<UploadAttachmentWidget> m_uploadLargeWgt;
    QPointer<ES_EmployeeSelect> m_toSelect;
    QPointer<ES_EmployeeSelect> m_copySelect;
    QPointer<ES_EmployeeSelect> m_bccSelect;
    QTimer* m_autoSaveTimer = nullptr;
    QString m_draftId;
    bool m_bDraftSaved = false;
    bool m_bFromDraft = false;
    QString m_pendingHtml;
    QList<AttachItemInfo> m_attachList;
    QList<AttachItemInfo> m_largeAttachList;
    bool m_bSent = false;
    ActEmailSendMail* m_sendAct = nullptr;
    bool m_bShowCopy = false;
    bool m_bShowBcc = false;
    bool m_bSeparateDelivery = false;
};
