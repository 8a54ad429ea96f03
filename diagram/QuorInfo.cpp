/*
 * Holds one diagram as a tree under a hidden root and carries it between JSON and disk. loadQuor
 * builds the nodes and is the only place that sets the model, without which saveFile writes
 * nothing, so loading has to come before saving. save, saveAs and saveTmpFile each pick a path in
 * their own way and hand it to saveFile, which checks the depth, has QuorModel::write build the
 * object and commits the result in one go. The modified flag decides whether maybeSave asks and
 * whether saveTmpFile does anything.
 */
#include "diagram/QuorInfo.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QModelIndex>
#include <QQueue>
#include <QSaveFile>
#include <QStandardPaths>

#include <utility>
#include <vector>

#include "diagram/DiagramLog.h"
#include "diagram/QuorJson.h"
#include "diagram/QuorKeys.h"
#include "diagram/QuorModel.h"
#include "diagram/QuorPrompt.h"
#include "diagram/SpearStyle.h"
#include "diagram/SystemHelper.h"
#include "diagram/TreeItem.h"

namespace {
int g_sequence = 1;
constexpr int kHistoryLength = 4;
// Qt's JSON reader refuses documents nested deeper than this; a file nested deeper would be
// written fine and then fail to load.
constexpr int kReaderNestingLimit = 1024;

bool noParentTask(const TreeItem* node) {
    const QString pid = node->pid();
    return pid.isEmpty() || pid == QLatin1String("-1");
}

// The nesting depth of the document the writer would make, without making it.
int writtenNesting(const TreeItem* root) {
    int deepest = 0;
    std::vector<std::pair<const TreeItem*, int>> stack;
    for (const TreeItem* head : root->children())
        stack.emplace_back(head, 1);
    while (!stack.empty()) {
        const auto [node, level] = stack.back();
        stack.pop_back();
        int nesting = 2 * level; // the node's object, then its "children" array
        // A style is a value inside the node's object, which lies at depth 2 * level - 1. For the
        // head, a flat style of depth 1 gives 1 + 1 = 2, no deeper than the children array; a
        // style holding another object has depth 2 and gives 3.
        if (const SpearStyle* style = node->spearStyle()) {
            QJsonObject object;
            style->write(object);
            nesting = qMax(nesting, 2 * level - 1 + QuorJson::nestingDepth(object));
        }
        deepest = qMax(deepest, nesting);
        // The result is only compared with the limit, so the walk can stop here. With flat styles,
        // 512 levels of nodes give 1024 and pass, while a 513th gives 1026 and is refused.
        if (deepest > kReaderNestingLimit)
            return deepest;
        for (const TreeItem* child : node->children())
            stack.emplace_back(child, level + 1);
    }
    return deepest;
}

// A file name from a head title: no folder separators, no leading dots, so the name can
// neither leave the autosave folder nor hide in it.
QString safeFileStem(QString text) {
    // Separators go before the dots are counted: "/.plan" becomes ".plan" and then "plan", whereas
    // counting first would leave a leading dot.
    text.remove(QLatin1Char('/'));
    text.remove(QLatin1Char('\\'));
    text.remove(QChar(0));
    int dots = 0;
    while (dots < text.size() && text.at(dots) == QLatin1Char('.'))
        ++dots;
    return text.mid(dots);
}
} // namespace

struct QuorInfo::Private {
    QString currentFile;
    QString filePath;
    QString autosavePath; // of a document loaded from a file: its autosaves go here, not there
    std::unique_ptr<TreeItem> root = std::make_unique<TreeItem>();
    bool modified = false;
    bool untitled = true;
    int nodeCount = 0;
    int noParentCount = 0;
    QStringList history;
    QAbstractItemModel* model = nullptr;
};

QuorInfo::QuorInfo() : d(std::make_unique<Private>()) {
    // The counter is shared by all documents and moves on with each one created, so the first is
    // named quor1.json and the second quor2.json.
    d->currentFile = QStringLiteral("quor%1.json").arg(g_sequence++);
}

QuorInfo::~QuorInfo() = default;

QString QuorInfo::fileName() const { return d->filePath; }
void QuorInfo::setFileName(const QString& path) { d->filePath = path; }
bool QuorInfo::modified() const { return d->modified; }
void QuorInfo::setModified(bool modified) { d->modified = modified; }
TreeItem* QuorInfo::treeItem() const { return d->root.get(); }
int QuorInfo::nodeCount() const { return d->nodeCount; }
void QuorInfo::setNodeCount(int count) { d->nodeCount = count; }
int QuorInfo::noParentNodeCount() const { return d->noParentCount; }
void QuorInfo::setNoParentNodeCount(int count) { d->noParentCount = count; }
QStringList QuorInfo::quorHistorys() const { return d->history; }

// Remembers up to four nodes by uuid, oldest first. Heads are refused, and a node already listed
// keeps its place instead of moving to the end.
bool QuorInfo::addQuorToHistory(const QModelIndex& index) {
    if (!index.isValid() || !index.model() || !d->model)
        return false;
    if (!index.model()->parent(index).isValid())
        return false;
    // An index of another model names no node of ours, whatever its pointer holds.
    const auto* model = qobject_cast<const QuorModel*>(d->model);
    if (!model || index.model() != d->model)
        return false;
    const TreeItem* node = model->getTreeItem(index);
    if (!node || d->history.contains(node->uuid()))
        return false;
    while (d->history.size() >= kHistoryLength)
        d->history.removeFirst();
    d->history.append(node->uuid());
    return true;
}

QString QuorInfo::currentFile() const { return d->currentFile; }

