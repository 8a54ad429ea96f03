#pragma once
// A small diagram for the editor tests: a model loaded from JSON, an editor showing its head,
// and the saved JSON of the whole diagram as the oracle of every edit.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <memory>

#include "diagram/DragDropModel.h"
#include "diagram/QuorEditor.h"
#include "diagram/QuorInfo.h"
#include "diagram/QuorModel.h"
#include "diagram/QuorScene.h"
#include "diagram/SpearItem.h"
#include "diagram/SystemHelper.h"
#include "diagram/TreeItem.h"

namespace editortest {

inline QJsonObject node(const QString& uuid, const QJsonArray& children = {}, const QJsonObject& extra = {}) {
    QJsonObject o = extra;
    o.insert(QStringLiteral("uuid"), uuid);
    if (!o.contains(QStringLiteral("title")))
        o.insert(QStringLiteral("title"), uuid.toUpper());
    if (!children.isEmpty())
        o.insert(QStringLiteral("children"), children);
    return o;
}

// h ─ a ─ a1 ─ a1x
//   │   └ a2
//   ├ b
//   └ c (with a link)
inline QJsonObject sampleDiagram() {
    return node(
        QStringLiteral("h"),
        {node(QStringLiteral("a"),
              {node(QStringLiteral("a1"), {node(QStringLiteral("a1x"))}), node(QStringLiteral("a2"))}),
         node(QStringLiteral("b")),
         node(QStringLiteral("c"), {}, {{QStringLiteral("url"), QStringLiteral("https://example.org/c")}})});
}

// Adds pids the way the client's writer does: each node's pid is its parent's uuid.
inline QJsonObject withPids(QJsonObject o, const QString& pid = QStringLiteral("-1")) {
    o.insert(QStringLiteral("pid"), pid);
    if (o.contains(QStringLiteral("children"))) {
        QJsonArray children;
        for (const QJsonValue& c : o.value(QStringLiteral("children")).toArray())
            children.append(withPids(c.toObject(), o.value(QStringLiteral("uuid")).toString()));
        o.insert(QStringLiteral("children"), children);
    }
    return o;
}

inline QuorInfo* load(QuorModel& model, const QJsonObject& head) {
    return model.loadJsonQuor(QJsonDocument(withPids(head)).toJson());
}

// The saved form of the first diagram: what a save would write.
inline QByteArray saved(const QuorModel& model, int diagram = 0) {
    QJsonObject o;
    QuorModel::write(o, model.quorList().at(diagram)->treeItem(), false);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

inline QModelIndex byUuid(const QuorModel& model, const QString& uuid) {
    QList<QModelIndex> stack;
    for (int r = model.rowCount() - 1; r >= 0; --r)
        stack << model.index(r, 0);
    while (!stack.isEmpty()) {
        const QModelIndex i = stack.takeLast();
        if (model.getTreeItem(i) && model.getTreeItem(i)->uuid() == uuid)
            return i;
        for (int r = model.rowCount(i) - 1; r >= 0; --r)
            stack << model.index(r, 0, i);
    }
    return QModelIndex();
}

inline SpearItem* spearOf(const QuorModel& model, const QString& uuid) {
    const QModelIndex i = byUuid(model, uuid);
    return i.isValid() ? model.getTreeItem(i)->spear() : nullptr;
}

inline QStringList childUuids(const QuorModel& model, const QString& uuid) {
    QStringList out;
    const TreeItem* n = model.getTreeItem(byUuid(model, uuid));
    for (const TreeItem* c : n->children())
        out << c->uuid();
    return out;
}

inline QStringList spearChildUuids(const SpearItem* spear) {
    QStringList out;
    for (const SpearItem* c : spear->childSpears())
        out << (c->treeItem() ? c->treeItem()->uuid() : QStringLiteral("?"));
    return out;
}

inline int spearCount(const QuorEditor& editor) {
    int n = 0;
    for (QGraphicsItem* item : editor.scene()->items())
        if (dynamic_cast<SpearItem*>(item))
            ++n;
    return n;
}

// Model and editor, the editor showing the head of the sample diagram.
struct Editing {
    std::unique_ptr<DragDropModel> model = std::make_unique<DragDropModel>();
    std::unique_ptr<QuorEditor> editor = std::make_unique<QuorEditor>();
    // `addPids` false loads the nodes as given, without the pids the client's writer adds.
    explicit Editing(const QJsonObject& head = sampleDiagram(), QUOR_MODEL_TYPE type = QUOR_MODEL_TARGET,
                     bool addPids = true) {
        model->setModelType(type);
        if (addPids)
            load(*model, head);
        else
            model->loadJsonQuor(QJsonDocument(head).toJson());
        editor->setModel(model.get());
        editor->resize(900, 600);
        editor->setRootIndex(model->index(0, 0));
    }
    ~Editing() {
        editor.reset();
        model.reset();
    }
    QModelIndex at(const QString& uuid) const { return byUuid(*model, uuid); }
    SpearItem* spear(const QString& uuid) const { return spearOf(*model, uuid); }
    void select(const QStringList& uuids) {
        editor->scene()->clearSelection();
        for (const QString& u : uuids)
            spear(u)->setSelected(true);
    }
};

} // namespace editortest
