#pragma once
// The task writes that post one url-encoded form and read the reply's envelope: create, modify
// and the single-field changes. A subclass gives the address, the fields and what it does with
// the outcome; cancelled requests end without a report.

#include "api/ActBase.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

class TaskFormAction : public ActBase {
    Q_OBJECT
protected:
    TaskFormAction(const char* className, const char* failText);

    virtual QString formUrl() const = 0;
    virtual ParamList formFields() const = 0;
    // A good envelope: may refuse the reply's content (the failure keeps the envelope's text).
    virtual bool acceptReply(const QJsonObject& reply) {
        Q_UNUSED(reply);
        return true;
    }
    // Once per finished request that was not cancelled, also after a transport failure.
    virtual void deliver(bool isSucced, const QString& msg) = 0;

    void logStart(const QString& taskId) const;

    // Form value helpers.
    static void addText(ParamList& form, const char* name, const QString& value);
    static void addDate(ParamList& form, const char* name, const QDateTime& value);
    static void addPeople(ParamList& form, const QList<QString>& ids, const char* type);
    static void addTags(ParamList& form, const QList<QString>& names, const QMap<QString, QString>& more);
    static void addAttachments(ParamList& form, const QList<QString>& ids);

    bool startAsync() override;
    void handleResult() override;

private:
    const char* m_className;
    QString m_failText;
};
