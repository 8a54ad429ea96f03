#include "tests/support/localservice/DemoTaskForms.h"

#include <QSet>

#include "tests/support/http/HttpTestServer.h"

namespace {
QString idOf(const QJsonValue& v) { return v.toObject().value(QStringLiteral("uuid")).toString(); }

// The pairs of the form, then of the query: the modify path may carry either.
QList<QPair<QString, QString>> formPairs(const HttpTestRequest& req) {
    return req.form.isEmpty() ? req.query : req.form;
}
} // namespace

QJsonArray DemoTaskForms::people(const HttpTestRequest& req, const QString& type, const PersonOf& person) {
    QJsonArray out;
    QSet<QString> seen;
    QString pendingId;
    for (const auto& kv : formPairs(req)) {
        if (kv.first == QLatin1String("user_id")) {
            pendingId = kv.second;
        } else if (kv.first == QLatin1String("user_type")) {
            if (kv.second == type && !pendingId.isEmpty() && !seen.contains(pendingId)) {
                const QJsonObject p = person(pendingId);
                if (!p.isEmpty()) {
                    seen.insert(pendingId);
                    out.append(p);
                }
            }
            pendingId.clear();
        }
    }
    return out;
}

QList<DemoTaskForms::SubTask> DemoTaskForms::subTasks(const HttpTestRequest& req) {
    QList<SubTask> out;
    QString lastManager, pendingId;
    for (const auto& kv : formPairs(req)) {
        if (kv.first == QLatin1String("user_id")) {
            pendingId = kv.second;
        } else if (kv.first == QLatin1String("user_type")) {
            if (kv.second == QLatin1String("MANAGER"))
                lastManager = pendingId;
        } else if (kv.first == QLatin1String("sub_name")) {
            SubTask s;
            s.managerId = lastManager;
            s.name = kv.second;
            out.append(s);
        } else if (!out.isEmpty() && kv.first == QLatin1String("sub_detail")) {
            out.last().detail = kv.second;
        } else if (!out.isEmpty() && kv.first == QLatin1String("sub_plan_start_date")) {
            out.last().planStart = kv.second.toDouble();
        } else if (!out.isEmpty() && kv.first == QLatin1String("sub_plan_end_date")) {
            out.last().planEnd = kv.second.toDouble();
        }
    }
    return out;
}

QJsonArray DemoTaskForms::attachments(const HttpTestRequest& req, const FileOf& file) {
    QJsonArray out;
    QSet<QString> seen;
    for (const auto& kv : formPairs(req)) {
        if (kv.first != QLatin1String("res_id") || seen.contains(kv.second))
            continue;
        const QJsonObject f = file(kv.second);
        if (f.isEmpty())
            continue;
        seen.insert(kv.second);
        out.append(f);
    }
    return out;
}

void DemoTaskForms::applyRule(const HttpTestRequest& req, QJsonObject& task) {
    const QString cron = req.formValue(QStringLiteral("cron_expression"));
    if (cron.isEmpty()) {
        task.remove(QStringLiteral("cron_expression"));
        task.remove(QStringLiteral("lifecycle"));
        return;
    }
    task.insert(QStringLiteral("cron_expression"), cron);
    task.insert(QStringLiteral("lifecycle"), req.formValue(QStringLiteral("lifecycle")).toDouble());
}

QJsonArray DemoTaskForms::without(const QJsonArray& people, const QJsonArray& others) {
    QSet<QString> drop;
    for (const QJsonValue& v : others)
        drop.insert(idOf(v));
    QJsonArray out;
    for (const QJsonValue& v : people)
        if (!drop.contains(idOf(v)))
            out.append(v);
    return out;
}

QJsonObject DemoTaskForms::relOf(const HttpTestRequest& req, const QJsonObject& old, const PersonOf& person,
                                 const FileOf& file) {
    QJsonObject rel = old;
    QJsonArray managers = people(req, QStringLiteral("MANAGER"), person);
    if (managers.isEmpty())
        managers = old.value(QStringLiteral("manager")).toArray();
    if (managers.isEmpty())
        managers = old.value(QStringLiteral("creator")).toArray();
    rel.insert(QStringLiteral("manager"), managers);
    // A task with several principals names them again as copy-to people; they stay principals.
    rel.insert(QStringLiteral("partner"), without(people(req, QStringLiteral("PARTNER"), person), managers));
    rel.insert(QStringLiteral("follower"), people(req, QStringLiteral("FOLLOWER"), person));
    rel.insert(QStringLiteral("attach_file"), attachments(req, file));
    return rel;
}

QList<QJsonObject> DemoTaskForms::subTaskObjects(const HttpTestRequest& req, const QJsonObject& parent,
                                                 const PersonOf& person) {
    QList<QJsonObject> out;
    const QJsonObject rel = parent.value(QStringLiteral("rel")).toObject();
    for (const SubTask& s : subTasks(req)) {
        const QJsonObject manager = person(s.managerId);
        if (manager.isEmpty())
            continue;
        QJsonObject t = parent;
        t.remove(QStringLiteral("uuid"));
        t.remove(QStringLiteral("show_id"));
        t.remove(QStringLiteral("cron_expression"));
        t.remove(QStringLiteral("lifecycle"));
        t.insert(QStringLiteral("name"), s.name);
        t.insert(QStringLiteral("summary"), s.name);
        if (!s.detail.isEmpty())
            t.insert(QStringLiteral("detail"), s.detail);
        t.insert(QStringLiteral("group_type"), 4);
        t.insert(QStringLiteral("parent_uuid"), parent.value(QStringLiteral("uuid")));
        if (!s.planStart.isUndefined())
            t.insert(QStringLiteral("plan_start_date"), s.planStart);
        if (!s.planEnd.isUndefined())
            t.insert(QStringLiteral("plan_end_date"), s.planEnd);
        t.insert(QStringLiteral("rel"),
                 QJsonObject{{QStringLiteral("creator"), rel.value(QStringLiteral("creator"))},
                             {QStringLiteral("manager"), QJsonArray{manager}}});
        t.insert(QStringLiteral("child_num"), QStringLiteral("0"));
        t.insert(QStringLiteral("file_num"), QStringLiteral("0"));
        t.insert(QStringLiteral("member_size"), QStringLiteral("2"));
        out.append(t);
    }
    return out;
}
