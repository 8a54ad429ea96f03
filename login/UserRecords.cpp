#include "login/UserRecords.h"

#include <QFile>
#include <QJsonValue>

#include "api/JsonValues.h"
#include "app/CommonHelpers.h"
#include "app/UserPaths.h"
#include "login/IconDownloads.h"

namespace {

QString text(const QJsonObject& o, const char* key) { return JsonValue::text(o.value(QLatin1String(key))); }
int number(const QJsonObject& o, const char* key) {
    return JsonValue::wholeNumber(o.value(QLatin1String(key)));
}
bool flag(const QJsonObject& o, const char* key) { return JsonValue::flag(o.value(QLatin1String(key))); }

// A missing key counts as null: the date stays unset.
void date(const QJsonObject& o, const char* key, QDateTime& field) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        return;
    field = JsonValue::instant(v);
}

// Always valid: a missing, null or impossible value is the start of 1970.
QDateTime dateAlwaysSet(const QJsonObject& o, const char* key) {
    return JsonValue::instant(o.value(QLatin1String(key)));
}

QString iconSuffix(const QString& ico) {
    const QString lastSegment = ico.mid(ico.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = lastSegment.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : lastSegment.mid(dot + 1);
}

void readCommonUser(const QJsonObject& u, UserInfo& info) {
    info.uuid = text(u, "uuid");
    info.id = QString::number(number(u, "id"));
    info.login_name = text(u, "login_name");
    info.manager_id.clear();
    info.filled = 1;
    info.nick_name = text(u, "nick_name");
    info.first_name = text(u, "first_name");
    info.last_name = text(u, "last_name");
    info.sex = number(u, "sex");
    date(u, "birthday", info.birthday);
    info.home_address = text(u, "home_address");
    info.email = text(u, "email");
    info.f_email = text(u, "f_email");
    info.weixin = text(u, "weixin");
    info.qq = text(u, "qq");
    info.area_id = text(u, "area_id");
    info.phone = text(u, "phone");
    info.mobile = text(u, "mobile");
    info.job_name = text(u, "job_name");
    info.summary = text(u, "summary");
    info.signature = text(u, "signature");
    info.ico = text(u, "ico");
    info.status = number(u, "status");
    date(u, "create_date", info.create_date);
    date(u, "last_up_date", info.last_up_date);
    info.version = number(u, "version");
    info.is_delete = flag(u, "delete");
}

// Returns the cache path in `headIcoDir` when the icon is cached there; queues its download when
// it is cacheable but missing.
QString cachedUserIcon(const UserInfo& info, const QString& headIcoDir, bool& cacheable,
                       IconDownloads* downloads) {
    cacheable = UserRecords::isCacheableIcon(info.ico);
    if (!cacheable)
        return QString();
    const PhotoPath file = UserRecords::iconCacheFile(headIcoDir, info.ico);
    const QString path = file.path();
    if (!path.isEmpty() && QFile::exists(path))
        return path;
    if (downloads && !path.isEmpty())
        downloads->queueUserHead(info.uuid, info.ico, file);
    return QString();
}

} // namespace

namespace UserRecords {

bool isCacheableIcon(const QString& ico) {
    return ico.startsWith(QLatin1String("http")) && !iconSuffix(ico).isEmpty();
}

QString iconCachePath(const QString& ico) {
    if (!isCacheableIcon(ico))
        return QString();
    return iconCacheFile(userHeadIcoDir(), ico).path();
}

PhotoPath iconCacheFile(const QString& headIcoDir, const QString& ico) {
    if (headIcoDir.isEmpty() || !isCacheableIcon(ico))
        return PhotoPath();
    return PhotoPath(headIcoDir, md5Hex(ico) + QLatin1Char('.') + iconSuffix(ico));
}

void readLoginUser(const QJsonObject& user, UserInfo& info, IconDownloads* downloads) {
    info = UserInfo();
    readCommonUser(user, info);
    info.install_mobile = flag(user, "install_mobile");
    bool cacheable = false;
    // The reply is read before anyone is signed in: the picture is cached in the folder of the
    // user it names, not of whoever was signed in before (no one, in a client just started).
    const QString cached = cachedUserIcon(info, userHeadIcoDirFor(info.uuid), cacheable, downloads);
    if (!cached.isEmpty())
        info.ico_file = cached;
    else
        info.ico_file = info.sex == 1 ? defaultWomanHead() : defaultManHead();
}

void readProfileUser(const QJsonObject& reply, UserInfo& info, IconDownloads* downloads) {
    info = UserInfo();
    const QJsonObject user = reply.value(QLatin1String("user")).toObject();
    const QJsonObject rel = reply.value(QLatin1String("comp_user_rel")).toObject();
    readCommonUser(user, info);
    info.job_num = text(user, "job_num");
    info.hire_date = dateAlwaysSet(rel, "hire_date");
    info.termination_date = dateAlwaysSet(rel, "termination_date");
    info.install_mobile = info.status == 0 && flag(user, "install_mobile");
    bool cacheable = false;
    const QString cached = cachedUserIcon(info, userHeadIcoDir(), cacheable, downloads);
    if (cacheable)
        info.ico_file = cached; // empty until the queued download has arrived
    else if (info.sex == 1)
        info.ico_file = defaultWomanHead();
    else if (info.sex == 2)
        info.ico_file = defaultManHead();
    else
        info.ico_file.clear();
}

void readCompany(const QJsonObject& c, int version, CompanyInfo& info, IconDownloads* downloads,
                 const QString& headIcoDir) {
    info = CompanyInfo();
    info.uuid = text(c, "uuid");
    info.full_name = text(c, "full_name");
    info.name = text(c, "name");
    info.en_name = text(c, "en_name");
    info.website = text(c, "website");
    info.summary = text(c, "summary");
    info.property = text(c, "property");
    info.big_ind = number(c, "big_ind");
    info.bit_ind = number(c, "bit_ind");
    info.province = text(c, "province");
    info.city = text(c, "city");
    info.zip = text(c, "zip");
    info.address = text(c, "address");
    info.contact = text(c, "contact");
    info.tel = text(c, "tel");
    info.fax = text(c, "fax");
    info.email = text(c, "email");
    info.capital = text(c, "capital");
    info.member_num = number(c, "member_num");
    info.computer_num = number(c, "computer_num");
    date(c, "create_date", info.create_date);
    date(c, "last_up_date", info.last_up_date);
    info.ico = text(c, "ico");
    info.version = version;
    info.is_delete = flag(c, "delete");

    const QString defaultLogo = QStringLiteral(":/public/DefaultLogo.png");
    info.logo_file = defaultLogo;
    if (isCacheableIcon(info.ico)) {
        const QString path = iconCacheFile(headIcoDir, info.ico).path();
        if (!path.isEmpty() && QFile::exists(path)) {
            info.logo_file = path;
        } else if (!path.isEmpty() && downloads) {
            downloads->queueCompanyLogo(info.uuid, info.ico, path);
        }
    }
}

} // namespace UserRecords
