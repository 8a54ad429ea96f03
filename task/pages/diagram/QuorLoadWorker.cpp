/*
 * Turns the flat task records of a date range into one nested tree and writes it as JSON text.
 * start() gives the worker a thread whose started signal leads to run(), which reads the stores,
 * applies the parent overrides, nests the records with arrange(), wraps them with headNode(),
 * renders them with fileText() and hands the bytes to writeFile(). Loaders share the generation
 * counter, the lock around the file swap and the list of running threads. Emitting workDone ends
 * the thread, and the thread's end deletes both objects.
 */
#include "task/pages/diagram/QuorLoadWorker.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <functional>

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"
#include "task/store/DBTask.h"

namespace {
// Raised once by each constructor, so merely creating a worker, before start(), makes the earlier
// ones out of date; the first worker gets generation 1.
std::atomic<quint64> g_latest{0};
QMutex g_fileLock;

QMutex& threadsLock() {
    static QMutex m;
    return m;
}
QList<QPointer<QThread>>& liveThreads() {
    static QList<QPointer<QThread>> threads;
    return threads;
}

qint64 msOf(const QDateTime& t) { return t.isValid() ? t.toMSecsSinceEpoch() : 0; }
} // namespace

QuorLoadWorker::QuorLoadWorker(const QDateTime& startTime, const QDateTime& endTime, int sortType,
                               UserStoreSource& stores, QObject* parent)
    : QObject(parent), m_stores(stores), m_startTime(startTime), m_endTime(endTime), m_sortType(sortType),
      m_generation(++g_latest) {}

QuorLoadWorker::~QuorLoadWorker() = default;

quint64 QuorLoadWorker::latestGeneration() { return g_latest.load(); }

void QuorLoadWorker::start() {
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("QuorLoadWorker"));
    // Qt refuses to move an object that has a parent, so a worker meant for start() must be
    // created without one.
    moveToThread(thread);
    connect(thread, &QThread::started, this, &QuorLoadWorker::run);
    // Direct: quit() is thread-safe, and a queued call would wait for the GUI thread, which
    // waitForAll() blocks at quit until its time-out.
    connect(this, &QuorLoadWorker::workDone, thread, &QThread::quit, Qt::DirectConnection);
    // Both deletions hang on finished, not on workDone, so neither object goes while run() is
    // still on the stack.
    connect(thread, &QThread::finished, this, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    {
        QMutexLocker lock(&threadsLock());
        liveThreads().removeAll(nullptr);
        liveThreads().append(thread);
    }
    thread->start();
}

void QuorLoadWorker::waitForAll(int ms) {
    QList<QPointer<QThread>> threads;
    {
        QMutexLocker lock(&threadsLock());
        threads = liveThreads();
    }
    // The waits follow one another, so with three stuck loaders the default of 5000 ms can add up
    // to 15 seconds. A thread cannot wait for itself, hence the check.
    for (const QPointer<QThread>& t : threads)
        if (t && t != QThread::currentThread())
            t->wait(ms);
}

int QuorLoadWorker::taskStatusFromString(const QString& status) {
    static const QHash<QString, int> codes{
        {QStringLiteral("WAITING"), 6},       {QStringLiteral("RUNNING"), 5},
        {QStringLiteral("WAITING_AGREE"), 7}, {QStringLiteral("POST_PONE"), 4},
        {QStringLiteral("FINISH_DELAY"), 3},  {QStringLiteral("FINISH"), 2},
        {QStringLiteral("CANCEL"), 1}};
    return codes.value(status, 0);
}

