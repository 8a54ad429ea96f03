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

#include "posts/PostEditorBase.h"
#include "posts/PostRecords.h"
#include "ui/frame/StandaloneWindow.h"

class ActPostNew;
class ES_EmployeeSelect;
class OptionCell;
namespace Ui {
class CreateColleagueCircle;
}

class CreateColleagueCircle : public PostEditorBase, public StandaloneWindow {
    Q_OBJECT
public:
    // `stores` outlive the window.
    CreateColleagueCircle(int kind, const WebViewDeps& deps, UserStoreSource& stores,
                          QWidget* parent = nullptr);
    ~CreateColleagueCircle() override;

    OptionCell* addOptionCell();
    void addDefaultOptionCells();
    // The body as plain text without tabs and line breaks; images read "[图片]".
    QString getContentPlainText() const;
    QString buildSummary() const;
    // The source of the body's first image; empty without one.
    QString getPreviewImage() const;
    QString getThemeFromContent() const;
    bool submitPost() override;

    QList<OptionCell*> optionCells() const { return m_optionCells; }
    ES_EmployeeSelect* visibleSelect() const { return m_pVisibleSelect; }
    ActPostNew* action() const { return m_pActPostNew; }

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
    void closeEvent(QCloseEvent* event) override;
    // The limit typed before is also emptied when the choice goes back to no limit.
    void followLimitChoice() override;
    void refuse(const QString& text) override;

private:
    Ui::CreateColleagueCircle* ui;
    QList<OptionCell*> m_optionCells;
    ActPostNew* m_pActPostNew = nullptr;
    ES_EmployeeSelect* m_pVisibleSelect = nullptr;
};
