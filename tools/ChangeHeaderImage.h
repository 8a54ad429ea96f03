#pragma once
// "设置头像" (the change dialog): the user's uploaded head images as a grid of thumbnails, a
// new local picture cropped and uploaded, a history image deleted; the chosen one is set on the
// server and recorded as the current head image, then the dialog closes itself with
// sig_delete_headerimageself.

#include <QList>
#include <QPointer>
#include <QString>

#include "login/ActUserGet.h"
#include "login/ActUserIco.h"
#include "org/OrgPersonStore.h"
#include "tools/CropImageWidget.h"
#include "transfer/TransferRecords.h"
#include "ui/frame/ComWinDialog.h"

class ActFileDownload;
class CropImageWidget;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSettings;
class ResultPbStyle;
class UserStoreSource;

struct ChangeHeaderImageForm {
    QWidget* chi_border_widget = nullptr;
    QLabel* chi_if_showlabel = nullptr;
    QFrame* image_frame = nullptr;
    QPushButton* chi_makesurepushButton = nullptr;
    QPushButton* chi_cancelpushButton = nullptr;
    QFrame* currentimage_border_frame = nullptr;
    QPushButton* currentimage_show_pushButton = nullptr;
    QPushButton* chi_uploadpushButton = nullptr;
    QPushButton* chi_deletepushButton = nullptr;
    QLabel* chi_if_currentimage_label = nullptr;
    QLabel* label = nullptr;
    void setupUi(QWidget* content);
};

class ChangeHeaderImage : public ComDialog {
    Q_OBJECT
public:
    struct Entry {
        QPushButton* button = nullptr;
        QString path;
        bool fromServer = false;
    };

    // The user's profile is read from and refreshed in the organisation store of `stores`; `icons`
    // (null: none) fetches the user's uncached head icon. Both outlive the dialog.
    ChangeHeaderImage(UserStoreSource& stores, IconDownloads* icons, QWidget* parent = nullptr);
    ~ChangeHeaderImage() override;

    const ChangeHeaderImageForm& form() const { return *m_ui; }
    const QList<Entry>& entries() const { return m_entries; }
    int selectedIndex() const { return m_selected; }
    QString currentImagePath() const { return m_currentPath; }
    QWidget* gridContainer() const { return m_container; }
    QLabel* emptyLabel() const { return m_emptyLabel; }
    QPushButton* currentImageButton() const { return m_currentButton; }
    bool skipsNextUpdate() const { return m_skip; }
    static QString normalStyle();
    static QString selectedStyle();

signals:
    void sig_delete_headerimageself();

public slots:
    void on_chi_uploadpushButton_clicked();
    void on_chi_deletepushButton_clicked();
    void get_clicked();
    void on_chi_cancelpushButton_clicked();
    void on_chi_makesurepushButton_clicked();
    void on_getSelectPhotoSig(QString path);
    void on_UserInfoUpdate(QString uid);
    void slotActUserUpdateIcoRes(ActUserUpdateIcoRsp rsp);
    void slotActUserUploadIcoRes(ActUserUploadIcoRsp rsp);
    void getusericoall(ActUserIcoGetAllRsp rsp);
    void actFileDownloadFinishCallback(ActFileDownloadRsp rsp);
    void downLoadIcoFinishCallback(ActFileDownloadRsp rsp);
    void getUserInfo(ActUserGetRsp rsp);

private:
    void requestUserInfo();
    void showCurrentImage();
    void loadHistoryImages();
    void addImageEntry(const QString& path, bool fromServer);
    QPushButton* findCurrentEntry(const QString& path) const;
    int selectedServerIconId() const;
    QString selectedServerIconUrl() const;
    void removeSelectedEntry();
    void applyHeadImage(const QString& path);
    void saveAccountIcon(const QString& path);
    void updateDeleteEnabled(QPushButton* button);
    void failAndClose(const QString& message);
    void closeSelf();
    void setActionsEnabled(bool enabled);
    void preview(const QString& path);
    void startDownload(const QString& url, void (ChangeHeaderImage::*done)(ActFileDownloadRsp));
    int indexOf(QPushButton* button) const;

    ChangeHeaderImageForm* m_ui;
    OrgPersonStore m_people;
    ActUserGet m_userGet;
    QSettings* m_settings = nullptr;
    ActUserIcoDel* m_delete = nullptr;
    ActUserIcoGetAll m_history;
    QList<ActUserIcoInfo> m_icons;
    QList<QPointer<ActFileDownload>> m_downloads;
    ActUserUpdateIco* m_set = nullptr;
    ActUserUploadIco* m_upload = nullptr;
    bool m_skip = false;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_container = nullptr;
    QList<Entry> m_entries;
    int m_count = 0;
    int m_selected = -1;
    QString m_currentPath;
    QPushButton* m_selectedButton = nullptr;
    QPushButton* m_highlighted = nullptr;
    QPushButton* m_currentButton = nullptr;
    QString m_defaultImage;
    QPointer<CropImageWidget> m_crop;
    QLabel* m_emptyLabel = nullptr;
    ResultPbStyle* m_resultPbStyle = nullptr;
};
