/*
 * Keeps the list of chosen entries as removable tags and turns a picked person, group, department
 * or company into entries according to the mode. Transfer mode adds the picked object itself,
 * while the other two modes expand it into people. The tag list and the key set describe the same
 * entries and must change together, since duplicate tests read only the keys. Most picks are
 * resolved at once from the user list or the local store, but the members of a user-defined roll
 * arrive later through a signal, so the count is refreshed again at that point.
 */
#include "task/selectors/ES_AlreadyChosen.h"

#include "app/SessionValues.h"
#include "contacts/Im_Item.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "org/ActMyGroupGetMembers.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"
#include "task/selectors/ES_AlreadyChosenItem.h"
#include "task/selectors/MailContactReads.h"
#include "ui/frame/FlowLayout.h"
#include "ui/frame/MessageBoxes.h"
#include "ui_ES_AlreadyChosen.h"

const char* ES_AlreadyChosen::kEmpTypeProperty = "esEmployeeType";

ES_AlreadyChosen::ES_AlreadyChosen(int mode, UserStoreSource& stores, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_stores(stores), ui(new Ui::ES_AlreadyChosen) {
    ui->setupUi(this);
    connect(ui->esac_removeAllPb, &QPushButton::clicked, this, &ES_AlreadyChosen::slotDelAllChosenItem);
    m_flow = new FlowLayout(-1, 4, 4);
    ui->employeeLayout->addLayout(m_flow);
    ui->employeeLayout->addStretch();
    updateCount();
}

ES_AlreadyChosen::~ES_AlreadyChosen() { delete ui; }

QString ES_AlreadyChosen::countText() const { return ui->esac_numLabel->text(); }

void ES_AlreadyChosen::updateCount() {
    ui->esac_numLabel->setText(tr("已选择") + QString::number(m_items.size()) + tr("个"));
    ui->esac_removeAllPb->setVisible(!m_items.isEmpty());
}

// A company of thousands is added one person at a time; a set keeps the duplicate test short.
// Typed mail addresses all come without id; each is its own entry, told by its address. The key
// of such an entry cannot meet an id's key ("5@" against "5:").
QString ES_AlreadyChosen::entryKey(int empType, const QString& id, const QString& mail) {
    if (id.isEmpty() && empType == ES_TypeExternalContact)
        return QString::number(empType) + QLatin1Char('@') + mail;
    return QString::number(empType) + QLatin1Char(':') + id;
}

bool ES_AlreadyChosen::isNotChosen(ES_EmployeeType empType, const QString& id) const {
    return !m_keys.contains(entryKey(empType, id));
}

// Entries come in the order they were added, with the type they were stored under, which after an
// expansion is not the type that was picked.
QList<ES_EmployeeDataStr> ES_AlreadyChosen::chosenList() const {
    QList<ES_EmployeeDataStr> list;
    for (const ES_AlreadyChosenItem* item : m_items)
        list << ES_EmployeeDataStr{item->name(), item->mail(), item->id(), item->empType()};
    return list;
}

// Adds without testing for duplicates and without refreshing the count; callers do both. The key
// must be built from the same id, mail and type as the tag, because removal rebuilds it from the
// tag's own values.
void ES_AlreadyChosen::addChosenItem(const QString& name, const QString& id, const QString& mail,
                                     ES_EmployeeType empType) {
    auto* item = new ES_AlreadyChosenItem(this);
    item->setItemData(name, id, mail, empType);
    connect(item, &ES_AlreadyChosenItem::sigDelAlreadyChosenItem, this,
            &ES_AlreadyChosen::slotDelAlreadyChosenItem);
    m_flow->addWidget(item);
    m_items.append(item);
    m_keys.insert(entryKey(empType, id, mail));
}

// Works in every mode. The mail goes into the duplicate test, so two typed addresses without id
// both get in, but the same address twice does not.
void ES_AlreadyChosen::addExternalContact(ES_EmployeeType empType, const QString& id, const QString& mail,
                                          const QString& name) {
    if (empType != ES_TypeExternalContact || m_keys.contains(entryKey(ES_TypeExternalContact, id, mail)))
        return;
    addChosenItem(name, id, mail, ES_TypeExternalContact);
    updateCount();
}

void ES_AlreadyChosen::slotEmployeeChoose(ES_EmployeeType empType, QString id) {
    // This catches repeats only where the picked type is also the stored type. Expanded people are
    // stored under another type in some cases, so addPerson tests them again.
    if (!isNotChosen(empType, id))
        return;
    if (m_mode == ES_ModeTransferObject)
        addChatObject(empType, id);
    else if (m_mode == ES_ModeRelevantStaff || m_mode == ES_ModeECT)
        expandChosen(empType, id);
    else
        return;
    updateCount();
}

void ES_AlreadyChosen::addChatObject(ES_EmployeeType empType, const QString& id) {
    if (empType == ES_TypeUserdefinedRoll) {
        addUserdefinedRoll(id);
        return;
    }
    // The range test relies on the enum order from ES_TypePerson to ES_TypeCompany; the
    // user-defined roll is handled before it because it is looked up in the org store.
    if (empType < ES_TypePerson || empType > ES_TypeCompany)
        return;
    const Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub)
        return;
    if (const Im_Item* object = hub->findChatObject(esEmployeeTypeToChatType(empType), id))
        addChosenItem(object->name(), id, QString(), empType);
}

