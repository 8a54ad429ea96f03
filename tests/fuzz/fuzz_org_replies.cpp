// Feeds arbitrary bytes through the organisation reply readers: synchronisation pages, the
// company list and the self-built group replies. Raw bytes seldom form JSON, so the bytes also
// drive a small generator that builds replies from the keys the readers use.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

#include "org/OrgReplies.h"

namespace {
const char* const kKeys[] = {"result", "msg", "continue", "dept_list", "dept_user_rel_list", "user_list",
                             "user_rel_list", "list", "uuid", "parent_uuid", "name", "delete", "version", "user_id",
                             "dept_id", "is_main", "id", "nick_name", "sex", "email", "f_email", "mobile", "phone",
                             "job_name", "ico", "signature", "summary", "job_num", "status", "birthday", "hire_date",
                             "install_mobile", "source_uid", "target_uid", "create_date", "last_up_date", "full_name",
                             "member_num", "comp_id", "creator_id", "is_delete", "count", "group"};

class Gen {
public:
    Gen(const uint8_t* d, size_t n) : m_d(d), m_n(n) {}
    uint8_t byte() { return m_i < m_n ? m_d[m_i++] : 0; }
    bool done() const { return m_i >= m_n; }

    QJsonValue value(int depth)
    {
        switch (byte() % 9) {
        case 0: return QJsonValue(QJsonValue::Null);
        case 1: return QJsonValue(bool(byte() & 1));
        case 2: return QJsonValue(int(int8_t(byte())));
        case 3: return QJsonValue(double(int8_t(byte())) * 1e15 + 0.5);
        case 4: return QJsonValue(double(uint32_t(byte()) << 24) * 1e6);
        case 5: {
            QString s;
            for (int n = byte() % 8; n > 0; --n)
                s += QChar(ushort(byte() | (byte() & 0x80 ? byte() << 8 : 0)));
            return s;
        }
        case 6:
        case 7:
            if (depth > 0) {
                QJsonArray a;
                for (int n = byte() % 6; n > 0 && !done(); --n)
                    a.append(byte() & 1 ? QJsonValue(object(depth - 1)) : value(depth - 1));
                return a;
            }
            return QJsonValue(1);
        default: return depth > 0 ? QJsonValue(object(depth - 1)) : QJsonValue(QString());
        }
    }

    QJsonObject object(int depth)
    {
        QJsonObject o;
        for (int n = byte() % 8; n > 0 && !done(); --n)
            o.insert(QLatin1String(kKeys[byte() % (sizeof kKeys / sizeof kKeys[0])]), value(depth));
        return o;
    }

private:
    const uint8_t* m_d;
    size_t m_n;
    size_t m_i = 0;
};

void readAll(const QByteArray& bytes)
{
    OrgSyncData data;
    bool ok = false;
    QString msg;
    OrgReplies::readOrgSyncPage(bytes, data, ok, msg);
    // Running maxima never fall below the start.
    if (data.deptVersion < -1 || data.personVersion < -1 || data.deptMemVersion < -1 || data.userRelVersion < -1)
        __builtin_trap();
    CompanyInfo company;
    OrgReplies::readFirstCompany(bytes, company);
    const QJsonObject obj = QJsonDocument::fromJson(bytes).object();
    OrgReplies::readMyGroupEnvelope(obj, msg);
    OrgReplies::readMyGroup(obj.value(QLatin1String("group")).toObject());
    for (const QJsonValue& v : obj.value(QLatin1String("list")).toArray()) {
        OrgReplies::readMyGroup(v.toObject());
        OrgReplies::readMyGroupMember(v.toObject());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readAll(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    Gen gen(data, size);
    readAll(QJsonDocument(gen.object(3)).toJson(QJsonDocument::Compact));
    return 0;
}
