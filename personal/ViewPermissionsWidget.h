#pragma once
// "权限查看": the authority groups of the service on the left and, row by row beside them, the
// authorities that a user holds in each group. Read-only; loads once.

#include <QStringList>

#include "login/ActAuthority.h"
#include "ui/frame/ComWinDialog.h"

class QListWidget;
class QTableWidget;

class ViewPermissionsWidget : public ComDialog {
    Q_OBJECT
public:
    ViewPermissionsWidget(const QString& userId, QWidget* parent = nullptr);
    ~ViewPermissionsWidget() override;

    QListWidget* groupList() const { return m_list; }
    QTableWidget* table() const { return m_table; }
    const QStringList& groupCodes() const { return m_codes; }
    QString userId() const { return m_userId; }

signals:
    void sigCloseWidget();

public slots:
    void slotSetUserAllPermissionGroupToListWgt(ActGetAllAuthorGroupRsp actRsp);
    void slotSetUserPermissionToTbWgt(ActAuthUserAuthRsp actRsp);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initWidget();
    void requestAllGroups();
    void requestUserAuthorities();

    QString m_userId;
    QStringList m_codes;
    QListWidget* m_list = nullptr;
    QTableWidget* m_table = nullptr;
};
