#pragma once
// The numbers of the peer-to-peer transfer protocol: datagram kinds, tags, commands, timer
// kinds, notification types and the sizes every part of the transport agrees on.

#include <cstdint>

namespace udp {

enum PacketType : uint8_t { PACKET_CONTROL = 1, PACKET_DATA = 2, PACKET_NAK = 3, PACKET_NULL = 5 };
enum PacketFlag : uint8_t { FLAG_NONE = 0, FLAG_DATA = 2, FLAG_DATA_END = 3 };
enum FieldType : uint8_t { TLV_BYTE = 1, TLV_SHORT = 3, TLV_INT = 5, TLV_BYTES = 9 };

enum Tag : uint16_t {
    TAG_UID = 1,
    TAG_WAN_IP = 2,
    TAG_LAN_IP = 3,
    TAG_WAN_PORT = 4,
    TAG_LAN_PORT = 5,
    TAG_REQ_ID = 6,
    TAG_FILE_NAME = 7,
    TAG_FILE_SIZE = 8,
    TAG_RECV_ID = 9,
    TAG_STUN_RESULT = 10,
    TAG_RECV_COUNT = 12,
    TAG_DST_COUNT = 13,
    TAG_LAST_SEQ = 14,
    TAG_MAX_SEQ = 15,
    TAG_MAX_BEGIN_SEQ = 16,
    TAG_INTERVAL = 17,
    // The fields below travel only between two clients that both announced the checks: the
    // offer carries TAG_FEATURES, and the agreement answers with the features it takes up. A
    // peer without them skips an unknown tag, and the transfer runs without any of them.
    // The SHA-256 of the whole file, in the sending side's finish.
    TAG_FILE_DIGEST = 18,
    // The first block the receiver needs, in its agreement: a cut receive continues there.
    TAG_START_SEQ = 19,
    // In a cancel: the transfer failed on the sending side of the cancel, with this result.
    TAG_FAIL_REASON = 20,
    // The checks a side offers (in the offer) or takes up (in the agreement): FeatureBit values.
    TAG_FEATURES = 21,
    // The first field of every control datagram this client sends: the CRC-32C of the datagram's
    // other bytes. A peer without it skips the unknown tag; a datagram whose check does not
    // match is dropped (a damaged agreement would otherwise turn the checks above off).
    TAG_PACKET_CHECK = 22,
};

// What TAG_FEATURES announces. Both sides run the checks only when the agreement names them.
enum FeatureBit : uint32_t {
    // Each data packet carries a check item after its data item, and a damaged block is refused.
    FEATURE_BLOCK_CHECK = 1,
    // The sending side's finish carries TAG_FILE_DIGEST, and the receiving side finishes only
    // once the written file matches it.
    FEATURE_FILE_DIGEST = 2,
    // The agreement may carry TAG_START_SEQ: the sender starts there.
    FEATURE_CONTINUE = 4,
    // A cancel may carry TAG_FAIL_REASON with one of the results 8 to 10.
    FEATURE_FAIL_REASON = 8,
};
constexpr uint32_t OUR_FEATURES =
    FEATURE_BLOCK_CHECK | FEATURE_FILE_DIGEST | FEATURE_CONTINUE | FEATURE_FAIL_REASON;

constexpr uint32_t RESPONSE_BIT = 0x10000000;

enum Command : uint32_t {
    CMD_REGISTER = 1,
    CMD_WAN_STUN_TEST = 2,
    CMD_CREATE_SESSION = 3,
    CMD_AGREE_TRANSFER = 4,
    CMD_FINISH = 5,
    CMD_REQUEST_TURN = 6,
    CMD_CREATE_TURN_SESSION = 7,
    CMD_FILE_REQ = 8,
    CMD_LAN_STUN_TEST = 9,
    CMD_CANCEL_TRANSFER = 10,
    CMD_HEART_BEAT = 11,
    CMD_OFFLINE_CANCEL = 12,
};

constexpr uint32_t response(uint32_t command) { return command | RESPONSE_BIT; }

// Outcome of the relay server's lookup of a receiver.
enum StunResult : uint16_t { STUN_FOUND = 1, STUN_UNKNOWN = 2, STUN_NOT_READY = 3 };

enum TimerKind : int {
    TIMER_KEEPALIVE = 0x100001,
    TIMER_NAK = 0x100003,
    TIMER_REMOVE = 0x100004,
    // The receiving side's writer has written the end block (or failed).
    TIMER_WRITTEN = 0x100005,
    // The sending side's send loop has sent every block once.
    TIMER_SENT_ALL = 0x100006,
    TIMER_WAN_STUN = 0x1000002,
    TIMER_CREATE_SESSION = 0x1000003,
    TIMER_AGREE = 0x1000004,
    TIMER_FINISH = 0x1000005,
    TIMER_REQUEST_TURN = 0x1000006,
    TIMER_CREATE_TURN = 0x1000007,
    TIMER_FILE_REQ = 0x1000008,
    TIMER_LAN_STUN = 0x1000009,
    TIMER_CANCEL = 0x100000a,
    TIMER_HEARTBEAT = 0x100000b,
    TIMER_OFFLINE_CANCEL = 0x100000c,
};

enum NotifyType : int {
    NOTIFY_OFFER = 1,
    NOTIFY_PROGRESS = 2,
    NOTIFY_DONE = 3,
    NOTIFY_CANCELLED = 4,
    NOTIFY_FAILED = 5,
    NOTIFY_STARTED = 6,
    NOTIFY_WAITING = 7,
    NOTIFY_OFFLINE = 8,
};

// Results of NOTIFY_FAILED.
enum FailResult : int {
    FAIL_PEER_UNKNOWN = 2,
    FAIL_TIMEOUT = 7,
    // Results 8 to 10 only when both sides took up FEATURE_FAIL_REASON; else a failure is 7.
    // The receiving side could not write the file (a full or read-only disk).
    FAIL_WRITE = 8,
    // The received file is not the file that was sent; it has been removed.
    FAIL_DIGEST = 9,
    // The sending side could not read the file.
    FAIL_READ = 10,
};

enum TransferCommandKind : int { REQ_SEND = 1, REQ_ACCEPT = 2, REQ_CANCEL = 3, REQ_OFFLINE = 4 };

enum ItemKind : uint8_t { ITEM_NAME = 1, ITEM_DATA = 2, ITEM_CHECK = 3 };

constexpr int HEADER_SIZE = 8;
constexpr int BLOCK_SIZE = 1397;
constexpr int ITEM_HEAD = 3;
// The check item that follows the data item when FEATURE_BLOCK_CHECK was agreed.
constexpr int CHECK_ITEM_SIZE = ITEM_HEAD + 4;
constexpr int DATA_PAYLOAD_CAPACITY = 1500;
constexpr int MAX_DATAGRAM = 1504;
constexpr int RECEIVE_CAPACITY = 1500;
constexpr int MAX_NAK_RANGES = 50;
// The bytes of one data packet as the progress reports count them.
constexpr int PROGRESS_BLOCK_BYTES = 1400;
constexpr uint16_t DEFAULT_RELAY_PORT = 3478;
constexpr uint64_t DEFAULT_MAX_RATE = 20971520;

} // namespace udp
