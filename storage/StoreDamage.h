#pragma once
// Damaged store files. The driver marks a file whose statements answer that its bytes are wrong
// (corrupt, or not a database at all); the next open of the store sets that file aside, with the
// files SQLite keeps beside it, and starts a new one. Each file set aside is announced once, to
// the damage notice of the stores' manager. Any thread.

#include <QString>

#include <functional>

class StoreDamage {
public:
    // SQLite codes (primary or extended) that say the bytes themselves are wrong. Busy, locked or
    // unreadable files are not damaged and are never set aside.
    static bool isDamageCode(int code);
    static bool isDamageCode(const QString& nativeCode);

    // Whether an open that failed with `nativeCode` says the file is damaged ("not a database"
    // included: the key is always the client's own for that file).
    static bool openFailureIsDamage(const QString& nativeCode);

    // The file at `path` was found damaged by a statement (after an open that read its first
    // page, so the key is right); `dev` and `ino` name the very file, so a connection still open
    // on a file already set aside never marks its successor.
    static void mark(const QString& path, quint64 dev, quint64 ino);
    // Whether the file now at `path` was marked.
    static bool isMarked(const QString& path);
    static void clearMark(const QString& path);

    // Moves the file and its journal, log and shared-memory files to "<path>.damaged-<time>";
    // false when the file itself could not be moved.
    static bool setAside(const QString& path, QString& aside);

    // Tells the stores' manager's damage notice, if any, that `path` went to `aside`, then the
    // listener, if any.
    static void announce(const QString& path, const QString& aside);

    // What fills a store made new again (the session's sync), told the path of every file set
    // aside, from the thread that set it aside. One for the process; empty for none.
    using Listener = std::function<void(const QString& path)>;
    static void setListener(Listener listener);
};
