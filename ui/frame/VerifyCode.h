#pragma once
// The image-code strip of the login window: a field for the typed code, the code image, and a
// button that fetches a new image for the stored account.

#include <QByteArray>
#include <QObject>
#include <QWidget>

namespace Ui {
class VerifyCode;
}

// The reply of one image fetch: the image bytes, or isSucced false on a network error/time-out.
struct VerifyCodeImageReply {
    bool isSucced = false;
    QString msg;
    QByteArray data;
};
Q_DECLARE_METATYPE(VerifyCodeImageReply)

// The server call that fetches a code image. It sends the stored identity as "identify",
// ignores a start while its previous request runs, and emits one reply per finished request.
class VerifyCodeFetcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setIdentify(const QString& identify) = 0;
    virtual bool start() = 0;

signals:
    void sigGetHttpResult(const VerifyCodeImageReply& reply);
};

class VerifyCodeFetchers;

class VerifyCode : public QWidget {
    Q_OBJECT
public:
    // The widget's fetcher comes from `fetchers`; a widget without them fetches nothing.
    explicit VerifyCode(VerifyCodeFetchers* fetchers, QWidget* parent = nullptr);
    ~VerifyCode() override;

    void requestCode(const QString& identify);
    QString codeText() const;
    void setFrameStyleSheet(const QString& sheet);
    QString identity() const { return m_identify; }
    VerifyCodeFetcher* fetcher() const { return m_fetcher; }

public slots:
    void on_vc_changeicon_pb_clicked();
    void useVerifyCodeRsp(const VerifyCodeImageReply& reply);

private:
    Ui::VerifyCode* ui;
    VerifyCodeFetcher* m_fetcher = nullptr;
    QString m_identify;
};
