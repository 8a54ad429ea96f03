#pragma once
// One account per machine: every client that passed the server login keeps a shared-memory
// segment "share<pid>" holding its account; before a login the other running clients'
// segments are read. Only processes that are running now are asked, so a segment left behind
// by a crashed client (on Linux such segments outlive their process) is never consulted.

#include <QString>

class QSharedMemory;
class ProcessList;

namespace RunningAccount {

QString segmentKey(qint64 pid);
// The account as QDataStream writes a QString.
QByteArray encodeRecord(const QString& account);

// Records the account for this process in `segment`; false when nothing could be written.
bool write(QSharedMemory* segment, const QString& account);
// True when another running client (by program file name) holds exactly this account.
bool isRunning(QSharedMemory* segment, const QString& account, const ProcessList& processes,
               const QString& programName);
// Whether the running client `pidText` holds this account; false without asking when its
// segment cannot be seen from here (another IPC namespace).
bool isInProcess(QSharedMemory* segment, const QString& pidText, const QString& account);

// A killed client leaves its segment, the segment's lock semaphore and their two key files in
// the temporary folder. Removes those of this user whose process is no longer running (a record
// whose segment cannot be seen from here, as from another IPC namespace, stays while its
// process runs; one whose key file names another PID namespace stays, as its process cannot be
// seen from here), locks left without their record, and segments whose key file is gone;
// returns how many records went. Called once at start.
int removeLeftovers();

} // namespace RunningAccount
