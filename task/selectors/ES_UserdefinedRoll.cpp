#include "task/selectors/ES_UserdefinedRoll.h"

#include "app/SessionValues.h"
#include "org/ActMyGroupDelete.h"
#include "org/ActMyGroupGetMembers.h"
#include "org/ActMyGroupModify.h"
#include "org/ActMyGroupNew.h"
#include "org/ActMyGroupSync.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"
#include "task/selectors/ES_MyGroup.h"
#include "task/selectors/ES_UserDefinedRollItem.h"
#include "ui/frame/MessageBoxes.h"
#include "ui_ES_UserdefinedRoll.h"

ES_UserdefinedRoll::ES_UserdefinedRoll(UserStoreSource& stores, QWidget* parent)
    : QWidget(parent), ui(new Ui::ES_UserdefinedRoll), m_stores(stores) {
    ui->setupUi(this);
    connect(ui->esuder_createPb, &QPushButton::clicked, this, &ES_UserdefinedRoll::slotCreateMyGroup);
    connect(ui->esudr_listWidget, &QListWidget::itemClicked, this,
            &ES_UserdefinedRoll::slotListWidgetClicked);
    auto* sync = new ActMyGroupSync(m_stores);
    sync->setAutoDelete(true);
    connect(sync, &ActMyGroupSync::sigGetHttpResult, this, &ES_UserdefinedRoll::slotMyGroupSyncResult);
    sync->startSync();
}

ES_UserdefinedRoll::~ES_UserdefinedRoll() {
    for (const QPointer<ES_MyGroup>& editor : qAsConst(m_pending))
        if (editor)
            editor->deleteLater();
    for (const QPointer<ES_MyGroup>& editor : qAsConst(m_sending))
        if (editor)
            editor->deleteLater();
    for (const auto& row : qAsConst(m_rows)) {
        row.first->deleteLater();
        delete row.second;
    }
    delete ui;
}

QListWidget* ES_UserdefinedRoll::listWidget() const { return ui->esudr_listWidget; }

QList<ES_UserDefinedRollItem*> ES_UserdefinedRoll::rows() const {
    QList<ES_UserDefinedRollItem*> out;
    for (const auto& row : m_rows)
        out << row.first;
    return out;
}

QList<ES_MyGroup*> ES_UserdefinedRoll::pendingEditors() const {
    QList<ES_MyGroup*> out;
    for (const QPointer<ES_MyGroup>& e : m_pending)
        if (e)
            out << e;
    return out;
}

QList<ES_MyGroup*> ES_UserdefinedRoll::sendingEditors() const {
    QList<ES_MyGroup*> out;
    for (const QPointer<ES_MyGroup>& e : m_sending)
        if (e)
            out << e;
    return out;
}

void ES_UserdefinedRoll::slotMyGroupSyncResult(ActMyGroupSyncResp resp) {
    if (!resp.isSuccess)
        return;
    DBOrg* store = m_stores.orgDb();
    QList<MyGroupInfo> lists;
    if (!store || !store->getMyGroups(lists))
        return;
    const QString company = getCompanyId();
    const QString me = getUserId();
    for (const MyGroupInfo& g : qAsConst(lists))
        if (g.compId == company && g.createId == me)
            addRow(g.name, g.id);
}

void ES_UserdefinedRoll::addRow(const QString& name, const QString& id) {
    auto* row = new ES_UserDefinedRollItem(name, id, this);
    connect(row, &ES_UserDefinedRollItem::sigModify, this, &ES_UserdefinedRoll::slotRollItemModify);
    connect(row, &ES_UserDefinedRollItem::sigDel, this, &ES_UserdefinedRoll::slotRollItemDel);
    auto* item = new QListWidgetItem;
    item->setData(Qt::SizeHintRole, QSize(104, 34));
    ui->esudr_listWidget->addItem(item);
    ui->esudr_listWidget->setItemWidget(item, row);
    m_rows.append({row, item});
}

void ES_UserdefinedRoll::slotListWidgetClicked(QListWidgetItem* item) {
    if (auto* row = qobject_cast<ES_UserDefinedRollItem*>(ui->esudr_listWidget->itemWidget(item)))
        emit sigEmployeeChoose(ES_TypeUserdefinedRoll, row->id());
}

ES_MyGroup* ES_UserdefinedRoll::openEditor(const QString& name, const QString& id, int mode) {
    auto* editor = new ES_MyGroup(name, id, mode, nullptr);
    connect(editor, &ES_MyGroup::sigMyGroupOperFinished, this, &ES_UserdefinedRoll::slotMyGroupOperFinished);
    // Closed by its title bar: nothing is sent, and no reply may reach it any more.
    connect(editor, &ComWidget::sigWinClosed, this, [this, editor] { editorClosed(editor); });
    editor->show();
    return editor;
}

void ES_UserdefinedRoll::editorClosed(ES_MyGroup* editor) {
    m_pending.removeAll(editor);
    for (auto it = m_sending.begin(); it != m_sending.end();) {
        if (it.value() == editor)
            it = m_sending.erase(it);
        else
            ++it;
    }
    editor->deleteLater();
}

