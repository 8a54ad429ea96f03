#pragma once
// What the two post editors do alike around their own forms: the kind's badge, frames and
// placeholder, the theme line and the body, who may see the post (the user's department and the
// chosen people), the sign-up limit, the upload window and its attachments, the submit button
// while a request runs, and the question before unsent text is lost. Each editor hands over its
// form's widgets by the part they play. Main thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/AttachItemInfo.h"
#include "ui/frame/ComWinWidget.h"
#include "web/WebViewDeps.h"

class KindEditorView;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UploadAttachmentWidget;
class UserStoreSource;
struct ActPostNewReq;

class PostEditorBase : public ComWidget {
    Q_OBJECT
public:
    ~PostEditorBase() override;

    int kind() const { return m_kind; }
    QString title() const;
    QString contentHtml() const;
    // Opens the upload window (or brings the open one to the front) and adds the files to it.
    void openUploadWindow(const QStringList& files);
    // Checks the input and starts the request; false (after saying why, where there is
    // something to say) when nothing was sent.
    virtual bool submitPost() = 0;

    KindEditorView* editor() const { return m_pEditor; }
    QLineEdit* themeEdit() const { return m_pThemeEdit; }
    bool isSubmitted() const { return m_isSubmitted; }
    QStringList visibleUserIds() const { return m_visibleUserIds; }
    QList<AttachItemInfo> attachments() const { return m_attachList; }
    UploadAttachmentWidget* uploadWindow() const { return m_pUploadWidget; }

protected:
    // The widgets of an editor's form by their part.
    struct Form {
        // One badge per kind (share, notice, vote, activity); only the window's own is shown.
        QWidget* kindBadges[4] = {};
        QWidget* optionsFrame = nullptr; // votes only
        QWidget* signUpFrame = nullptr;  // activities only
        // Any event of these makes the dependent widgets follow the choice again.
        QObject* visibleWatched = nullptr;
        QObject* limitWatched = nullptr;
        QRadioButton* departmentRBtn = nullptr;
        QRadioButton* customRBtn = nullptr;
        QWidget* addUserFrame = nullptr;
        QLabel* numPromptLabel = nullptr;
        QRadioButton* limitRBtn = nullptr;
        QLineEdit* limitEdit = nullptr;
        QLabel* limitLabel = nullptr;
        QPushButton* attachButton = nullptr;
        QString noAttachmentsText;
    };

    // The widgets both forms name alike; the rest differ by name and are the editor's to fill.
    template <class UiForm> static Form commonForm(const UiForm* ui) {
        Form form;
        form.kindBadges[0] = ui->m_pNewNothingPBtn;
        form.kindBadges[1] = ui->m_pCompanyPostPBtn;
        form.kindBadges[2] = ui->m_pVotePBtn;
        form.kindBadges[3] = ui->m_pEnterNamePBtn;
        form.optionsFrame = ui->m_pOptionsFrame;
        form.signUpFrame = ui->m_pEnterNameFrame;
        form.departmentRBtn = ui->m_pDepartmentRBtn;
        form.customRBtn = ui->m_pCustomRBtn;
        form.addUserFrame = ui->m_pAddUserFrame;
        form.numPromptLabel = ui->m_pNumPromptLabel;
        form.attachButton = ui->m_pAddAttachPBtn;
        return form;
    }

    // The user's department is read from `stores`, which outlive the editor.
    PostEditorBase(int kind, const WebViewDeps& deps, UserStoreSource& stores, QWidget* parent);
    // What the editor's people selectors read.
    UserStoreSource& stores() const { return m_stores; }

    // Shows the kind's badge and frames and picks its placeholder; names the department choice
    // after the user's department (hidden without one); lets only four digits into the limit;
    // and makes the visibility and limit widgets follow their choices.
    void setUpForm(const Form& form);
    void addThemeEdit(QBoxLayout* layout);
    // The body's view on the kind's placeholder, not yet in a layout; dropped local files go to
    // the upload window.
    KindEditorView* makeEditor();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void followVisibleChoice();
    virtual void followLimitChoice();

    void addDroppedFiles(const QList<QUrl>& urls);
    // Takes the attachments of the closed upload window and lets it go.
    void takeUploadWindow();

    // Runs the submission from its button: disabled and showing `busyText` while the request
    // runs, back to "提交" when nothing was sent.
    void submitFrom(QPushButton* button, const QString& busyText);
    // The post was refused: unsent again, the reason shown and the button back.
    void postFailed(QPushButton* button, const QString& text, const QString& closeText);
    // Tells the user why nothing was sent, in the editor's own notice.
    virtual void refuse(const QString& text) = 0;
    void refuseIncomplete();
    // Closes the upload window before the request; false when the user keeps its uploads running.
    bool uploadsClosed();
    QStringList attachmentIds() const;
    // The sign-up limit of an activity into the request; false (after saying why) when limited
    // without a number.
    bool readSignUpLimit(ActPostNewReq& req);
    // Asks before unsent text (a title, or `body`) is lost; true when the window is to stay.
    bool keepsUnsentText(const QString& questionTitle, const QString& body);

    QString m_placeholderText;
    QString m_mainDeptId;
    QStringList m_visibleUserIds;
    QList<AttachItemInfo> m_attachList;
    UploadAttachmentWidget* m_pUploadWidget = nullptr;
    QLineEdit* m_pThemeEdit = nullptr;
    KindEditorView* m_pEditor = nullptr;
    bool m_isSubmitted = false;

private:
    const int m_kind;
    Form m_form;
    // What its editor view is given.
    WebViewDeps m_webViews;
    UserStoreSource& m_stores;
};
