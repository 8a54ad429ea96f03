/*
 * Turns messages of the zulmsg schema into wire bytes and back, along two separate paths. The
 * general path goes through reflection: a record of named values becomes a protobuf message, then
 * a byte array or a framed buffer, and a message or body becomes a record again. The per-frame
 * path uses neither names nor reflection: a command number indexes a flat array of decoders
 * compiled for their types, and the result is an envelope holding the parsed message. The command
 * table feeds both the command lookup and the decoder tables. Those tables are built at the first
 * use, then published through an atomic pointer and never changed.
 */
#include "zul/ZulCodec.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>

#include <QHash>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "app/FileLogger.h"
#include "zul/Buffer.h"
#include "zul/ZulFrame.h"
#include "zul/ZulMessage.h"
#include "zulmsg.pb.h"

namespace pb = google::protobuf;

namespace zul {

namespace {

// One row per command: number, name, body type, kind, and whether the client decodes it. The body
// type has its own column because it does not always follow from the name: ETaskSortReadPushNorify
// carries TaskSortReadPushNotify and ETimeout carries TimeoutMsg. Setting the last flag is not
// enough to get a command decoded, as its type must also be in the list in buildDecodeTables.
// RemindReq is the one request that is decoded. Pushes use two kind bytes, 0x02 and 0x20.
const std::vector<CommandInfo> kTable = {
    {0x00000001, "EHelloReq", "HelloReq", CommandKind::Request, false},
    {0x00000002, "ELoginReq", "LoginReq", CommandKind::Request, false},
    {0x00000003, "EOnlineReq", "OnlineReq", CommandKind::Request, false},
    {0x00000004, "EHeartBeatReq", "HeartBeatReq", CommandKind::Request, false},
    {0x00000005, "EGetUserStatusReq", "GetUserStatusReq", CommandKind::Request, false},
    {0x00000006, "EChangeUserStatusReq", "ChangeUserStatusReq", CommandKind::Request, false},
    {0x00000007, "ELogoutReq", "LogoutReq", CommandKind::Request, false},
    {0x00000008, "EChatPriReq", "ChatPriReq", CommandKind::Request, false},
    {0x00000009, "EChatGrpReq", "ChatGrpReq", CommandKind::Request, false},
    {0x0000000A, "ERemindReq", "RemindReq", CommandKind::Request, true},
    {0x0000000B, "EGroupNewReq", "GroupNewReq", CommandKind::Request, false},
    {0x0000000C, "EGroupUpdateReq", "GroupUpdateReq", CommandKind::Request, false},
    {0x0000000D, "EGroupDeleteReq", "GroupDeleteReq", CommandKind::Request, false},
    {0x0000000E, "EGroupDetailGetReq", "GroupDetailGetReq", CommandKind::Request, false},
    {0x0000000F, "EGroupMemberGetReq", "GroupMemberGetReq", CommandKind::Request, false},
    {0x00000010, "EGroupMemberAddReq", "GroupMemberAddReq", CommandKind::Request, false},
    {0x00000011, "EGroupMemberDeleteReq", "GroupMemberDeleteReq", CommandKind::Request, false},
    {0x00000012, "EGroupListGetReq", "GroupListGetReq", CommandKind::Request, false},
    {0x00000013, "EGroupDetailMemberGetReq", "GroupDetailMemberGetReq", CommandKind::Request, false},
    {0x00000014, "ETokenSetReq", "TokenSetReq", CommandKind::Request, false},
    {0x00000015, "EMobilePushSettingReq", "MobilePushSettingReq", CommandKind::Request, false},
    {0x00000016, "EIMGroupMessageDeleteReq", "IMGroupMessageDeleteReq", CommandKind::Request, false},
    {0x00000021, "EIMMessageReadedPriReq", "IMMessageReadedPriReq", CommandKind::Request, false},
    {0x00000022, "EIMMessageReadedGrpReq", "IMMessageReadedGrpReq", CommandKind::Request, false},
    {0x00000023, "EIMMessagePriGetUnReadedReq", "IMMessagePriGetUnReadedReq", CommandKind::Request, false},
    {0x00000024, "EIMMessageGrpGetUnReadedReq", "IMMessageGrpGetUnReadedReq", CommandKind::Request, false},
    {0x00000025, "EGroupExitReq", "GroupExitReq", CommandKind::Request, false},
    {0x00000026, "EGroupCheckReq", "", CommandKind::Request, false},
    {0x00000027, "EGroupHandOverReq", "GroupHandOverReq", CommandKind::Request, false},
    {0x00000028, "EGroupSettingReq", "GroupSettingReq", CommandKind::Request, false},
    {0x00000029, "ECSStartWorkReq", "CSStartWorkReq", CommandKind::Request, false},
    {0x00000030, "ECSChatMessageReq", "CSChatMessageReq", CommandKind::Request, false},
    {0x00000031, "ECSAskCustomerReq", "CSAskCustomerReq", CommandKind::Request, false},
    {0x00000032, "ECSOffWorkReq", "CSOffWorkReq", CommandKind::Request, false},
    {0x00000033, "EIMMessageReadedReq", "IMMessageReadedReq", CommandKind::Request, false},
    {0x00000034, "ESessionSettingReq", "SessionSettingReq", CommandKind::Request, false},
    {0x01000001, "EHelloResp", "HelloResp", CommandKind::Response, true},
    {0x01000002, "ELoginResp", "LoginResp", CommandKind::Response, true},
    {0x01000003, "EOnlineResp", "OnlineResp", CommandKind::Response, true},
    {0x01000004, "EHeartBeatResp", "HeartBeatResp", CommandKind::Response, true},
    {0x01000005, "EGetUserStatusResp", "GetUserStatusResp", CommandKind::Response, true},
    {0x01000006, "EChangeUserStatusResp", "ChangeUserStatusResp", CommandKind::Response, true},
    {0x01000007, "ELogoutResp", "LogoutResp", CommandKind::Response, true},
    {0x01000008, "EChatPriResp", "ChatPriResp", CommandKind::Response, true},
    {0x01000009, "EChatGrpResp", "ChatGrpResp", CommandKind::Response, true},
    {0x0100000A, "ERemindResp", "RemindResp", CommandKind::Response, true},
    {0x0100000B, "EGroupNewResp", "GroupNewResp", CommandKind::Response, true},
    {0x0100000C, "EGroupUpdateResp", "GroupUpdateResp", CommandKind::Response, true},
    {0x0100000D, "EGroupDeleteResp", "GroupDeleteResp", CommandKind::Response, true},
    {0x0100000E, "EGroupDetailGetResp", "GroupDetailGetResp", CommandKind::Response, true},
    {0x0100000F, "EGroupMemberGetResp", "GroupMemberGetResp", CommandKind::Response, true},
    {0x01000010, "EGroupMemberAddResp", "GroupMemberAddResp", CommandKind::Response, true},
    {0x01000011, "EGroupMemberDeleteResp", "GroupMemberDeleteResp", CommandKind::Response, true},
    {0x01000012, "EGroupListGetResp", "GroupListGetResp", CommandKind::Response, true},
    {0x01000013, "EGroupDetailMemberGetResp", "GroupDetailMemberGetResp", CommandKind::Response, true},
    {0x01000014, "ETokenSetResp", "TokenSetResp", CommandKind::Response, false},
    {0x01000015, "EMobilePushSettingResp", "MobilePushSettingResp", CommandKind::Response, false},
    {0x01000016, "EIMGroupMessageDeleteResp", "IMGroupMessageDeleteResp", CommandKind::Response, true},
    {0x01000021, "EIMMessageReadedPriResp", "IMMessageReadedPriResp", CommandKind::Response, false},
    {0x01000022, "EIMMessageReadedGrpResp", "IMMessageReadedGrpResp", CommandKind::Response, false},
    {0x01000023, "EIMMessagePriGetUnReadedResp", "IMMessagePriGetUnReadedResp", CommandKind::Response, true},
    {0x01000024, "EIMMessageGrpGetUnReadedResp", "IMMessageGrpGetUnReadedResp", CommandKind::Response, true},
    {0x01000025, "EGroupExitResp", "GroupExitResp", CommandKind::Response, true},
    {0x01000026, "EGroupCheckResp", "", CommandKind::Response, false},
    {0x01000027, "EGroupHandOverResp", "GroupHandOverResp", CommandKind::Response, true},
    {0x01000028, "EGroupSettingResp", "GroupSettingResp", CommandKind::Response, false},
    {0x01000029, "ECSStartWorkResp", "CSStartWorkResp", CommandKind::Response, false},
    {0x01000030, "ECSChatMessageResp", "CSChatMessageResp", CommandKind::Response, false},
    {0x01000031, "ECSAskCustomerResp", "CSAskCustomerResp", CommandKind::Response, false},
    {0x01000032, "ECSOffWorkResp", "CSOffWorkResp", CommandKind::Response, false},
    {0x01000033, "EIMMessageReadedResp", "IMMessageReadedResp", CommandKind::Response, true},
    {0x01000034, "ESessionSettingResp", "SessionSettingResp", CommandKind::Response, true},
    {0x02000001, "EUserStatusChangePushNotify", "UserStatusChangePushNotify", CommandKind::Push, true},
    {0x02000002, "EChatPriNotify", "ChatPriNotify", CommandKind::Push, false},
    {0x02000003, "EChatGrpNotify", "ChatGrpNotify", CommandKind::Push, false},
    {0x02000004, "ETaskPushNotify", "TaskPushNotify", CommandKind::Push, true},
    {0x02000005, "ECommentPushNotify", "CommentPushNotify", CommandKind::Push, true},
    {0x02000006, "EUserPushNotify", "UserPushNotify", CommandKind::Push, true},
    {0x02000007, "EOtherPlaceLogin", "OtherPlaceLogin", CommandKind::Push, true},
    {0x02000008, "ETaskSimpReadPushNotify", "TaskSimpReadPushNotify", CommandKind::Push, true},
    {0x02000009, "ETaskSortReadPushNorify", "TaskSortReadPushNotify", CommandKind::Push, true},
    {0x0200000A, "EReportPushNotify", "ReportPushNotify", CommandKind::Push, true},
    {0x0200000B, "EHopeWordPushNotify", "HopeWordPushNotify", CommandKind::Push, true},
    {0x0200000C, "EPostPushNotify", "PostPushNotify", CommandKind::Push, true},
    {0x0200000D, "EGroupPushNotify", "GroupPushNotify", CommandKind::Push, true},
    {0x0200000F, "EGroupRelPushNotify", "GroupRelPushNotify", CommandKind::Push, true},
    {0x02000010, "EDeptPushNotify", "DeptPushNotify", CommandKind::Push, true},
    {0x02000011, "EDeptUserRelPushNotify", "DeptUserRelPushNotify", CommandKind::Push, true},
    {0x02000012, "EBatchImportPushNotify", "BatchImportPushNotify", CommandKind::Push, true},
    {0x02000013, "EIMMessagePriReadedNotify", "IMMessagePriReadedNotify", CommandKind::Push, false},
    {0x02000014, "EIMMessageGrpReadedNotify", "IMMessageGrpReadedNotify", CommandKind::Push, false},
    {0x02000015, "EPostNoAtPushNotify", "PostNoAtPushNotify", CommandKind::Push, true},
    {0x02000016, "ECSChatMsgNotify", "CSChatMsgNotify", CommandKind::Push, false},
    {0x02000017, "EApplyJoinCompPushNotify", "ApplyJoinCompPushNotify", CommandKind::Push, false},
    {0x02000018, "ECompanyPushNotify", "CompanyPushNotify", CommandKind::Push, true},
    {0x02000019, "EChatNotify", "ChatNotify", CommandKind::Push, true},
    {0x2000001A, "EIMMessageReadedNotify", "IMMessageReadedNotify", CommandKind::Push, true},
    {0x2000001B, "ESpecialPushNotify", "SpecialPushNotify", CommandKind::Push, true},
    {0x2000001C, "ERecverReadPushNotify", "RecverReadPushNotify", CommandKind::Push, true},
    {0x2000001D, "EPraisePushNotify", "PraisePushNotify", CommandKind::Push, true},
    {0x2000001E, "EMailPushNotify", "MailPushNotify", CommandKind::Push, true},
    {0x2000001F, "ESessionSettingNotify", "SessionSettingNotify", CommandKind::Push, true},
    {0x20000020, "ECommonPushNotify", "CommonPushNotify", CommandKind::Push, false},
    {0x10000001, "ETimeout", "TimeoutMsg", CommandKind::Timeout, false},
};

// Any message of the schema leads to the file descriptor; TimeoutMsg merely serves as the handle.
const pb::FileDescriptor* schemaFile() { return zulmsg::TimeoutMsg::descriptor()->file(); }

// Takes the name without the package, so "LoginReq" is looked up as "zulmsg.LoginReq". Null when
// the schema has no such message. The descriptor belongs to the pool and must not be deleted.
const pb::Descriptor* findType(const QString& type) {
    const QByteArray full = "zulmsg." + type.toUtf8();
    return pb::DescriptorPool::generated_pool()->FindMessageTypeByName(full.toStdString());
}

// Reads one value of a field: element `index` of a repeated field, or the value of a singular one,
// where `index` is ignored. The caller keeps `index` below the field's size.
QVariant scalarToVariant(const pb::Message& m, const pb::Reflection* r, const pb::FieldDescriptor* f,
                         int index) {
    const bool rep = f->is_repeated();
    switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32:
        return rep ? r->GetRepeatedInt32(m, f, index) : r->GetInt32(m, f);
    case pb::FieldDescriptor::CPPTYPE_UINT32:
        return rep ? r->GetRepeatedUInt32(m, f, index) : r->GetUInt32(m, f);
    // The 64-bit cases are cast to Qt's own types because QVariant has no constructor for long,
    // which is what int64_t is on 64-bit Linux.
    case pb::FieldDescriptor::CPPTYPE_INT64:
        return qlonglong(rep ? r->GetRepeatedInt64(m, f, index) : r->GetInt64(m, f));
    case pb::FieldDescriptor::CPPTYPE_UINT64:
        return qulonglong(rep ? r->GetRepeatedUInt64(m, f, index) : r->GetUInt64(m, f));
    case pb::FieldDescriptor::CPPTYPE_DOUBLE:
        return rep ? r->GetRepeatedDouble(m, f, index) : r->GetDouble(m, f);
    case pb::FieldDescriptor::CPPTYPE_FLOAT:
        return rep ? r->GetRepeatedFloat(m, f, index) : r->GetFloat(m, f);
    case pb::FieldDescriptor::CPPTYPE_BOOL:
        return rep ? r->GetRepeatedBool(m, f, index) : r->GetBool(m, f);
    // Enumerations travel as their number, not their name, which is also the form setOne takes
    // back.
    case pb::FieldDescriptor::CPPTYPE_ENUM:
        return rep ? r->GetRepeatedEnumValue(m, f, index) : r->GetEnumValue(m, f);
    case pb::FieldDescriptor::CPPTYPE_STRING: {
        const std::string s = rep ? r->GetRepeatedString(m, f, index) : r->GetString(m, f);
        // Both kinds share one C++ type, so the declared type decides: bytes stay raw in a
        // QByteArray, while text is decoded from UTF-8.
        if (f->type() == pb::FieldDescriptor::TYPE_BYTES)
            return QByteArray(s.data(), int(s.size()));
        return QString::fromUtf8(s.data(), int(s.size()));
    }
    // A nested message becomes the map of its fields, through recursion into messageToRecord. Its
    // type name is dropped, since the field's descriptor gives it again on the way back.
    case pb::FieldDescriptor::CPPTYPE_MESSAGE: {
        const pb::Message& sub = rep ? r->GetRepeatedMessage(m, f, index) : r->GetMessage(m, f);
        return messageToRecord(sub).fields;
    }
    }
    return QVariant();
}

// Accepts integers and bools only. QVariant could convert a text "12" or a double 1.5 too, but
// here they are refused, so a value of the wrong type is reported instead of being silently
// converted. `out` is meaningful only when the result is true.
bool toInt64(const QVariant& v, qlonglong* out) {
    bool ok = false;
    switch (int(v.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        *out = v.toLongLong(&ok);
        return ok;
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        // Values above 9223372036854775807 do not fit: 18446744073709551615 would turn into -1 in
        // the cast, so the result is false for them.
        const qulonglong u = v.toULongLong(&ok);
        *out = qlonglong(u);
        return ok && u <= qulonglong(std::numeric_limits<qlonglong>::max());
    }
    case QMetaType::Bool:
        *out = v.toBool() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

// Declared ahead because the two functions call each other: setOne fills a nested message through
// setValue, which hands each value back to setOne.
bool setValue(pb::Message* m, const pb::FieldDescriptor* f, const QVariant& v, QString* error);

// Writes one value after checking it against the field's type and range. A repeated field gets it
// appended, a singular one gets it set. On failure `error`, if given, names the field, and the
// message may be left partly filled; recordToMessage then discards it.
bool setOne(pb::Message* m, const pb::Reflection* r, const pb::FieldDescriptor* f, const QVariant& v,
            QString* error) {
    const bool rep = f->is_repeated();
    // Returns false so that a check can report and leave in one statement. The text reads like
    // "LoginReq.id: not a 32-bit integer", with the reason last.
    auto fail = [&](const char* why) {
        if (error)
            *error = QStringLiteral("%1.%2: %3")
                         .arg(QString::fromStdString(f->containing_type()->name()),
                              QString::fromStdString(f->name()), QLatin1String(why));
        return false;
    };
    qlonglong n = 0;
    switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32:
        // The range is checked on the 64-bit value before narrowing; otherwise 4294967296 would be
        // stored as 0.
        if (!toInt64(v, &n) || n < std::numeric_limits<int32_t>::min() ||
            n > std::numeric_limits<int32_t>::max())
            return fail("not a 32-bit integer");
        rep ? r->AddInt32(m, f, int32_t(n)) : r->SetInt32(m, f, int32_t(n));
        return true;
    case pb::FieldDescriptor::CPPTYPE_UINT32:
        // 4294967295 passes and -1 is refused, where a bare cast would have made them the same
        // value.
        if (!toInt64(v, &n) || n < 0 || n > qlonglong(std::numeric_limits<uint32_t>::max()))
            return fail("not an unsigned 32-bit integer");
        rep ? r->AddUInt32(m, f, uint32_t(n)) : r->SetUInt32(m, f, uint32_t(n));
        return true;
    case pb::FieldDescriptor::CPPTYPE_INT64:
        if (!toInt64(v, &n))
            return fail("not a 64-bit integer");
        rep ? r->AddInt64(m, f, n) : r->SetInt64(m, f, n);
        return true;
    case pb::FieldDescriptor::CPPTYPE_UINT64: {
        bool ok = false;
        qulonglong u = 0;
        // Unsigned values skip toInt64, which refuses the upper half of the range:
        // 9223372036854775808 is valid here but has no signed 64-bit form. Signed values and bools
        // go through it and must not be negative.
        if (v.type() == QVariant::ULongLong || v.type() == QVariant::UInt) {
            u = v.toULongLong(&ok);
        } else if (toInt64(v, &n) && n >= 0) {
            u = qulonglong(n);
            ok = true;
        }
        if (!ok)
            return fail("not an unsigned 64-bit integer");
        rep ? r->AddUInt64(m, f, u) : r->SetUInt64(m, f, u);
        return true;
    }
    case pb::FieldDescriptor::CPPTYPE_DOUBLE:
    case pb::FieldDescriptor::CPPTYPE_FLOAT: {
        bool ok = false;
        // Looser than the integer cases: QVariant also converts a text such as "1.5", and only a
        // value it cannot convert is refused.
        const double d = v.toDouble(&ok);
        if (!ok)
            return fail("not a number");
        if (f->cpp_type() == pb::FieldDescriptor::CPPTYPE_DOUBLE)
            rep ? r->AddDouble(m, f, d) : r->SetDouble(m, f, d);
        else
            rep ? r->AddFloat(m, f, float(d)) : r->SetFloat(m, f, float(d));
        return true;
    }
    case pb::FieldDescriptor::CPPTYPE_BOOL:
        // Integers are taken as well, with any value but zero meaning true. Texts are refused,
        // although toBool would accept them.
        if (v.type() != QVariant::Bool && !toInt64(v, &n))
            return fail("not a bool");
        rep ? r->AddBool(m, f, v.toBool()) : r->SetBool(m, f, v.toBool());
        return true;
    case pb::FieldDescriptor::CPPTYPE_ENUM:
        // The range test comes first, so the cast to int cannot change the number that is looked
        // up. A number the enumeration does not define is refused.
        if (!toInt64(v, &n) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max() ||
            !f->enum_type()->FindValueByNumber(int(n)))
            return fail("not a value of its enumeration");
        rep ? r->AddEnumValue(m, f, int(n)) : r->SetEnumValue(m, f, int(n));
        return true;
    // Accepts a byte array or a text for text and bytes fields alike: bytes are copied as they
    // are, a text is stored as UTF-8. The length is passed along, so embedded zero bytes survive.
    // Numbers are not turned into text.
    case pb::FieldDescriptor::CPPTYPE_STRING: {
        std::string s;
        if (v.type() == QVariant::ByteArray) {
            const QByteArray b = v.toByteArray();
            s.assign(b.constData(), size_t(b.size()));
        } else if (v.type() == QVariant::String) {
            const QByteArray b = v.toString().toUtf8();
            s.assign(b.constData(), size_t(b.size()));
        } else {
            return fail("not a text");
        }
        rep ? r->AddString(m, f, s) : r->SetString(m, f, s);
        return true;
    }
    case pb::FieldDescriptor::CPPTYPE_MESSAGE: {
        if (v.type() != QVariant::Map)
            return fail("not a record");
        // The nested message is created inside its parent, which owns it, so the failing returns
        // below have nothing to free. It is created before the map is read, so an empty map still
        // yields a field that is present but empty.
        pb::Message* sub = rep ? r->AddMessage(m, f) : r->MutableMessage(m, f);
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const pb::FieldDescriptor* sf = sub->GetDescriptor()->FindFieldByName(it.key().toStdString());
            if (!sf) {
                if (error)
                    *error = QStringLiteral("%1: no field %2")
                                 .arg(QString::fromStdString(sub->GetDescriptor()->name()), it.key());
                return false;
            }
            // Goes through setValue and not setOne, as a field of the nested message may itself be
            // repeated.
            if (!setValue(sub, sf, it.value(), error))
                return false;
        }
        return true;
    }
    }
    return fail("unsupported type");
}

// Entry point for a field of either kind; it separates lists from single values and leaves the
// type checks to setOne. List items are appended, so the field is expected to be empty beforehand,
// as it is in a message just created.
bool setValue(pb::Message* m, const pb::FieldDescriptor* f, const QVariant& v, QString* error) {
    const pb::Reflection* r = m->GetReflection();
    if (!f->is_repeated())
        return setOne(m, r, f, v, error);
    // A bare value is not taken as a list of one. QStringList is a variant type of its own and has
    // to be named here; toList then converts it.
    if (v.type() != QVariant::List && v.type() != QVariant::StringList) {
        if (error)
            *error = QStringLiteral("%1: repeated field needs a list").arg(QString::fromStdString(f->name()));
        return false;
    }
    const QVariantList list = v.toList();
    // Stops at the first bad item, with the earlier ones already added. An empty list succeeds and
    // adds nothing, so the field will be missing when the message is read back as a record.
    for (const QVariant& item : list) {
        if (!setOne(m, r, f, item, error))
            return false;
    }
    return true;
}

} // namespace

