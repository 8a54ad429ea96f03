#pragma once
// An object published to a page's script. Script may call deleteLater() on any QObject it can
// reach; the deferred delete is swallowed, so only the object's owner deletes it.

#include <QObject>

class ScriptPublishedObject : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool event(QEvent* e) override;
};
