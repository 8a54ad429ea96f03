#pragma once
// Reads an unpaged message sync reply in one pass over its bytes, straight into records.
//
// Such a reply holds tens of thousands of messages. The general way (a duplicate-key scan, a
// JSON document, then one lookup and one string copy per field of every message) costs more
// than a third of what storing the records costs, so the sync reads the usual shape here: a
// successful reply whose "result" is an array of message objects.
//
// The outcome is always the general reader's. Whatever this reader does not take in with
// certainty (a failure reply, a repeated key, bad JSON or UTF-8, an escape or a number the
// document parser treats its own way, a huge reply) makes it answer false, and the caller reads
// the reply the general way. Stateless; any thread.

#include <QByteArray>
#include <QList>

#include "app/ImRecords.h"

class SyncReplyReader {
public:
    // True: `records` holds the messages of the successful reply `json`, in order, read as
    // private (or group) messages, without the types only this client writes.
    // False: `records` is unspecified; read the reply the general way.
    static bool read(const QByteArray& json, bool group, QList<ActRecordInfo>& records);

    // Longer replies go the general way: the document parser has a size limit of its own.
    static constexpr int kMaxBytes = 16 * 1024 * 1024;
};