// Works on indices into `records`: it picks each record's parent, attaches children from the
// leaves up, then splits the parentless records into two groups.
QList<TaskTreeNode> QuorLoadWorker::arrange(QList<TaskTreeNode> records, const QString& me,
                                            const QStringList& subordinates) {
    const QSet<QString> movers(subordinates.begin(), subordinates.end());
    const int n = records.size();
    QHash<QString, int> byUuid;
    byUuid.reserve(n);
    for (int i = 0; i < n; ++i) {
        TaskTreeNode& r = records[i];
        r.status = taskStatusFromString(r.statusText);
        if (r.creatorId == me || movers.contains(r.creatorId))
            r.isMovable = true;
        // A repeated uuid: the first record is the one a walk from the front finds.
        if (!byUuid.contains(r.uuid))
            byUuid.insert(r.uuid, i);
    }
    // parent[i]: the record i goes under, or -1. A link that would close a cycle is left out, so
    // one record of every cycle stays at the top.
    QVector<int> parent(n, -1);
    // Links are accepted in store order, each tested against those accepted before it. With A (pid
    // B) at 0 and B (pid A) at 1, A goes under B first; for B the walk visits 0, then parent[0] =
    // 1, which is B itself, so B's link is dropped and B stays at the top with A below it.
    for (int i = 0; i < n; ++i) {
        // An empty pid, a pid not among the records and a record naming itself all leave parent[i]
        // at -1.
        const auto it = byUuid.constFind(records[i].pid);
        if (records[i].pid.isEmpty() || it == byUuid.constEnd() || it.value() == i)
            continue;
        int up = it.value();
        bool cycle = false;
        for (int steps = 0; up >= 0 && steps <= n; ++steps, up = parent[up])
            if (up == i) {
                cycle = true;
                break;
            }
        if (!cycle)
            parent[i] = it.value();
    }
    QVector<QList<int>> kids(n);
    for (int i = 0; i < n; ++i)
        if (parent[i] >= 0)
            kids[parent[i]].append(i);
    // Built from the leaves up: a node is complete once all of its children are.
    QVector<int> order;
    order.reserve(n);
    QVector<int> stack;
    for (int i = 0; i < n; ++i)
        if (parent[i] < 0)
            stack.append(i);
    // A parent enters `order` before its children, so reading it backwards meets the children
    // first. No record is missed, since without cycles each one hangs below some record whose
    // parent is -1.
    while (!stack.isEmpty()) {
        const int i = stack.takeLast();
        order.append(i);
        for (int k : kids[i])
            stack.append(k);
    }
    // For A over B over C the order is A, B, C and the loop runs C, B, A. Run forwards, it would
    // move B into A before C was attached, and C would end up in the emptied record.
    for (int j = order.size() - 1; j >= 0; --j) {
        const int i = order[j];
        TaskTreeNode& node = records[i];
        node.children.reserve(kids[i].size());
        for (int k : kids[i])
            node.children.append(std::move(records[k]));
    }
    // Records without a pid come first, then those whose parent was not found or whose link was
    // dropped; store order holds within each group.
    QList<TaskTreeNode> top, orphans;
    for (int i = 0; i < n; ++i) {
        if (parent[i] >= 0)
            continue;
        if (records[i].pid.isEmpty())
            top.append(std::move(records[i]));
        else
            orphans.append(std::move(records[i]));
    }
    top.append(orphans);
    return top;
}

TaskTreeNode QuorLoadWorker::headNode(const QString& userName, const QList<TaskTreeNode>& top) {
    TaskTreeNode head;
    head.pid = QStringLiteral("-1");
    head.title = userName;
    head.isMovable = false;
    head.children = top;
    return head;
}

// QJsonObject sorts its keys, so the order of these inserts does not matter. A field changed here
// must change in writeNode() too, or fileText() and documentText() drift apart.
void QuorLoadWorker::nodeToJson(const TaskTreeNode& node, QJsonObject& o) {
    o.insert(QStringLiteral("uuid"), node.uuid);
    o.insert(QStringLiteral("pid"), node.pid);
    o.insert(QStringLiteral("showid"), node.showId);
    o.insert(QStringLiteral("creatorid"), node.creatorId);
    o.insert(QStringLiteral("creatorname"), node.creatorName);
    o.insert(QStringLiteral("mgrid"), node.mgrId);
    o.insert(QStringLiteral("mgrname"), node.mgrName);
    o.insert(QStringLiteral("title"), node.title);
    o.insert(QStringLiteral("type"), node.type);
    o.insert(QStringLiteral("progress"), node.progress);
    o.insert(QStringLiteral("status"), node.status);
    o.insert(QStringLiteral("createdate"), double(msOf(node.createDate)));
    o.insert(QStringLiteral("planenddate"), double(msOf(node.planEndDate)));
    o.insert(QStringLiteral("url"), QString());
    o.insert(QStringLiteral("ismovable"), node.isMovable);
    QJsonArray children;
    for (const TaskTreeNode& c : node.children) {
        QJsonObject child;
        nodeToJson(c, child);
        children.append(child);
    }
    o.insert(QStringLiteral("children"), children);
}