const std::vector<CommandInfo>& commandTable() { return kTable; }

// Null for a command that is not in the table. The pointer stays valid for the life of the
// program, as it points into a constant vector that never reallocates.
const CommandInfo* commandInfo(uint32_t command) {
    // Built at the first call; the language makes concurrent first calls wait for it. Should a
    // number occur twice in the table, emplace keeps the first row.
    static const std::unordered_map<uint32_t, const CommandInfo*> index = [] {
        std::unordered_map<uint32_t, const CommandInfo*> m;
        for (const CommandInfo& c : kTable)
            m.emplace(c.command, &c);
        return m;
    }();
    const auto it = index.find(command);
    return it == index.end() ? nullptr : it->second;
}

// Name and number of each value of the schema's RequestType enumeration, in the order of
// declaration.
QList<QPair<QString, uint32_t>> schemaRequestTypes() {
    QList<QPair<QString, uint32_t>> out;
    const pb::EnumDescriptor* e = zulmsg::RequestType_descriptor();
    for (int i = 0; i < e->value_count(); ++i)
        out.append({QString::fromStdString(e->value(i)->name()), uint32_t(e->value(i)->number())});
    return out;
}

bool schemaHasMessage(const QString& type) { return findType(type) != nullptr; }

// Counts top-level messages and those nested directly in them, but nothing deeper. Two top-level
// messages, one of them with three nested ones, give (1 + 0) + (1 + 3) = 5.
int schemaMessageTypeCount() {
    const pb::FileDescriptor* file = schemaFile();
    int n = 0;
    for (int i = 0; i < file->message_type_count(); ++i)
        n += 1 + file->message_type(i)->nested_type_count();
    return n;
}