void ES_AlreadyChosen::addUserdefinedRoll(const QString& id) {
    DBOrg* store = m_stores.orgDb();
    QList<MyGroupInfo> lists;
    if (!store || !store->getMyGroups(lists))
        return;
    const QString company = getCompanyId();
    const QString me = getUserId();
    for (const MyGroupInfo& g : qAsConst(lists))
        if (g.compId == company && g.createId == me && g.id == id) {
            addChosenItem(g.name, id, QString(), ES_TypeUserdefinedRoll);
            return;
        }
}

// Collects user ids first and adds them one by one, so a department of three people with one
// already chosen adds two tags. The container itself is not stored, so picking it again runs the
// expansion again and adds only those still missing.
void ES_AlreadyChosen::expandChosen(ES_EmployeeType empType, const QString& id) {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    QStringList ids;
    switch (empType) {
    case ES_TypePerson:
        ids << id;
        break;
    case ES_TypeGroup: {
        DBOrg* store = m_stores.orgDb();
        QList<GroupMemberInfo> members;
        if (store && store->getGroupMembers(id, members))
            for (const GroupMemberInfo& m : qAsConst(members))
                ids << m.userId;
        break;
    }
    case ES_TypeUserdefinedRoll:
        // The members are not known yet, so this returns without ids; applyMembers adds them when
        // the answer comes.
        fetchUserdefinedRollMembers(id);
        return;
    case ES_TypeDepartment:
        if (hub)
            hub->collectDeptUserIds(id, ids);
        break;
    case ES_TypeCompany:
        if (hub)
            hub->collectDeptUserIdsFallback(id, ids);
        break;
    case ES_TypeExternalContact:
        if (m_mode == ES_ModeECT)
            addPerson(empType, id);
        return;
    default:
        return;
    }
    for (const QString& personId : qAsConst(ids))
        addPerson(empType, personId);
}

// Stores people as ES_TypePerson in relevant-staff mode and as ES_TypeExternalContact in ECT mode,
// whatever type they were reached through. The duplicate test has to use that stored type, not
// empType. Ids the user list doesn't know are skipped.
void ES_AlreadyChosen::addPerson(ES_EmployeeType empType, const QString& personId) {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    if (m_mode == ES_ModeRelevantStaff) {
        if (!hub || empType > ES_TypeCompany)
            return;
        const Im_UserItemData* user = hub->findUserItem(personId);
        if (!user || !isNotChosen(ES_TypePerson, personId))
            return;
        addChosenItem(user->name(), personId, QString(), ES_TypePerson);
    } else if (m_mode == ES_ModeECT) {
        if (empType == ES_TypeExternalContact) {
            // No duplicate test is needed here: slotEmployeeChoose has already tested this same
            // type and id. A contact without a nickname is shown by its address.
            InBoxContactInfo contact;
            if (!mailContactOfStore(m_stores, personId, contact))
                return;
            addChosenItem(contact.nickName.isEmpty() ? contact.address : contact.nickName, personId,
                          contact.address, ES_TypeExternalContact);
            return;
        }
        const Im_UserItemData* user = hub ? hub->findUserItem(personId) : nullptr;
        if (!user || !isNotChosen(ES_TypeExternalContact, personId))
            return;
        addChosenItem(user->name(), personId, user->mailAddress(), ES_TypeExternalContact);
    }
}