namespace {
// The diagram file written straight from the nodes, byte for byte as QJsonDocument's indented
// form of nodeToJson() would be (keys in their sorted order): building the JSON objects first
// cost several times the library's own reading of the file.
void indentTo(QByteArray& out, int level) { out.append(level * 4, ' '); }

// Looks for characters that need an escape first, so that a text without them is appended in one
// piece. Bytes of 0x80 and above are parts of UTF-8 sequences and pass unchanged; the cast to
// uchar keeps them from counting as negative, and so as below 0x20, where char is signed.
void jsonString(QByteArray& out, const QString& text) {
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    bool plain = true;
    for (const char c : utf8)
        plain = plain && uchar(c) >= 0x20 && c != '"' && c != '\\';
    if (plain) {
        out += utf8;
        out += '"';
        return;
    }
    for (const char c : utf8) {
        const uchar u = uchar(c);
        switch (u) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void member(QByteArray& out, int level, const char* key, bool last) {
    Q_UNUSED(last)
    indentTo(out, level);
    out += '"';
    out += key;
    out += "\": ";
}

// The caller has already indented the opening brace, so `level` applies to the closing one and
// level + 1 to the members. The calls below stand in alphabetical order of their keys, and a new
// field has to go in at its sorted place.
void writeNode(QByteArray& out, const TaskTreeNode& n, int level) {
    out += "{\n";
    const int m = level + 1;
    member(out, m, "children", false);
    if (n.children.isEmpty()) {
        out += "[\n";
        indentTo(out, m);
        out += "],\n";
    } else {
        out += "[\n";
        for (int i = 0; i < n.children.size(); ++i) {
            indentTo(out, m + 1);
            writeNode(out, n.children.at(i), m + 1);
            out += i + 1 < n.children.size() ? ",\n" : "\n";
        }
        indentTo(out, m);
        out += "],\n";
    }
    auto text = [&](const char* key, const QString& v) {
        member(out, m, key, false);
        jsonString(out, v);
        out += ",\n";
    };
    auto number = [&](const char* key, qint64 v) {
        member(out, m, key, false);
        char buf[24];
        const int len = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        out.append(buf, len);
        out += ",\n";
    };
    number("createdate", msOf(n.createDate));
    text("creatorid", n.creatorId);
    text("creatorname", n.creatorName);
    member(out, m, "ismovable", false);
    out += n.isMovable ? "true,\n" : "false,\n";
    text("mgrid", n.mgrId);
    text("mgrname", n.mgrName);
    text("pid", n.pid);
    number("planenddate", msOf(n.planEndDate));
    number("progress", n.progress);
    text("showid", n.showId);
    number("status", n.status);
    text("title", n.title);
    number("type", n.type);
    text("url", QString());
    member(out, m, "uuid", true);
    jsonString(out, n.uuid);
    out += '\n';
    indentTo(out, level);
    out += '}';
}
} // namespace

QByteArray QuorLoadWorker::fileText(const TaskTreeNode& head) {
    QByteArray text;
    std::function<int(const TaskTreeNode&)> count = [&count](const TaskTreeNode& n) {
        int k = 1;
        for (const TaskTreeNode& c : n.children)
            k += count(c);
        return k;
    };
    text.reserve(count(head) * 512);
    writeNode(text, head, 0);
    text += '\n';
    return text;
}

QByteArray QuorLoadWorker::documentText(const TaskTreeNode& head) {
    QJsonObject o;
    nodeToJson(head, o);
    QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Indented);
    if (!text.endsWith('\n'))
        text += '\n';
    return text;
}

// The file name is appended without a separator, so userTempDir() has to supply the trailing one.
// An empty directory gives an empty path, which writeFile() rejects.
QString QuorLoadWorker::diagramPath() {
    const QString dir = userTempDir();
    return dir.isEmpty() ? QString() : dir + QStringLiteral("taskTree.json");
}

bool QuorLoadWorker::writeFile(const QString& path, const QByteArray& text, quint64 generation) {
    if (path.isEmpty())
        return false;
    // A temporary file beside the diagram file, renamed over it, so that a reader never sees
    // half a file. It is not synced to the disk (QSaveFile would): every load writes the file
    // again before the page reads it, and the sync took about as long as the whole text.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    if (file.write(text) != text.size() || !file.flush())
        return false;
    file.close();
    // The check and the rename under one lock: a newer load that began meanwhile wins. An
    // abandoned file goes with `file`.
    QMutexLocker lock(&g_fileLock);
    // If worker 4 is constructed while worker 3 is still writing, 3 sees the higher number here
    // and gives up its file.
    if (generation != g_latest.load())
        return false;
    // rename() replaces the old file in one step; QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

// A store that is not available leaves its list empty, so without tasks the tree is a head with no
// children. workDone goes out whether or not the file was replaced, because it also ends the
// thread.
void QuorLoadWorker::run() {
    const QString me = getUserId();
    QStringList subordinates;
    if (DBOrg* org = m_stores.orgDb())
        org->getSubordinateIds(me, subordinates);
    QList<TaskTreeNode> records;
    if (DBTask* store = m_stores.taskDb())
        store->getTaskTreeList(m_startTime, m_endTime, m_sortType, records);
    // Must come before arrange(), which nests by pid.
    if (!m_parentOverrides.isEmpty())
        for (TaskTreeNode& r : records) {
            const auto it = m_parentOverrides.constFind(r.uuid);
            if (it != m_parentOverrides.constEnd())
                r.pid = it.value();
        }
    const TaskTreeNode head = headNode(getUserName(), arrange(std::move(records), me, subordinates));
    writeFile(diagramPath(), fileText(head), m_generation);
    emit workDone(m_generation);
}