// Serialised size of the schema's own description. Adding a field or lengthening a name changes
// it, but an edit that keeps the size does not show.
int schemaDescriptorSize() {
    pb::FileDescriptorProto proto;
    schemaFile()->CopyTo(&proto);
    return int(proto.ByteSizeLong());
}

// Creates an empty message from a type name known only at run time, by cloning the prototype of
// the generated class. The caller owns the result and deletes it; null for an unknown type.
pb::Message* newMessage(const QString& type) {
    const pb::Descriptor* d = findType(type);
    if (!d)
        return nullptr;
    const pb::Message* proto = pb::MessageFactory::generated_factory()->GetPrototype(d);
    return proto ? proto->New() : nullptr;
}

// Carries over only what is set: a missing key means an unset field or an empty list, so readers
// of the record must supply the defaults themselves.
ZulRecord messageToRecord(const pb::Message& message) {
    ZulRecord rec;
    const pb::Descriptor* d = message.GetDescriptor();
    const pb::Reflection* r = message.GetReflection();
    // Cuts the 7 characters of the package prefix (sizeof also counts the terminating zero),
    // giving "LoginReq" for "zulmsg.LoginReq". That is the form findType expects, so the record
    // can be turned back into a message.
    rec.type = QString::fromStdString(d->full_name()).mid(int(sizeof("zulmsg.") - 1));
    for (int i = 0; i < d->field_count(); ++i) {
        const pb::FieldDescriptor* f = d->field(i);
        const QString name = QString::fromStdString(f->name());
        // The two kinds need separate presence tests: HasField may not be called on a repeated
        // field, nor FieldSize on a singular one.
        if (f->is_repeated()) {
            const int n = r->FieldSize(message, f);
            if (n == 0)
                continue;
            QVariantList list;
            list.reserve(n);
            for (int k = 0; k < n; ++k)
                list.append(scalarToVariant(message, r, f, k));
            rec.fields.insert(name, list);
        } else if (r->HasField(message, f)) {
            rec.fields.insert(name, scalarToVariant(message, r, f, 0));
        }
    }
    return rec;
}

