#pragma once
// The custom lists page of the employee selector: the lists the signed-in user made in the
// current company, kept on the server. It syncs them once, opens the editor to create or change
// a list, deletes lists, and keeps its rows in step with the replies. An editor stays open until
// its request succeeds, so a refusal loses nothing that was typed.

#include "org/ActMyGroupGetMembers.h"
#include "org/ActMyGroupModify.h"
#include "org/ActMyGroupNew.h"
#include "org/ActMyGroupSync.h"
#include "task/selectors/ES_Types.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

class ES_MyGroup;
class ES_UserDefinedRollItem;
class UserStoreSource;
class QListWidget;
class QListWidgetItem;
namespace Ui {
class ES_UserdefinedRoll;
}

class ES_UserdefinedRoll : public QWidget {
    Q_OBJECT
public:
    // The lists are kept in the org store of `stores`, which outlive the page.
    explicit ES_UserdefinedRoll(UserStoreSource& stores, QWidget* parent = nullptr);
    ~ES_UserdefinedRoll() override;

    QListWidget* listWidget() const;
    QList<ES_UserDefinedRollItem*> rows() const;
    QList<ES_MyGroup*> pendingEditors() const;
    // Editors whose create or change request is on its way.
    QList<ES_MyGroup*> sendingEditors() const;

signals:
    void sigEmployeeChoose(ES_EmployeeType empType, QString id);

public slots:
    void slotMyGroupSyncResult(ActMyGroupSyncResp resp);
    void slotRollItemModify(QString name, QString id);
    void slotRollItemDel(QString name, QString id);
    void slotCreateMyGroup();
    void slotMyGroupOperFinished();
    void slotListWidgetClicked(QListWidgetItem* item);
    void slotDealMyGroupGetMembers(ActMyGroupGetMembersResp resp);
    void slotDealMyGroupNew(ActMyGroupNewResp resp);
    void slotDealMyGroupModify(ActMyGroupModeifyResp resp);
    void slotDealMyGroupDelete(bool isSuccess, QString msg, QString groupid);

private:
    void addRow(const QString& name, const QString& id);
    ES_MyGroup* openEditor(const QString& name, const QString& id, int mode);
    void editorClosed(ES_MyGroup* editor);
    void fillPendingEditor(const QString& listId, const ActMyGroupGetMembersResp& resp);
    // The editor whose request the sender is; it leaves the sending list.
    ES_MyGroup* takeSendingEditor(QObject* action);

    Ui::ES_UserdefinedRoll* ui;
    UserStoreSource& m_stores;
    QList<QPair<ES_UserDefinedRollItem*, QListWidgetItem*>> m_rows;
    QList<QPointer<ES_MyGroup>> m_pending;
    QHash<QObject*, QPointer<ES_MyGroup>> m_sending;
};
