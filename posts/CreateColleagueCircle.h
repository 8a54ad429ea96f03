#pragma once
// The colleague-circle editor ("新建同事圈"): a plain share, a company notice, a vote with up to
// 30 option rows or an activity with an optional sign-up limit, with a title, a rich-text body
// whose first image becomes the preview, attachments, who may see it and an instant notice. Its
// kind is fixed at construction (PostKind). On success it closes and then asks the post lists
// to reload (sigUpdateCircle). Main thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/AttachItemInfo.h"
#include "posts/PostRecords.h"
#include "ui/frame/ComWinWidget.h"

class ActPostNew;
class KindEditorView;
class OptionCell;
class PostPeoplePicker;
class PostUploadWindow;
class QLineEdit;
namespace Ui {
class CreateColleagueCircle;
}

class CreateColleagueCircle : public ComWidget {
    Q_OBJECT
public:
    explicit CreateColleagueCircle(int kind, QWidget* parent = nullptr);
    ~CreateColleagueCircle() override;

    int kind() const { return m_kind; }
    OptionCell* addOptionCell();
    void addDefaultOptionCells();
    void openUploadWindow(const QStringList& files);
    // The body as plain text without tabs and line breaks; images read "[图片]".
    QString getContentPlainText() const;
    QString buildSummary() const;
    // The source of the body's first image; empty without one.
    QString getPreviewImage() const;
    QString getThemeFromContent() const;
    // Checks the input and starts the request; false (after saying why, where there is
    // something to say) when nothing was sent.
    bool submitPost();
    QString title() const;
    QString contentHtml() const;

    KindEditorView* editor() const { return m_pEditor; }
    QLineEdit* themeEdit() const { return m_pThemeEdit; }
    QList<OptionCell*> optionCells() const { return m_optionCells; }
    QStringList visibleUserIds() const { return m_visibleUserIds; }
    QList<AttachItemInfo> attachments() const { return m_attachList; }
    bool isSubmitted() const { return m_isSubmitted; }
    PostPeoplePicker* visibleSelect() const { return m_pVisibleSelect; }
    PostUploadWindow* uploadWindow() const { return m_pUploadWidget; }
    ActPostNew* action() const { return m_pActPostNew; }

    // The preview source of an HTML text (the first image's "src").
    static QString firstImageSource(const QString& html);

signals:
    void sigCloseCircleWin();
    void sigUpdateCircle();

public slots:
    void slotClickedOkPBtn();
    void slotClickedCancelPBtn();
    void slotClickedAddOPtPBtn();
    void slotDeleteOptionCell();
    void slotClickedAddAttachPBtn();
    void slotColseUploadFileWgt();
    void slotEditDargAndDropFile(QList<QUrl> fileUrlList);
    void slotContentEditFocusOut();
    void slotClickedAddVisiblePeoplePBtn();
    void slotAddVisibleFinish(const QStringList& ids);
    void slotCloseVisibleWin();
    void slotHandleCircleAct(ActPostNewRsp actRsp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void followVisibleChoice();
    void followLimitChoice();
    void incomplete();

    Ui::CreateColleagueCircle* ui;
    bool m_isSubmitted = false;
    QString m_placeholderText;
    int m_kind;
    QString m_mainDeptId;
    QStringList m_visibleUserIds;
    QList<OptionCell*> m_optionCells;
    QList<AttachItemInfo> m_attachList;
    ActPostNew* m_pActPostNew = nullptr;
    QLineEdit* m_pThemeEdit = nullptr;
    KindEditorView* m_pEditor = nullptr;
    PostPeoplePicker* m_pVisibleSelect = nullptr;
    PostUploadWindow* m_pUploadWidget = nullptr;
};