void ES_UserdefinedRoll::slotCreateMyGroup() { openEditor(QString(), QStringLiteral("id-unuse"), 0); }

void ES_UserdefinedRoll::slotRollItemModify(QString name, QString id) {
    m_pending.append(openEditor(name, id, 1));
    auto* act = new ActMyGroupGetMembers(m_stores);
    act->setAutoDelete(true);
    act->setObjectName(id);
    // Answered from a pool thread by an action that deletes itself at once: the list id travels
    // with the connection rather than with the sender.
    connect(act, &ActMyGroupGetMembers::sigGetHttpResult, this,
            [this, id](ActMyGroupGetMembersResp rsp) { fillPendingEditor(id, rsp); });
    if (!act->startAsync(id))
        act->deleteLater();
}

void ES_UserdefinedRoll::slotDealMyGroupGetMembers(ActMyGroupGetMembersResp resp) {
    const QObject* act = sender();
    fillPendingEditor(act ? act->objectName() : QString(), resp);
}

void ES_UserdefinedRoll::fillPendingEditor(const QString& listId, const ActMyGroupGetMembersResp& resp) {
    if (!resp.isSuccess) {
        execCloseBox(nullptr, tr("提示"), resp.msg, 1);
        return;
    }
    m_pending.removeAll(nullptr);
    for (int i = 0; i < m_pending.size(); ++i) {
        ES_MyGroup* editor = m_pending.at(i);
        if (!editor || editor->groupId() != listId)
            continue;
        for (const MyGroupMemberInfo& m : resp.members)
            editor->checkMember(m.id);
        m_pending.removeAt(i);
        return;
    }
}

void ES_UserdefinedRoll::slotMyGroupOperFinished() {
    auto* editor = qobject_cast<ES_MyGroup*>(sender());
    if (!editor)
        return;
    const QString name = editor->groupName();
    const QStringList members = editor->checkedMemberIds();
    if (members.isEmpty()) {
        execCloseBox(nullptr, tr("提示"), tr("请选择自定义名单人员"), 1);
        return;
    }
    if (m_sending.values().contains(editor))
        return; // its request is already on its way
    QObject* started = nullptr;
    if (editor->mode() == 0) {
        auto* act = new ActMyGroupNew(m_stores);
        act->setAutoDelete(true);
        connect(act, &ActMyGroupNew::sigGetHttpResult, this, &ES_UserdefinedRoll::slotDealMyGroupNew);
        if (act->startAsync(name, members))
            started = act;
        else
            act->deleteLater();
    } else if (editor->mode() == 1) {
        auto* act = new ActMyGroupModify(m_stores);
        act->setAutoDelete(true);
        connect(act, &ActMyGroupModify::sigGetHttpResult, this, &ES_UserdefinedRoll::slotDealMyGroupModify);
        if (act->startAsync(editor->groupId(), name, members))
            started = act;
        else
            act->deleteLater();
    }
    // The editor stays until the reply succeeds, so that a refusal keeps what was typed.
    if (started)
        m_sending.insert(started, editor);
}

ES_MyGroup* ES_UserdefinedRoll::takeSendingEditor(QObject* action) {
    const QPointer<ES_MyGroup> editor = m_sending.take(action);
    return editor.data();
}

void ES_UserdefinedRoll::slotDealMyGroupNew(ActMyGroupNewResp resp) {
    ES_MyGroup* editor = takeSendingEditor(sender());
    if (!resp.isSuccess) {
        execCloseBox(nullptr, tr("提示"), resp.msg, 1);
        return;
    }
    if (editor)
        editor->deleteLater();
    addRow(resp.group.name, resp.group.id);
}

void ES_UserdefinedRoll::slotDealMyGroupModify(ActMyGroupModeifyResp resp) {
    ES_MyGroup* editor = takeSendingEditor(sender());
    if (!resp.isSuccess) {
        execCloseBox(nullptr, tr("提示"), resp.msg, 1);
        return;
    }
    if (editor)
        editor->deleteLater();
    for (const auto& row : qAsConst(m_rows))
        if (row.first->id() == resp.group.id) {
            row.first->setName(resp.group.name);
            return;
        }
}

void ES_UserdefinedRoll::slotRollItemDel(QString name, QString id) {
    Q_UNUSED(name)
    if (askYesNoBox(this, tr("提示"), tr("确定要删除自定义名单吗"), tr("确定"), tr("取消"), 3))
        return;
    auto* act = new ActMyGroupDelete(m_stores);
    act->setAutoDelete(true);
    connect(act, &ActMyGroupDelete::sigGetHttpResult, this, &ES_UserdefinedRoll::slotDealMyGroupDelete);
    if (!act->startAsync(id))
        act->deleteLater();
}

void ES_UserdefinedRoll::slotDealMyGroupDelete(bool isSuccess, QString msg, QString groupid) {
    if (!isSuccess) {
        execCloseBox(nullptr, tr("提示"), msg, 1);
        return;
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).first->id() != groupid)
            continue;
        const auto row = m_rows.takeAt(i);
        ui->esudr_listWidget->takeItem(ui->esudr_listWidget->row(row.second));
        row.first->deleteLater();
        delete row.second;
        return;
    }
}
