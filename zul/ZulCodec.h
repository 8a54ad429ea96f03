#pragma once
// The command table and the conversions between protocol messages, plain records and frames.
// Callers outside zul/ use the record forms; the protobuf forms are for the engine itself.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zul/ZulRecord.h"

class Buffer;
class ZulMessage;
namespace google {
namespace protobuf {
class Message;
}
} // namespace google

namespace zul {

enum class CommandKind { Request, Response, Push, Timeout };

struct CommandInfo {
    uint32_t command;
    const char* name;     // the RequestType value's name
    const char* bodyType; // schema message of the body; empty when the schema declares none
    CommandKind kind;
    bool decodedByClient; // frames of other commands are logged and dropped
};

// Every RequestType value, in the order of the enumeration.
const std::vector<CommandInfo>& commandTable();
const CommandInfo* commandInfo(uint32_t command);

// From the generated schema, for checks against the table.
QList<QPair<QString, uint32_t>> schemaRequestTypes();
bool schemaHasMessage(const QString& type);
int schemaMessageTypeCount(); // including nested types
int schemaDescriptorSize();   // bytes of the serialised file descriptor

// Records <-> wire bytes of a body. encodeRecord fails (empty result, error set) for an unknown
// type, an unknown field, a value of the wrong kind or an unlisted enumeration value; it does
// not insist on required fields, so test servers can send incomplete bodies on purpose.
QByteArray encodeRecord(const ZulRecord& record, QString* error = nullptr);
// `complete` tells whether every required field was present.
ZulRecord decodeRecord(const QString& type, const char* data, size_t size, bool* complete = nullptr);
// A whole frame of `command` with the record as body; empty on an encoding error.
QByteArray buildFrame(uint32_t command, const ZulRecord& record, QString* error = nullptr);

// Protobuf forms (engine side).
google::protobuf::Message* newMessage(const QString& type);
ZulRecord messageToRecord(const google::protobuf::Message& message);
google::protobuf::Message* recordToMessage(const ZulRecord& record, QString* error = nullptr);
void writeFrame(Buffer& out, uint32_t command, const google::protobuf::Message& message);

// Turns one checksum-checked frame body into a message; null (and a log line) for a command the
// client does not decode. A body that does not parse completely still yields what was read.
ZulMessage* decodeZulMessage(const char* body, size_t size, uint32_t command);

// What the message log may show of a message: its type, sequence and size, never its content
// (passwords, tokens and chat bodies travel in message fields).
QByteArray logSummary(const google::protobuf::Message& message, int32_t sequence);

} // namespace zul
