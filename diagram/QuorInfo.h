#pragma once
// The document behind one open diagram: its names, its node tree (an invisible root whose only
// child is the head node), the modified flag, two node counts, the visit history, and saving.
#include <QString>
#include <QStringList>
#include <memory>

#include "diagram/qquorcore_export.h"

class QAbstractItemModel;
class QJsonObject;
class QModelIndex;
class TreeItem;

class QQUORCORE_EXPORT QuorInfo {
public:
    QuorInfo();
    ~QuorInfo();
    QuorInfo(const QuorInfo&) = delete;
    QuorInfo& operator=(const QuorInfo&) = delete;

    QString fileName() const;
    void setFileName(const QString& path);
    bool modified() const;
    void setModified(bool modified);
    TreeItem* treeItem() const;
    int nodeCount() const;
    void setNodeCount(int count);
    int noParentNodeCount() const;
    void setNoParentNodeCount(int count);
    QStringList quorHistorys() const;
    bool addQuorToHistory(const QModelIndex& index);

    QString currentFile() const;
    void setCurrentFile(const QString& path);
    void reset();
    static QString strippedName(const QString& path);
    QString userFriendlyCurrentFile() const;
    bool deleteOldTmpFile(const QString& path);

    void loadQuor(const QJsonObject& head, QAbstractItemModel* model);
    void updateNoParentNodeCount();

    // Writes the diagram as indented JSON through a temporary file, so an interrupted write
    // leaves the old file whole. Refuses a tree too deep for the JSON reader to load back.
    bool saveFile(const QString& path);
    bool save();
    bool saveAs();
    bool maybeSave();
    // Autosave of a modified document: a file named after the head in the autosave folder,
    // the same one each time; a document loaded from a file is never written there by it.
    bool saveTmpFile();
    // The folder of autosaves, with a trailing "/".
    static QString autosaveFolder();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