// All or nothing: an unknown type, an unknown field or a refused value gives null, with the reason
// in `error` if one was passed. Each failing path deletes the half-built message; on success the
// caller owns it.
pb::Message* recordToMessage(const ZulRecord& record, QString* error) {
    pb::Message* m = newMessage(record.type);
    if (!m) {
        if (error)
            *error = QStringLiteral("unknown message type %1").arg(record.type);
        return nullptr;
    }
    for (auto it = record.fields.begin(); it != record.fields.end(); ++it) {
        const pb::FieldDescriptor* f = m->GetDescriptor()->FindFieldByName(it.key().toStdString());
        if (!f) {
            if (error)
                *error = QStringLiteral("%1: no field %2").arg(record.type, it.key());
            delete m;
            return nullptr;
        }
        if (!setValue(m, f, it.value(), error)) {
            delete m;
            return nullptr;
        }
    }
    return m;
}

// An empty result is ambiguous, since a message without set fields also encodes to zero bytes.
// Only a failure writes to `error`, so pass a string that is empty beforehand to tell the two
// apart.
QByteArray encodeRecord(const ZulRecord& record, QString* error) {
    pb::Message* m = recordToMessage(record, error);
    if (!m)
        return QByteArray();
    // The partial form does not insist on required fields, so an incomplete record is still
    // encoded.
    const std::string bytes = m->SerializePartialAsString();
    delete m;
    return QByteArray(bytes.data(), int(bytes.size()));
}

