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

#include "posts/ActPostNew.h"
#include "posts/PostEditorBase.h"
#include "ui/frame/StandaloneWindow.h"

class ES_EmployeeSelect;
class OptionGroup;
namespace Ui {
class CreateNewPost;
}

// The longest leading part of the text whose UTF-8 encoding takes at most `maxBytes` bytes.
QString leftUtf8Bytes(const QString& text, int maxBytes);

class CreateNewPost : public PostEditorBase, public StandaloneWindow {
    Q_OBJECT
public:
    // `stores` outlive the window.
    CreateNewPost(int kind, const WebViewDeps& deps, UserStoreSource& stores, QWidget* parent = nullptr);
    ~CreateNewPost() override;

    // HTML for the body: set at once when the editor page has loaded, else when it has.
    void setContent(const QString& html);
    void setEditorHtml(const QString& html);
    QString contentText() const;
    void setTitle(const QString& title);

    // The plain body with tabs removed and runs of line breaks made one, cut to 200 characters
    // and "..." when longer than 203.
    QString buildSummary() const;
    bool submitPost() override;

    QList<OptionGroup*> addedOptions() const { return m_optionMap.values(); }
    int openSelectorCount() const { return m_employeeSelects.size(); }
    QList<ES_EmployeeSelect*> openSelectors() const { return m_employeeSelects; }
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
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void refuse(const QString& text) override;

private:
    void renumberOptions();
    void releaseSelector(ES_EmployeeSelect* select);

    Ui::CreateNewPost* ui;
    QString m_pendingHtml;
    QMap<int, OptionGroup*> m_optionMap;
    int m_nextOptionId = 0;
    ActPostNew m_actPostNew;
    QList<ES_EmployeeSelect*> m_employeeSelects;
};
