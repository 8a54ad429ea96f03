#pragma once
// One person and one company as the server describes them, and the readers that fill them from
// the "user" and "comp" objects of the login and profile replies. The readers also choose the
// local image to show (cached head icon or logo, or a built-in default) and queue a download of
// an icon that is not cached yet.

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>

#include "login/PhotoPath.h"

class IconDownloads;

struct UserInfo {
    QString uuid;
    QString id;
    QString login_name;
    QString manager_id;
    int filled = 0;
    QString nick_name;
    QString first_name;
    QString last_name;
    QString job_num;
    int sex = 2;
    QDateTime birthday;
    QString home_address;
    QString email;
    QString f_email;
    QDateTime hire_date;
    QDateTime termination_date;
    QString weixin;
    QString qq;
    QString area_id;
    QString phone;
    QString mobile;
    QString job_name;
    QString summary;
    QString signature;
    QString ico;
    QString ico_file;
    int status = 0;
    QDateTime create_date;
    QDateTime last_up_date;
    int version = 0;
    bool install_mobile = false;
    bool is_delete = false;
};
Q_DECLARE_METATYPE(UserInfo)

struct CompanyInfo {
    QString uuid;
    QString full_name;
    QString name;
    QString en_name;
    QString website;
    QString summary;
    QString property;
    int big_ind = 0;
    int bit_ind = 0;
    QString slogan;
    QString province;
    QString city;
    QString zip;
    QString address;
    QString postcode;
    QString contact;
    QString tel;
    QString fax;
    QString email;
    QString capital;
    int member_num = 0;
    int computer_num = 0;
    QString creator;
    QDateTime create_date;
    QDateTime last_up_date;
    QString ico;
    QString logo_file;
    int version = 0;
    bool is_delete = false;
};
Q_DECLARE_METATYPE(CompanyInfo)

namespace UserRecords {

// An icon URL worth caching: begins with "http" and its last path segment has a suffix.
bool isCacheableIcon(const QString& ico);
// The cache file of an icon in the head-icon folder ("" when the icon is not cacheable).
QString iconCachePath(const QString& ico);
// The same in a head-icon folder found once by the caller, for many icons at a time; the
// files share that folder string. Empty when the icon is not cacheable or there is no folder.
PhotoPath iconCacheFile(const QString& headIcoDir, const QString& ico);

// Each reader queues an uncached icon in `downloads` (null: nothing is queued).
void readLoginUser(const QJsonObject& user, UserInfo& info, IconDownloads* downloads);
// `reply` is the whole profile reply: "hire_date" and "termination_date" sit in its
// "comp_user_rel" object, the person in its "user" object.
void readProfileUser(const QJsonObject& reply, UserInfo& info, IconDownloads* downloads);
// `version` is the top-level "version" of the login reply; the logo is cached in `headIcoDir`.
void readCompany(const QJsonObject& comp, int version, CompanyInfo& info, IconDownloads* downloads,
                 const QString& headIcoDir);

} // namespace UserRecords
