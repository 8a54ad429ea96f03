/*
 * The reply is parsed by a single forward cursor, m_p, which the Reader methods move past whatever
 * they accept. Control runs from reply() to message() for the elements of "result", then to key()
 * and value(), with object() and array() recursing through value() for nested data. Strings are
 * checked while they are scanned but kept as Text slices of the input, so a QString is built only
 * for the fields a record takes. There is no backtracking: a refusal at any depth ends the whole
 * read, and records appended before it stay in the list.
 */
#include "im/actions/SyncReplyReader.h"

#include <cstring>
#include <limits>

#include "app/CommonTypes.h"
#include "im/actions/ImActionRecords.h"

namespace {

// Deeper values are left to the general reader.
constexpr int kMaxDepth = 32;
// Keys of one object beyond the message fields; more go the general way (repeats are checked
// by comparing each with every other).
constexpr int kMaxOtherKeys = 32;
// Whole numbers of up to 15 digits are exact as the document's doubles; others go the general way.
constexpr int kMaxNumberDigits = 15;

// A string as it stands in the reply, between its quotes.
struct Text {
    // Points into the reply's own bytes, so a Text is usable only while that byte array lives
    // unchanged. It is not null-terminated; `size` counts bytes, not characters.
    const char* begin = nullptr;
    int size = 0;
    // Set when the slice holds at least one backslash; decoded() can then not convert the bytes
    // directly.
    bool escaped = false;
};

// One message field as it was found. Missing means the key was absent; Other covers objects,
// arrays, true, false and null, whose content is checked but not kept. `text` has meaning only for
// String and `number` only for Number.
struct Field {
    enum Type { Missing, String, Number, Other };
    Type type = Missing;
    Text text;
    qint64 number = 0;
};

// The order must match kKeys, because knownKey() returns an index into that table which message()
// uses as a Key. The value is also a bit position in a 32-bit mask there, so KeyCount may not
// exceed 32.
enum Key {
    MessageId,
    OldUuid,
    ChatObjectId,
    ChatObjectType,
    OwnerId,
    GroupId,
    SenderId,
    GroupType,
    MessageType,
    DeviceType,
    Content,
    CreateTime,
    Readed,
    Version,
    UnreadNum,
    KeyCount
};

struct KeyName {
    const char* name;
    int size;
};

// The sizes are byte counts without the terminator, as in "group_id" with 8. A wrong size would
// make the key count as an unknown one, and its field would silently stay Missing.
constexpr KeyName kKeys[KeyCount] = {
    {"message_id", 10},       {"message_old_uuid", 16}, {"chat_object_id", 14},    {"chat_object_type", 16},
    {"message_owner_id", 16}, {"group_id", 8},          {"sender_id", 9},          {"group_type", 10},
    {"message_type", 12},     {"device_type", 11},      {"message_content", 15},   {"create_time", 11},
    {"message_readed", 14},   {"version", 7},           {"recver_unread_num", 17},
};

bool sameText(const Text& a, const Text& b) {
    return a.size == b.size && std::memcmp(a.begin, b.begin, size_t(a.size)) == 0;
}

bool sameText(const Text& a, const char* s, int size) {
    return a.size == size && std::memcmp(a.begin, s, size_t(size)) == 0;
}

int knownKey(const Text& k) {
    for (int i = 0; i < KeyCount; ++i) {
        if (sameText(k, kKeys[i].name, kKeys[i].size))
            return i;
    }
    return -1;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Characters that decoders may treat in their own ways: left to the general reader.
bool isOddCodePoint(uint c) {
    return c == 0 || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// One UTF-8 sequence starting at `p` (a byte of 0x80 or more), checked strictly: no overlong
// form, no surrogate, nothing above U+10FFFF. Returns its length, 0 when it is not valid.
int utf8Sequence(const unsigned char* p, const unsigned char* end, uint& cp) {
    const unsigned char b = *p;
    int n;
    uint min;
    // The lead byte gives the length and the first bits. 0xC0 and 0xC1 could only begin overlong
    // forms and 0xF5 upwards would pass U+10FFFF, so they fall through to the refusal.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads n - 1 bytes beyond `p`.
    if (end - p < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits. For E2 82 AC, cp goes 0x02, 0x82, 0x20AC, which is
        // above the three-byte minimum of 0x800.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The minimum is what refuses overlong forms: E0 80 80 has a valid shape but yields 0, below
    // 0x800.
    if (cp < min || cp > 0x10FFFF || isOddCodePoint(cp))
        return 0;
    return n;
}

// A checked string's text; only JSON's plain escapes and \u of ordinary characters remain in it.
QString decoded(const Text& t) {
    // Without escapes the slice is already plain UTF-8 and converts in one call.
    if (!t.escaped)
        return QString::fromUtf8(t.begin, t.size);
    QString out(t.size, Qt::Uninitialized); // never more UTF-16 units than bytes
    QChar* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(t.begin);
    const auto* const end = p + t.size;
    while (p < end) {
        const unsigned char c = *p;
        if (c == '\\') {
            const char e = char(p[1]);
            p += 2;
            switch (e) {
            case 'b':
                *o++ = QChar(0x08);
                break;
            case 'f':
                *o++ = QChar(0x0C);
                break;
            case 'n':
                *o++ = QChar(0x0A);
                break;
            case 'r':
                *o++ = QChar(0x0D);
                break;
            case 't':
                *o++ = QChar(0x09);
                break;
            case 'u':
                *o++ = QChar(ushort((hexDigit(char(p[0])) << 12) | (hexDigit(char(p[1])) << 8) |
                                    (hexDigit(char(p[2])) << 4) | hexDigit(char(p[3]))));
                p += 4;
                break;
            default: // '"', '\\', '/'
                *o++ = QLatin1Char(e);
                break;
            }
        } else if (c < 0x80) {
            *o++ = QLatin1Char(char(c));
            ++p;
        } else {
            uint cp = 0;
            // Cannot be 0 for bytes string() accepted; a 0 would leave `p` in place and the loop
            // would not end.
            p += utf8Sequence(p, end, cp);
            if (cp >= 0x10000) {
                *o++ = QChar(QChar::highSurrogate(cp));
                *o++ = QChar(QChar::lowSurrogate(cp));
            } else {
                *o++ = QChar(ushort(cp));
            }
        }
    }
    // Cuts off the unused tail, which was never initialised.
    out.resize(int(o - out.constData()));
    return out;
}

class Reader {
public:
    // Keeps only pointers, so `json` must outlive the reader and every Text taken from it.
    explicit Reader(const QByteArray& json) : m_p(json.constData()), m_end(json.constData() + json.size()) {}

    bool reply(bool group, QList<ActRecordInfo>& out);

private:
    void space() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    // Skips white space and peeks; the character itself is not consumed, so callers step over it
    // with ++m_p. A true answer also guarantees that m_p may be dereferenced.
    bool at(char c) {
        space();
        return m_p < m_end && *m_p == c;
    }
    bool string(Text& t);
    bool number(qint64& n);
    bool word(const char* w, int size);
    bool value(int depth, Field* field);
    bool object(int depth);
    bool array(int depth);
    bool key(Text& k);
    bool message(int depth, bool group, ActRecordInfo& r);

    const char* m_p;
    const char* const m_end;
};

// Expects m_p on the opening quote and leaves it after the closing one. `t` gets the bytes between
// the quotes and is set only on success.
bool Reader::string(Text& t) {
    ++m_p; // the opening quote
    const char* const start = m_p;
    bool escaped = false;
    for (;;) {
        if (m_p >= m_end)
            return false;
        const auto c = static_cast<unsigned char>(*m_p);
        if (c == '"')
            break;
        // JSON allows control characters in a string only as escapes, so a raw line break or tab
        // is refused.
        if (c < 0x20)
            return false;
        if (c == '\\') {
            escaped = true;
            if (m_end - m_p < 2)
                return false;
            switch (m_p[1]) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                // Both bytes go together; otherwise the quote of \" would be taken for the end of
                // the string.
                m_p += 2;
                break;
            case 'u': {
                // The whole form is six bytes, backslash and `u` included.
                if (m_end - m_p < 6)
                    return false;
                uint cp = 0;
                for (int i = 2; i < 6; ++i) {
                    const int d = hexDigit(m_p[i]);
                    if (d < 0)
                        return false;
                    cp = (cp << 4) | uint(d);
                }
                if (isOddCodePoint(cp))
                    return false;
                m_p += 6;
                break;
            }
            default: // the document parser takes other escapes in a way of its own
                return false;
            }
        } else if (c < 0x80) {
            ++m_p;
        } else {
            uint cp = 0;
            const int n = utf8Sequence(reinterpret_cast<const unsigned char*>(m_p),
                                       reinterpret_cast<const unsigned char*>(m_end), cp);
            if (n == 0)
                return false;
            m_p += n;
        }
    }
    t.begin = start;
    t.size = int(m_p - start);
    t.escaped = escaped;
    ++m_p;
    return true;
}

// Expects m_p on a minus sign or a digit. Only whole numbers are taken, and `n` is set only on
// success.
bool Reader::number(qint64& n) {
    const bool negative = *m_p == '-';
    if (negative)
        ++m_p;
    const char* const start = m_p;
    // A leading zero stands alone, as JSON demands. For 012 this reads 0 and stops at the 1, where
    // the caller finds neither a comma nor a closing bracket and refuses.
    if (m_p < m_end && *m_p == '0') {
        ++m_p;
    } else {
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
    }
    const int digits = int(m_p - start);
    // Zero digits means a lone minus sign. The upper limit is tested before the sum is built, so n
    // * 10 cannot overflow.
    if (digits == 0 || digits > kMaxNumberDigits)
        return false;
    if (m_p < m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E'))
        return false;
    n = 0;
    for (const char* d = start; d < m_p; ++d)
        n = n * 10 + (*d - '0');
    if (negative)
        n = -n;
    return true;
}

// Does not look at what follows the word: for "truex" it succeeds, and the caller's check for a
// comma or closing bracket refuses the x.
bool Reader::word(const char* w, int size) {
    if (m_end - m_p < size || std::memcmp(m_p, w, size_t(size)) != 0)
        return false;
    m_p += size;
    return true;
}

// Reads any JSON value, choosing by its first character. `depth` is the level of the enclosing
// container, so nested ones get depth + 1. With a null `field` the value is checked just as
// strictly and then dropped.
bool Reader::value(int depth, Field* field) {
    space();
    if (m_p >= m_end)
        return false;
    Field ignored;
    Field& f = field ? *field : ignored;
    switch (*m_p) {
    case '"':
        f.type = Field::String;
        return string(f.text);
    case '{':
        f.type = Field::Other;
        return object(depth + 1);
    case '[':
        f.type = Field::Other;
        return array(depth + 1);
    case 't':
        f.type = Field::Other;
        return word("true", 4);
    case 'f':
        f.type = Field::Other;
        return word("false", 5);
    case 'n':
        f.type = Field::Other;
        return word("null", 4);
    default:
        if (*m_p != '-' && (*m_p < '0' || *m_p > '9'))
            return false;
        f.type = Field::Number;
        return number(f.number);
    }
}

// Reads a key together with its colon and leaves m_p before the value. The order of the tests
// matters: string() steps over one byte unseen, so at('"') must have found the quote first.
bool Reader::key(Text& k) {
    // Keys with escapes would have to be compared by their text: left to the general reader.
    if (!at('"') || !string(k) || k.escaped || !at(':'))
        return false;
    ++m_p;
    return true;
}

bool Reader::object(int depth) {
    // Bounds the recursion through value(), and with it the stack, as each object() call holds an
    // array of kMaxOtherKeys Texts.
    if (depth > kMaxDepth)
        return false;
    ++m_p;
    if (at('}')) {
        ++m_p;
        return true;
    }
    Text keys[kMaxOtherKeys];
    int count = 0;
    for (;;) {
        Text k;
        // The count is tested before the key is read, so a 33rd key is refused before it could be
        // written past the end of `keys`.
        if (count == kMaxOtherKeys || !key(k))
            return false;
        for (int i = 0; i < count; ++i) {
            if (sameText(keys[i], k))
                return false;
        }
        keys[count++] = k;
        if (!value(depth, nullptr))
            return false;
        // After a comma the loop demands another key, so a trailing comma as in {"a":1,} is
        // refused. array() does the same with its values.
        if (at(',')) {
            ++m_p;
        } else if (at('}')) {
            ++m_p;
            return true;
        } else {
            return false;
        }
    }
}

bool Reader::array(int depth) {
    if (depth > kMaxDepth)
        return false;
    ++m_p;
    if (at(']')) {
        ++m_p;
        return true;
    }
    for (;;) {
        if (!value(depth, nullptr))
            return false;
        if (at(',')) {
            ++m_p;
        } else if (at(']')) {
            ++m_p;
            return true;
        } else {
            return false;
        }
    }
}

// Works in two steps: the fields are gathered in whatever order they come, then turned into the
// record. The record is touched only once the whole object has been read, since sender and session
// type depend on several fields.
bool Reader::message(int depth, bool group, ActRecordInfo& r) {
    ++m_p;
    // An empty object gives a record of defaults the general way.
    if (at('}'))
        return false;
    Field fields[KeyCount];
    // One bit for each known key, such as 0x400 for Content at index 10, so a repeat is found
    // without comparing texts.
    uint seen = 0;
    Text others[kMaxOtherKeys];
    int otherCount = 0;
    for (;;) {
        Text k;
        if (!key(k))
            return false;
        const int known = knownKey(k);
        if (known >= 0) {
            if (seen & (1u << known))
                return false;
            seen |= 1u << known;
            if (!value(depth, &fields[known]))
                return false;
        } else {
            if (otherCount == kMaxOtherKeys)
                return false;
            for (int i = 0; i < otherCount; ++i) {
                if (sameText(others[i], k))
                    return false;
            }
            others[otherCount++] = k;
            if (!value(depth, nullptr))
                return false;
        }
        if (at(',')) {
            ++m_p;
        } else if (at('}')) {
            ++m_p;
            break;
        } else {
            return false;
        }
    }

    // What the message parsers make of each field: text only from a string, whole numbers only
    // from a number, decimal texts only from a string.
    const auto text = [&](Key k) {
        return fields[k].type == Field::String ? decoded(fields[k].text) : QString();
    };
    // A number outside the range of int counts as 0 rather than being cut: 3000000000 gives 0.
    const auto whole = [&](Key k) {
        const qint64 n = fields[k].number;
        return fields[k].type == Field::Number && n >= std::numeric_limits<int>::min() &&
                       n <= std::numeric_limits<int>::max()
                   ? int(n)
                   : 0;
    };
    const auto decimal = [&](Key k) -> qint64 {
        if (fields[k].type != Field::String)
            return 0;
        const Text& t = fields[k].text;
        // Short cut for plain digits, as in "1700000000000". Eighteen digits stay below the qint64
        // limit, so the sum cannot overflow; a sign, a space or any other character stops the loop
        // early and leads to the conversion below.
        if (!t.escaped && t.size > 0 && t.size <= 18) {
            qint64 n = 0;
            int i = 0;
            for (; i < t.size && t.begin[i] >= '0' && t.begin[i] <= '9'; ++i)
                n = n * 10 + (t.begin[i] - '0');
            if (i == t.size)
                return n;
        }
        // Takes what the short cut did not: "-5" gives -5, while empty text or a value beyond
        // qint64 gives 0.
        bool ok = false;
        const qint64 n = decoded(t).toLongLong(&ok, 10);
        return ok ? n : 0;
    };

    r.id = text(MessageId);
    r.tempId = text(OldUuid);
    if (group) {
        r.chatObjectId = text(GroupId);
        r.senderId = text(SenderId);
    } else {
        r.chatObjectId = text(ChatObjectId);
        // In a private chat, type 1 means the sender is the chat object itself; otherwise it is
        // the owner. Needs chatObjectId to be set first.
        r.senderId = whole(ChatObjectType) == 1 ? r.chatObjectId : text(OwnerId);
    }
    r.recordType = whole(MessageType);
    r.devType = whole(DeviceType);
    r.body = text(Content);
    r.recordTime = decimal(CreateTime);
    // Only the number 1 counts; true or the string "1" leaves it false.
    r.isReaded = whole(Readed) == 1;
    r.isSendSucc = true;
    r.isSerial = true;
    r.version = decimal(Version);
    r.unreadNum = whole(UnreadNum);
    // A group_type sent as the string "100" reads as 0 here, and so gives GROUP_CHAT_WIDGET.
    r.sessionType = !group                    ? USER_CHAT_WIDGET
                    : whole(GroupType) == 100 ? DEPT_CHAT_WIDGET
                                              : GROUP_CHAT_WIDGET;
    return true;
}

// Accepts "success" and "result" in either order, each once. Other keys are checked for repeats
// and their values read and dropped.
bool Reader::reply(bool group, QList<ActRecordInfo>& out) {
    if (!at('{'))
        return false;
    ++m_p;
    bool success = false;
    bool result = false;
    Text others[kMaxOtherKeys];
    int otherCount = 0;
    for (;;) {
        Text k;
        if (!key(k))
            return false;
        if (sameText(k, "success", 7)) {
            // A failure's message is the general reader's to find.
            if (success || !at('t') || !word("true", 4))
                return false;
            success = true;
        } else if (sameText(k, "result", 6)) {
            if (result || !at('['))
                return false;
            result = true;
            ++m_p;
            if (at(']')) {
                ++m_p;
            } else {
                for (;;) {
                    // Anything but a message object gives a record of defaults the general way.
                    if (!at('{'))
                        return false;
                    ActRecordInfo r;
                    if (!message(1, group, r))
                        return false;
                    // Tested after the whole message has been read, so a skipped message must
                    // still be well formed.
                    if (!isClientOnlyMsgType(r.recordType))
                        out.append(r);
                    if (at(',')) {
                        ++m_p;
                    } else if (at(']')) {
                        ++m_p;
                        break;
                    } else {
                        return false;
                    }
                }
            }
        } else {
            if (otherCount == kMaxOtherKeys)
                return false;
            for (int i = 0; i < otherCount; ++i) {
                if (sameText(others[i], k))
                    return false;
            }
            others[otherCount++] = k;
            if (!value(0, nullptr))
                return false;
        }
        if (at(',')) {
            ++m_p;
        } else if (at('}')) {
            ++m_p;
            break;
        } else {
            return false;
        }
    }
    space();
    // Both keys must have been seen, and nothing but white space may follow the closing brace. An
    // empty "result" array is a success without records.
    return m_p == m_end && success && result;
}

} // namespace

bool SyncReplyReader::read(const QByteArray& json, bool group, QList<ActRecordInfo>& records) {
    // reply() only appends, so earlier content has to go first, even when the size check then
    // refuses.
    records.clear();
    // A reply of exactly kMaxBytes is still read. The limit also keeps the slice lengths well
    // within int.
    if (json.size() > kMaxBytes)
        return false;
    Reader reader(json);
    return reader.reply(group, records);
}