// Returns whatever could be read, even from a damaged or truncated body; `complete` tells whether
// it can be relied on as a whole. An unknown type gives a default record.
ZulRecord decodeRecord(const QString& type, const char* data, size_t size, bool* complete) {
    pb::Message* m = newMessage(type);
    // Cleared before the type check, so the early return also leaves it defined.
    if (complete)
        *complete = false;
    if (!m)
        return ZulRecord();
    const bool parsed = m->ParsePartialFromArray(data, int(size));
    // Two conditions: the bytes parsed to the end, and the required fields are there. The partial
    // parse alone does not check the second.
    if (complete)
        *complete = parsed && m->IsInitialized();
    ZulRecord rec = messageToRecord(*m);
    delete m;
    return rec;
}

// Lays out the command, then the body, and lets finishFrame complete the frame once both are in
// the buffer. The body is serialised straight into the buffer, without a copy in between.
void writeFrame(Buffer& buf, uint32_t command, const pb::Message& message) {
    // Besides returning the size, this caches the sizes of the nested messages, which the
    // serialisation below relies on. The message must not be changed between the two calls.
    const size_t byteSize = message.ByteSizeLong();
    buf.appendInt32(int32_t(command));
    // Must come before beginWrite, as growing can move the storage and leave an earlier pointer
    // dangling. The serialiser checks no bounds, so the whole body has to fit by then.
    buf.reserveWritable(byteSize + sizeof(uint32_t));
    message.SerializeWithCachedSizesToArray(reinterpret_cast<uint8_t*>(buf.beginWrite()));
    // The bytes were written behind the buffer's back; only this makes them part of its readable
    // content.
    buf.commitWrite(byteSize);
    finishFrame(buf);
}

