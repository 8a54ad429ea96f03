#include "org/OrgPersonStore.h"

#include "login/UserRecords.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"

#include <QObject>

void OrgPersonStore::deleteWith(QObject* action) {
    QObject::connect(action, &QObject::destroyed, [this] { delete this; });
}

void OrgPersonStore::toPerson(const UserInfo& u, PersonInfo& p) {
    p.id = u.uuid;
    p.simpleId = u.id;
    p.loginName = u.login_name;
    p.managerId = u.manager_id;
    p.managerLoaded = u.filled;
    p.name = u.nick_name;
    p.firstName = u.first_name;
    p.lastName = u.last_name;
    p.jobNum = u.job_num;
    p.sex = u.sex;
    p.birthday = u.birthday;
    p.homeAddr = u.home_address;
    p.email = u.email;
    p.fEmail = u.f_email;
    p.hireDate = u.hire_date;
    p.terminationDate = u.termination_date;
    p.weixin = u.weixin;
    p.qq = u.qq;
    p.areaId = u.area_id;
    p.telephone = u.phone;
    p.cellphone = u.mobile;
    p.job = u.job_name;
    p.summary = u.summary;
    p.signature = u.signature;
    p.userIcon = u.ico;
    p.headImagePath = u.ico_file;
    p.status = u.status;
    p.createDate = u.create_date;
    p.updateDate = u.last_up_date;
    p.version = u.version;
    p.isInstallMobile = u.install_mobile;
    p.isDelete = u.is_delete;
}

// login_name, hire_date and termination_date are not the store's: they stay as they are.
void OrgPersonStore::toUser(const PersonInfo& p, UserInfo& u) {
    u.uuid = p.id;
    u.id = p.simpleId;
    u.manager_id = p.managerId;
    u.filled = p.managerLoaded;
    u.nick_name = p.name;
    u.first_name = p.firstName;
    u.last_name = p.lastName;
    u.job_num = p.jobNum;
    u.sex = p.sex;
    u.birthday = p.birthday;
    u.home_address = p.homeAddr;
    u.email = p.email;
    u.f_email = p.fEmail;
    u.weixin = p.weixin;
    u.qq = p.qq;
    u.area_id = p.areaId;
    u.phone = p.telephone;
    u.mobile = p.cellphone;
    u.job_name = p.job;
    u.summary = p.summary;
    u.signature = p.signature;
    u.ico = p.userIcon;
    u.ico_file = p.headImagePath;
    u.status = p.status;
    u.create_date = p.createDate;
    u.last_up_date = p.updateDate;
    u.version = p.version;
    u.install_mobile = p.isInstallMobile;
    u.is_delete = p.isDelete;
}

bool OrgPersonStore::getPerson(const QString& userId, UserInfo& user) {
    DBOrg* db = m_stores.orgDb();
    PersonInfo person;
    if (!db || !db->getPerson(userId, person)) {
        user.manager_id = person.managerId;
        user.filled = person.managerLoaded;
        return false;
    }
    toUser(person, user);
    return true;
}

bool OrgPersonStore::updatePerson(const UserInfo& user) {
    DBOrg* db = m_stores.orgDb();
    PersonInfo person;
    toPerson(user, person);
    return db && db->updatePerson(person);
}
