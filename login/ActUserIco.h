#pragma once
// The signed-in user's head icons: upload a local image (a streamed multipart body), make an
// icon current, list the history and delete entries from it.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>

#include "api/ActBase.h"

class QUpFile;

struct ActUserUploadIcoRsp {
    bool isSucced = false;
    QString msg;
    QString url;
};
struct ActUserUpdateIcoRsp {
    bool isSucced = false;
    QString msg;
};
using ActUserIcoDelRsp = ActUserUpdateIcoRsp;
struct ActUserIcoInfo {
    QString id;
    QString url;
};
struct ActUserIcoGetAllRsp {
    bool isSucced = false;
    QString msg;
    QList<ActUserIcoInfo> icos;
};
Q_DECLARE_METATYPE(ActUserUploadIcoRsp)
Q_DECLARE_METATYPE(ActUserUpdateIcoRsp)
Q_DECLARE_METATYPE(ActUserIcoGetAllRsp)

class ActUserUploadIco : public ActBase {
    Q_OBJECT
public:
    ActUserUploadIco();
    void setIconPath(const QString& path) { m_path = path; }
    QString boundary() const { return m_boundary; }
    // A fresh random boundary: 32 hexadecimal characters.
    static QString makeBoundary();
signals:
    void sigGetHttpResult(ActUserUploadIcoRsp rsp);
    void sigUpdatePrg(qlonglong sent, qlonglong total);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_path;
    QString m_boundary;
    QByteArray m_open;
    QByteArray m_middle;
    QByteArray m_close;
    QUpFile* m_body = nullptr;
};

class ActUserUpdateIco : public ActBase {
    Q_OBJECT
public:
    void setIconUrl(const QString& url) { m_url = url; }
signals:
    void sigGetHttpResult(ActUserUpdateIcoRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_url;
};

class ActUserIcoGetAll : public ActBase {
    Q_OBJECT
signals:
    void sigGetHttpResult(ActUserIcoGetAllRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;
};

class ActUserIcoDel : public ActBase {
    Q_OBJECT
public:
    using Callback = std::function<void(const ActUserIcoDelRsp&)>;
    void setRequest(const QStringList& ids, Callback callback) {
        m_ids = ids;
        m_callback = std::move(callback);
    }

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QStringList m_ids;
    Callback m_callback;
};