void ES_AlreadyChosen::fetchUserdefinedRollMembers(const QString& id) {
    auto* act = new ActMyGroupGetMembers(m_stores);
    act->setAutoDelete(true);
    act->setProperty(kEmpTypeProperty, int(ES_TypeUserdefinedRoll));
    // The action answers from a pool thread and deletes itself at once; by the time the answer
    // is delivered here it may be gone, so the kind travels with the connection, not the sender.
    connect(act, &ActMyGroupGetMembers::sigGetHttpResult, this,
            [this](ActMyGroupGetMembersResp rsp) { applyMembers(ES_TypeUserdefinedRoll, rsp); });
    // A request that didn't start will not delete itself, so it is released here.
    if (!act->startAsync(id))
        act->deleteLater();
}

// Reads the kind from the sender's property, so it works only when called through a signal of a
// living action; otherwise it shows a message and adds nothing.
void ES_AlreadyChosen::slotDealMyGroupGetMembers(ActMyGroupGetMembersResp rsp) {
    QObject* act = qobject_cast<ActMyGroupGetMembers*>(sender());
    if (!act) {
        execCloseBox(nullptr, tr("提示"), tr("获取自定义数据成员失败"), 1);
        return;
    }
    const QVariant kind = act->property(kEmpTypeProperty);
    if (!kind.isValid()) {
        execCloseBox(nullptr, tr("提示"), tr("获取自定义数据类型失败"), 1);
        return;
    }
    applyMembers(kind.toInt(), rsp);
}

void ES_AlreadyChosen::applyMembers(int empType, const ActMyGroupGetMembersResp& rsp) {
    if (rsp.isSuccess) {
        for (const MyGroupMemberInfo& m : rsp.members)
            addPerson(ES_EmployeeType(empType), m.id);
    } else {
        execCloseBox(nullptr, tr("提示"), rsp.msg, 1);
    }
    // slotEmployeeChoose refreshed the count before these members arrived, so it is refreshed
    // again here.
    updateCount();
}

void ES_AlreadyChosen::slotDelAlreadyChosenItem(QString id, ES_EmployeeType es_eType) {
    // A tag's own button names the tag itself: typed addresses share the empty id.
    auto* own = qobject_cast<ES_AlreadyChosenItem*>(sender());
    // A sender that is not a listed tag, or no sender at all, falls back to matching by id and
    // type.
    if (!m_items.contains(own))
        own = nullptr;
    for (int i = 0; i < m_items.size(); ++i) {
        ES_AlreadyChosenItem* item = m_items.at(i);
        if (own ? item != own : (item->id() != id || item->empType() != es_eType))
            continue;
        m_flow->removeWidget(item);
        m_items.removeAt(i);
        m_keys.remove(entryKey(item->empType(), item->id(), item->mail()));
        item->hide();
        // The tag may be the sender of the signal being handled, so it must not be deleted on the
        // spot. Hiding it makes it vanish at once, and its values can still be read for the key
        // above.
        item->deleteLater();
        break;
    }
    updateCount();
}

void ES_AlreadyChosen::slotDelAllChosenItem() {
    for (ES_AlreadyChosenItem* item : qAsConst(m_items)) {
        m_flow->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    // The tags are still alive here, since deleteLater waits for the event loop; clearing both
    // containers now keeps later calls from reaching them and lets the same entries be chosen
    // again.
    m_items.clear();
    m_keys.clear();
    updateCount();
}