// The file must exist: canonicalFilePath gives an empty string otherwise, and both names would
// become empty. From here on save writes without asking for a path.
void QuorInfo::setCurrentFile(const QString& path) {
    d->currentFile = QFileInfo(path).canonicalFilePath();
    d->untitled = false;
    d->modified = false;
    d->filePath = d->currentFile;
}

// Destroys the old root, so a pointer taken from treeItem() before the call is dead. Names,
// history and counts stay; loadQuor sets the counts anew.
void QuorInfo::reset() {
    d->root = std::make_unique<TreeItem>();
    d->modified = false;
}

QString QuorInfo::strippedName(const QString& path) { return QFileInfo(path).fileName(); }
QString QuorInfo::userFriendlyCurrentFile() const { return strippedName(d->currentFile); }
bool QuorInfo::deleteOldTmpFile(const QString& path) { return QFile::remove(path); }

void QuorInfo::loadQuor(const QJsonObject& head, QAbstractItemModel* model) {
    d->nodeCount = 0;
    // Starts at -1 so that a head without a parent task does not count: a head with an empty pid
    // and two children with pid "-1" give -1 + 3 = 2.
    d->noParentCount = -1;
    QQueue<std::pair<QJsonObject, TreeItem*>> queue;
    queue.enqueue({head, d->root.get()});
    while (!queue.isEmpty()) {
        const auto [object, parent] = queue.dequeue();
        // An empty object makes no node; child.toObject() also gives one for an array entry that
        // is not an object.
        if (object.isEmpty() || !parent)
            continue;
        auto* node = new TreeItem(object, parent);
        ++d->nodeCount;
        parent->appendChild(node, -1);
        const QJsonValue children = object.value(QLatin1String(QuorKeys::kChildren));
        if (children.isArray())
            for (const QJsonValue& child : children.toArray())
                queue.enqueue({child.toObject(), node});
        if (noParentTask(node))
            ++d->noParentCount;
    }
    d->model = model;
}

void QuorInfo::updateNoParentNodeCount() {
    const TreeItem* head = d->root ? d->root->childAtIndex(0) : nullptr;
    if (!head)
        return;
    int count = 0;
    for (const TreeItem* child : head->children())
        if (noParentTask(child))
            ++count;
    d->noParentCount = count;
}

bool QuorInfo::saveFile(const QString& path) {
    if (!d->model)
        return false;
    if (writtenNesting(d->root.get()) > kReaderNestingLimit) {
        qCWarning(lcDiagram) << "diagram too deep to save:" << path;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QJsonObject object;
    QuorModel::write(object, d->root.get(), false);
    // The result of write needs no check here: after a failed write commit() returns false and
    // leaves the old file in place.
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    return file.commit();
}

bool QuorInfo::saveAs() {
    const QString suggestion = SystemHelper::documentsLocation() + QLatin1Char('/') + d->currentFile;
    const QString path = QuorPrompt::current()->askSavePath(QStringLiteral("Save As"), suggestion);
    if (path.isEmpty())
        return false;
    return saveFile(path);
}

// A document stays untitled until setCurrentFile is called, so until then each save asks for a
// path.
bool QuorInfo::save() { return d->untitled ? saveAs() : saveFile(d->currentFile); }

// True means the caller may go on and drop the document. Choosing Save and then cancelling the
// path question gives false, just as Cancel does.
bool QuorInfo::maybeSave() {
    if (!d->modified)
        return true;
    const QString text = QCoreApplication::translate("QuorInfo", "'%1' has been modified.\n"
                                                                 "Do you want to save your changes?")
                             .arg(strippedName(d->currentFile));
    switch (QuorPrompt::current()->askSaveChanges(QStringLiteral("QuorInfo"), text)) {
    case QuorPrompt::Save:
        return save();
    case QuorPrompt::Discard:
        return true;
    case QuorPrompt::Cancel:
        break;
    }
    return false;
}

QString QuorInfo::autosaveFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/quordiagram/");
}

bool QuorInfo::saveTmpFile() {
    // Only changes are autosaved, and never into a file the user opened: the save question's
    // "不保存" must still leave that file as it was.
    if (!d->modified)
        return true;
    // A path inside the autosave folder does not count as loaded, so such a document keeps saving
    // over that same autosave.
    const bool loaded = !d->filePath.isEmpty() && !d->filePath.startsWith(autosaveFolder());
    QString target = loaded ? d->autosavePath : d->filePath;
    if (target.isEmpty()) {
        // Named after this document's own head: the model's first diagram may be another.
        const TreeItem* head = d->model ? d->root->childAtIndex(0) : nullptr;
        if (!head)
            return false;
        const QString folder = autosaveFolder();
        if (!QDir(folder).exists())
            qCDebug(lcDiagram) << (QDir().mkpath(folder) ? "true" : "false");
        // The title is tried first, then the uuid, then the file's base name. A title such as ".."
        // is empty after cleaning and falls through to the next choice.
        QString stem = safeFileStem(head->title());
        if (stem.isEmpty())
            stem = safeFileStem(head->uuid());
        if (stem.isEmpty())
            stem = QFileInfo(loaded ? d->filePath : d->currentFile).completeBaseName();
        target = folder + stem + QLatin1Char('.') + QString::number(QDateTime::currentMSecsSinceEpoch());
    }
    // The target is remembered even when the write fails, so the next call tries the same name.
    // For a new document it becomes filePath, which then lies in the autosave folder and is reused
    // directly.
    const bool ok = saveFile(target);
    (loaded ? d->autosavePath : d->filePath) = target;
    return ok;
}
