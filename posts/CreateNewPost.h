#pragma once
// The post editor: a plain share, a company notice, a vote with up to 30 options or an activity
// with an optional sign-up limit, with a title, a rich-text body, attachments, who may see it
// and an instant notice. Its kind is fixed at construction (PostKind). On success it asks the
// post lists to reload (sigReFresh) and closes; its opener deletes it after newPostClose.
// Several may be open at once. Main thread.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/AttachItemInfo.h"
#include "posts/ActPostNew.h"
#include "ui/frame/ComWinWidget.h"

class KindEditorView;
class OptionGroup;
class PostPeoplePicker;
class PostUploadWindow;
class QFocusEvent;
class QLineEdit;
namespace Ui {
class CreateNewPost;
}

// The longest leading part of the text whose UTF-8 encoding takes at most `maxBytes` bytes.
QString leftUtf8Bytes(const QString& text, int maxBytes);

class CreateNewPost : public ComWidget {
    Q_OBJECT
public:
    explicit CreateNewPost(int kind, QWidget* parent = nullptr);
    ~CreateNewPost() override;

    int kind() const { return m_kind; }
    // HTML for the body: set at once when the editor page has loaded, else when it has.
    void setContent(const QString& html);
    void setEditorHtml(const QString& html);
    QString contentHtml() const;
    QString contentText() const;
    QString title() const;
    void setTitle(const QString& title);

    // The plain body with tabs removed and runs of line breaks made one, cut to 200 characters
    // and "..." when longer than 203.
    QString buildSummary() const;
    // Checks the input and starts the request; false (after saying why, where there is
    // something to say) when nothing was sent.
    bool submitPost();
    void openUploadWindow(const QStringList& files);

    KindEditorView* editor() const { return m_pEditor; }
    QLineEdit* themeEdit() const { return m_pThemeEdit; }
    bool isSubmitted() const { return m_isSubmitted; }
    QStringList visibleUserIds() const { return m_visibleUserIds; }
    QList<AttachItemInfo> attachments() const { return m_attachList; }
    QList<OptionGroup*> addedOptions() const { return m_optionMap.values(); }
    int openSelectorCount() const { return m_employeeSelects.size(); }
    PostUploadWindow* uploadWindow() const { return m_pUploadWidget; }
    ActPostNew& action() { return m_actPostNew; }

signals:
    void newPostClose();
    void sigReFresh();

public slots:
    void slotKindEditorWebLoaded();
    void slotEditFocusOut();
    void slotUploadFile(QList<QUrl> urls);
    void on_m_pAddAttachPBtn_clicked();
    void on_m_pAddOptPBtn_clicked();
    void handleDeleteOption();
    void on_focusPeopleBtn_clicked();
    void on_m_pSubmitPBtn_clicked();
    void on_m_pCancelPBtn_clicked();
    void slotChosenEmployees(const QStringList& ids);
    void slotEsRelease();
    void actPostNewCb(ActPostNewRsp rsp);
    void onUploadWindowClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void followVisibleChoice();
    void followLimitChoice();
    void renumberOptions();
    void fail(const QString& text);

    Ui::CreateNewPost* ui;
    int m_kind;
    QLineEdit* m_pThemeEdit = nullptr;
    KindEditorView* m_pEditor = nullptr;
    QString m_placeholderText;
    QString m_pendingHtml;
    QString m_mainDeptId;
    QList<AttachItemInfo> m_attachList;
    PostUploadWindow* m_pUploadWidget = nullptr;
    QMap<int, OptionGroup*> m_optionMap;
    int m_nextOptionId = 0;
    QStringList m_visibleUserIds;
    ActPostNew m_actPostNew;
    bool m_isSubmitted = false;
    QList<PostPeoplePicker*> m_employeeSelects;
};
