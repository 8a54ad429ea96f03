#pragma once
// "设置头像": the head images the user uploaded before, as a grid of image buttons beside a
// preview; take one, add a new one from a local picture (cut square in the crop window),
// delete history images, and confirm: the server makes the chosen image (a new one once it is
// uploaded) the head image, the remembered account records its file and the own picture
// changes everywhere it is shown.

#include <QList>
#include <QPointer>
#include <QString>

#include "login/ActUserIco.h"
#include "tools/CropImageWidget.h"
#include "transfer/TransferRecords.h"
#include "ui/frame/ComWinDialog.h"
#include "ui/frame/StandaloneWindow.h"

class ActFileDownload;
class CropImageWidget;
class QLabel;
class QPushButton;
class QScrollArea;
class QSettings;
class ResultPbStyle;
class UserStoreSource;

struct SetHeadImageForm {
    QLabel* m_pPromptHeadImgListLabel = nullptr;
    QScrollArea* m_pImgListScrollArea = nullptr;
    QLabel* m_pPromptCurHeadImgLabel = nullptr;
    QPushButton* m_pShowCurImgPBtn = nullptr;
    QPushButton* m_pLocalUploadPBtn = nullptr;
    QPushButton* m_pDeleteHeadImgPBtn = nullptr;
    QPushButton* m_pOkPBtn = nullptr;
    QPushButton* m_pCancelPBtn = nullptr;
    void setupUi(QWidget* content);
};

class SetHeadImageWidget : public ComDialog, public StandaloneWindow {
    Q_OBJECT
public:
    struct GridImage {
        QString id;
        QString path;
        QPushButton* button = nullptr;
        bool fromServer = false;
    };

    // The user's stored profile in `stores` (which outlive the editor) takes the new head.
    explicit SetHeadImageWidget(UserStoreSource& stores, QWidget* parent = nullptr);
    ~SetHeadImageWidget() override;

    const SetHeadImageForm& form() const { return *m_ui; }
    const QList<GridImage>& images() const { return m_images; }
    int selectedIndex() const { return m_selected; }
    QString currentPath() const { return m_currentPath; }
    QWidget* listArea() const { return m_showImgWgt; }
    QLabel* noImagePrompt() const { return m_noImgPrompt; }
    QString previewPath() const { return m_previewPath; }
    CropImageWidget* cropWindow() const { return m_crop; }
    static QPoint gridPlace(int index);

public slots:
    void slotClickedShowImgPBtn();
    void slotClickedLocalUploadPBtn();
    void slotInsSeleteImg(QString imgPath);
    void slotClickedDelImgPBtn();
    void slotClickedOkPBtn();
    void slotClickedCancelPBtn();
    void slotHttpUserIcoGetAll(ActUserIcoGetAllRsp rsp);
    void downloadImgActCallBack(ActFileDownloadRsp actRsp);
    void slotImgActCallBack(ActUserUploadIcoRsp rsp);
    void downloadImgActCallBackOnOkPBtn(ActFileDownloadRsp actRsp);
    void slotupdateCurSetImgActCallBack(ActUserUpdateIcoRsp actRsp);

private:
    void addImage(const QString& path, bool fromServer, const QString& id);
    void testCurrent(const QString& path);
    void select();
    void showPreview(const QString& path);
    void removeImage(int index, bool deleteFile);
    void setButtonsEnabled(bool enabled);
    // Asks the server to make the icon at url the head image.
    void makeCurrent(const QString& url);
    // The head image the server accepted, shown at once wherever the own picture appears.
    void showAsOwnHead(const QString& url, const QString& path);
    void finish(const QString& path);
    void message(const QString& text);
    int indexFromEnd(const QString& path) const;
    ActFileDownload* download(const QString& url, const QString& id, bool rename,
                              void (SetHeadImageWidget::*done)(ActFileDownloadRsp));

    SetHeadImageForm* m_ui;
    UserStoreSource& m_stores;
    QSettings* m_settings;
    ResultPbStyle* m_resultPbStyle;
    QString m_currentPath;
    int m_selected = -1;
    QPushButton* m_checked = nullptr;
    QPushButton* m_clicked = nullptr;
    QList<ActUserIcoInfo> m_icons;
    QList<QPointer<ActFileDownload>> m_downloads;
    QList<GridImage> m_images;
    QPointer<CropImageWidget> m_crop;
    ActUserIcoDel* m_delete = nullptr;
    ActUserUploadIco* m_upload = nullptr;
    ActUserUpdateIco* m_set = nullptr;
    QString m_confirming;    // the path of the image a confirmation was sent for
    QString m_confirmingUrl; // and its address on the server
    QString m_deleting;
    QString m_previewPath;
    QWidget* m_showImgWgt = nullptr;
    QLabel* m_noImgPrompt = nullptr;
};
