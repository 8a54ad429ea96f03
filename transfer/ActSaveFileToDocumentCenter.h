#pragma once
// Adds a file already on the server to the user's document centre, optionally into a folder.
// The outcome reaches the callback as (ok, server text); a cancelled action never calls it.

#include <QString>
#include <functional>

#include "api/ActBase.h"

using DocumentCenterCallback = std::function<void(bool ok, QString msg)>;

class ActSaveFileToDocumentCenter : public ActBase {
    Q_OBJECT
public:
    ActSaveFileToDocumentCenter() = default;
    void setReq(const QString& fileId, const QString& folderId, DocumentCenterCallback callback) {
        m_fileId = fileId;
        m_folderId = folderId;
        m_callback = std::move(callback);
    }

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    DocumentCenterCallback m_callback;
    QString m_fileId;
    QString m_folderId;
};