// Frames a record in a buffer of its own and returns a copy of the bytes. An empty result means
// that the record could not be converted.
QByteArray buildFrame(uint32_t command, const ZulRecord& record, QString* error) {
    pb::Message* m = recordToMessage(record, error);
    if (!m)
        return QByteArray();
    Buffer buf;
    writeFrame(buf, command, *m);
    delete m;
    return QByteArray(buf.peek(), int(buf.readableBytes()));
}

namespace {
using DecodeFn = ZulMessage* (*)(const char*, size_t, uint32_t, bool);

// Decoding of a type known at compile time: the message is built in the envelope's room, parsed
// and its sequence read through the generated accessor, with no virtual construction. Per-frame
// code: kept with the hot code, on a cache line of its own.
template <class T>
__attribute__((hot, aligned(64))) ZulMessage* decodeAs(const char* body, size_t size, uint32_t command,
                                                       bool response) {
    // Checked at compile time for every type in the list, so a schema change that moves, renames
    // or retypes the field stops the build instead of yielding wrong sequences.
    static_assert(T::kIdFieldNumber == 1 && std::is_same_v<decltype(std::declval<const T&>().id()), uint32_t>,
                  "the sequence is field 1, a uint32 named id");
    T* m;
    // The envelope is created first and hands back the address of the message inside it. The
    // message lives in the envelope, so it is not deleted separately.
    ZulMessage* zm = ZulMessage::withInline(int32_t(command), response, &m);
    // A partial body is kept: the handlers read what arrived, with defaults for the rest.
    m->ParsePartialFromArray(body, int(size));
    // Read only after the parse. It is 0 when the body carries no id, and an id above 2147483647
    // comes out negative, with its bits unchanged.
    zm->sequence = int32_t(m->id());
    return zm;
}

// Expands to one pair per type, its descriptor and the decoder instantiated for it. This joins the
// names of the command table, resolved at run time, to code chosen at compile time.
template <class... T> std::vector<std::pair<const pb::Descriptor*, DecodeFn>> generatedTypes() {
    return {{T::descriptor(), &decodeAs<T>}...};
}

// Per decodable command: its type's decoder. Built once, so decoding a frame costs no name
// lookups, factory locks or reflection.
struct Decodable {
    // Null marks an empty slot of the flat table: a command that is unknown or not decoded by the
    // client.
    DecodeFn decode = nullptr;
    bool response = false;
};

// Commands are a kind byte on top and a small number below it: a flat table per kind byte.
constexpr uint32_t kNumberSlots = 256;
// Slot of each kind byte, -1 for kinds without commands: a table, so the lookup has no branch
// to mispredict when frames of several kinds alternate.
constexpr std::array<int8_t, 256> kSlotOfKind = [] {
    // Value initialisation gives zeros, and 0 is a real slot, so every entry is set to -1 before
    // the known kinds are filled in. Without that, an unknown kind byte would be looked up among
    // the requests.
    std::array<int8_t, 256> a{};
    for (int8_t& x : a)
        x = -1;
    a[0x00] = 0;
    a[0x01] = 1;
    a[0x02] = 2;
    a[0x10] = 3;
    a[0x20] = 4;
    return a;
}();

// Row of the flat table for a command, or -1 when it has no place there. 0x01000002 has zero
// middle bytes and kind byte 0x01, hence slot 1.
int kindSlot(uint32_t command) {
    // The table index uses only the top and the lowest byte. Without this test 0x01000102 would
    // share the entry of 0x01000002.
    if (command & 0x00FFFF00u)
        return -1;
    return kSlotOfKind[command >> 24];
}
// One more than the highest slot assigned in kSlotOfKind. A new kind byte needs a slot there and a
// larger count here, or its entries would lie past the end of the table.
constexpr int kKindSlots = 5;

struct DecodeTables {
    std::vector<Decodable> flat; // kKindSlots * kNumberSlots
    // Commands outside the flat layout.
    std::unordered_map<uint32_t, Decodable> others;
};

// Built once, outside the per-frame path.
__attribute__((noinline)) DecodeTables buildDecodeTables() {
    DecodeTables tables;
    std::vector<Decodable>& t = tables.flat;
    std::unordered_map<uint32_t, Decodable>& others = tables.others;
    t.resize(size_t(kKindSlots) * kNumberSlots);
    // Every body type the client decodes (a test decodes each command of the table).
    const auto generated = generatedTypes<
        zulmsg::RemindReq, zulmsg::HelloResp, zulmsg::LoginResp, zulmsg::OnlineResp, zulmsg::HeartBeatResp,
        zulmsg::GetUserStatusResp, zulmsg::ChangeUserStatusResp, zulmsg::LogoutResp, zulmsg::ChatPriResp,
        zulmsg::ChatGrpResp, zulmsg::RemindResp, zulmsg::GroupNewResp, zulmsg::GroupUpdateResp,
        zulmsg::GroupDeleteResp, zulmsg::GroupDetailGetResp, zulmsg::GroupMemberGetResp,
        zulmsg::GroupMemberAddResp, zulmsg::GroupMemberDeleteResp, zulmsg::GroupListGetResp,
        zulmsg::GroupDetailMemberGetResp, zulmsg::IMGroupMessageDeleteResp,
        zulmsg::IMMessagePriGetUnReadedResp, zulmsg::IMMessageGrpGetUnReadedResp, zulmsg::GroupExitResp,
        zulmsg::GroupHandOverResp, zulmsg::IMMessageReadedResp, zulmsg::SessionSettingResp,
        zulmsg::UserStatusChangePushNotify, zulmsg::TaskPushNotify, zulmsg::CommentPushNotify,
        zulmsg::UserPushNotify, zulmsg::OtherPlaceLogin, zulmsg::TaskSimpReadPushNotify,
        zulmsg::TaskSortReadPushNotify, zulmsg::ReportPushNotify, zulmsg::HopeWordPushNotify,
        zulmsg::PostPushNotify, zulmsg::GroupPushNotify, zulmsg::GroupRelPushNotify, zulmsg::DeptPushNotify,
        zulmsg::DeptUserRelPushNotify, zulmsg::BatchImportPushNotify, zulmsg::PostNoAtPushNotify,
        zulmsg::CompanyPushNotify, zulmsg::ChatNotify, zulmsg::IMMessageReadedNotify,
        zulmsg::SpecialPushNotify, zulmsg::RecverReadPushNotify, zulmsg::PraisePushNotify,
        zulmsg::MailPushNotify, zulmsg::SessionSettingNotify>();
    for (const CommandInfo& c : kTable) {
        // Skipped commands keep an empty slot, so a frame with one of them ends up in decodeSlow
        // and is logged as unknown.
        if (!c.decodedByClient)
            continue;
        const pb::Descriptor* d = findType(QString::fromLatin1(c.bodyType));
        Decodable e;
        for (const auto& g : generated) {
            // Comparing addresses is enough: the generated pool holds a single descriptor per
            // type, the same one that T::descriptor() returns.
            if (d && g.first == d) {
                e.decode = g.second;
                break;
            }
        }
        // A row marked as decoded whose type is absent from the list above gets no decoder and
        // behaves like an unknown command.
        if (!e.decode)
            continue;
        e.response = c.kind == CommandKind::Response;
        const int slot = kindSlot(c.command);
        // The place in the flat table is slot times 256 plus the low byte: LoginResp, 0x01000002,
        // goes to 1 * 256 + 2 = 258. All commands of the present table fit this layout, so the map
        // only serves numbers outside it.
        if (slot < 0)
            others.emplace(c.command, e);
        else
            t[size_t(slot) * kNumberSlots + (c.command & 0xFFu)] = e;
    }
    return tables;
}

// Builds the tables at the first call, with other threads waiting for it. They are constant and
// live until the program ends, which lets g_flat and the callers keep pointers into them.
const DecodeTables& decodeTables() {
    static const DecodeTables tables = buildDecodeTables();
    return tables;
}

// The flat table for the per-frame path, published once it is built: that path then needs no
// guard of a local static and no saved registers.
std::atomic<const Decodable*> g_flat{nullptr};

// Full lookup that also builds the tables and publishes them to the per-frame path. Null when the
// command has no decoder.
const Decodable* decodable(uint32_t command) {
    const DecodeTables& tables = decodeTables();
    // The release store pairs with the acquire load in decodeZulMessage: a thread that sees the
    // pointer also sees the filled table. Later calls store the same address again, which changes
    // nothing.
    g_flat.store(tables.flat.data(), std::memory_order_release);
    const int slot = kindSlot(command);
    if (slot < 0) {
        const auto it = tables.others.find(command);
        return it == tables.others.end() ? nullptr : &it->second;
    }
    const Decodable& e = tables.flat[size_t(slot) * kNumberSlots + (command & 0xFFu)];
    return e.decode ? &e : nullptr;
}

__attribute__((noinline, cold)) void logUnknownCommand(uint32_t command) {
    // Eight hex digits with leading zeros, so command 0x35 appears as 00000035.
    qvLog(LogName::Info)->print(1, "[Zul] unknow Zul Msg Cmd %08x", command);
}

// The first frame, commands outside the flat table and unknown ones.
__attribute__((noinline)) ZulMessage* decodeSlow(const char* body, size_t size, uint32_t command) {
    // Looks the command up again even if the fast path has just found its slot empty; that costs
    // time only for frames that cannot be decoded.
    if (const Decodable* d = decodable(command))
        return d->decode(body, size, command, d->response);
    logUnknownCommand(command);
    return nullptr;
}
} // namespace

