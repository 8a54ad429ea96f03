#pragma once
// Codes the chat window, the transfers and the file-transfer manager share.

// The answer of the manager's close questions.
enum CloseCheckState : int {
    CLOSE_CHECK_CANCELLED = 0, // the user agreed and the transfers were cancelled
    CLOSE_CHECK_NOTHING = 1,   // there was nothing to cancel
    CLOSE_CHECK_KEPT = 2,      // the user kept the transfers; the window or conversation stays open
};

// The notice codes of an online transfer's end, as the chat manager words them.
enum OnlineTransferNotice : int {
    ONLINE_SENT = 0,
    ONLINE_RECEIVED = 1,
    ONLINE_SEND_CANCELLED = 2,
    ONLINE_RECEIVE_CANCELLED = 3,
    ONLINE_PEER_CANCELLED_SEND = 4,
    ONLINE_PEER_CANCELLED_RECEIVE = 5,
    ONLINE_SEND_FAILED = 6,
    ONLINE_RECEIVE_FAILED = 7,
    ONLINE_PEER_WENT_OFFLINE = 8,
};

// The notice codes of an offline transfer's end.
enum OfflineTransferNotice : int {
    OFFLINE_UPLOADED = 0,
    OFFLINE_DOWNLOADED = 1,
    OFFLINE_UPLOAD_CANCELLED = 2,
    OFFLINE_DOWNLOAD_CANCELLED = 3,
    OFFLINE_UPLOAD_FAILED = 4,
    OFFLINE_DOWNLOAD_FAILED = 5,
};
