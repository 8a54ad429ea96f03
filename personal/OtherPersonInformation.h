#pragma once
// "他人信息": a colleague's card: head image, name, sex, signature, numbers, mail, post,
// superior, departments, date joined, authority and introduction. A frameless, always-on-top
// window with a soft painted shadow in its translucent margin, dragged by any point of its body.

#include <QPointer>
#include <QString>

#include <QWidget>

#include "login/ActAuthority.h"
#include "login/ActUserGet.h"
#include "personal/ViewPermissionsWidget.h"
#include "ui/frame/StandaloneWindow.h"

class IconDownloads;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class RoundImageWidget;
class UserStoreSource;

struct OtherPersonForm {
    QVBoxLayout* m_pMainVLayout = nullptr;
    QFrame* m_pMainFrame = nullptr;
    QFrame* m_pSimpleInfoFrame = nullptr;
    QFrame* m_pHeadImageFrame = nullptr;
    QVBoxLayout* m_pHeadImageVLayout = nullptr;
    QLabel* m_pNameLabel = nullptr;
    QLabel* m_pSexLabel = nullptr;
    QPushButton* m_pClossPBtn = nullptr;
    QTextEdit* m_pSignatureTEdit = nullptr;
    QFrame* m_pDetailedInfoFrame = nullptr;
    QLabel* m_pLoginIdLabel = nullptr;
    QLabel* m_pJobNumLabel = nullptr;
    QLabel* m_pCellPhoneLabel = nullptr;
    QLabel* m_pTelePhoneLabel = nullptr;
    QLabel* m_pMailBoxLabel = nullptr;
    QLabel* m_pJobNameLabel = nullptr;
    QLabel* m_pLeaderLabel = nullptr;
    QLabel* m_pDepartmentLabel = nullptr;
    QLabel* m_pDatasEmployedLabe = nullptr;
    QPushButton* m_pPermissionsPBtn = nullptr;
    QTextEdit* m_pSummaryTEdit = nullptr;
    void setupUi(QWidget* card);
};

class OtherPersonInformation : public QWidget, public StandaloneWindow {
    Q_OBJECT
public:
    // The person's departments are read from `stores`; `icons` (null: none) fetches the person's
    // uncached head icon. Both outlive the card.
    OtherPersonInformation(const QString& userId, UserStoreSource& stores, IconDownloads* icons,
                           QWidget* parent = nullptr);
    ~OtherPersonInformation() override;

    QString userId() const { return m_userId; }
    const OtherPersonForm& form() const { return *m_ui; }
    RoundImageWidget* headImage() const { return m_headImage; }
    ViewPermissionsWidget* permissionsView() const { return m_permissions; }
    // The alpha of the shadow outline n pixels in from the edge (n = 1..10).
    static int shadowAlpha(int n);

signals:
    void sigCloseOtherPersonInfoWidget(QString uId);

public slots:
    void slotUpdateUserInfo(QString uId);
    void slotUpdateDeptInfo();
    void slotFinishOrgReload();
    void slotCloseViewPermissionsWidget();
    void slotCloseWidget();
    void slotClickedViewPermissionsPBtn();
    void slotSetInfoToWgt(ActUserGetRsp rsp);
    void slotGetUserAuth(ActAuthUserAuthRsp rsp);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();

    OtherPersonForm* m_ui;
    QString m_userId;
    UserStoreSource& m_stores;
    IconDownloads* m_icons = nullptr;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    bool m_dragging = false;
    RoundImageWidget* m_headImage = nullptr;
    QPointer<ViewPermissionsWidget> m_permissions;
};