// Decodes one frame body into an envelope, or returns null for a command without a decoder. A
// malformed body does not give null: the envelope then holds the fields that were parsed.
__attribute__((hot, aligned(64))) ZulMessage* decodeZulMessage(const char* body, size_t size,
                                                               uint32_t command) {
    const Decodable* flat = g_flat.load(std::memory_order_acquire);
    // Null until some thread has gone through decodeSlow once, so the first frame takes that way
    // and later ones find the table here.
    if (flat) {
        const int slot = kindSlot(command);
        if (slot >= 0) {
            // Always within the table: the slot is at most 4 and the low byte at most 255, so the
            // highest index is 4 * 256 + 255 = 1279 of 1280 entries.
            const Decodable& e = flat[size_t(slot) * kNumberSlots + (command & 0xFFu)];
            if (e.decode)
                return e.decode(body, size, command, e.response);
        }
    }
    // Reached before the table is published, for a command outside the flat layout, and for an
    // empty slot; the last case ends in the log line.
    return decodeSlow(body, size, command);
}

// Gives only the sequence and the encoded size, such as "seq=7 size=42", so no field content
// reaches the log through it. The sequence is passed in because a generic message has no accessor
// for it.
QByteArray logSummary(const pb::Message& message, int32_t sequence) {
    return QByteArray("seq=") + QByteArray::number(sequence) +
           " size=" + QByteArray::number(qulonglong(message.ByteSizeLong()));
}

} // namespace zul
