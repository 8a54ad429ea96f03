#pragma once
// Shared by the web tests: settings pointing the client at a test server on 127.0.0.1, HTML
// replies, waiting for a view's load, and closing the modal boxes a step opens.

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWebFrame>
#include <QWebView>

#include <functional>

#include "api/ApiUrls.h"
#include "app/CommonUtils.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "ui/frame/PlainMessageBox.h"
#include "../support/http/HttpTestServer.h"

inline void webPointClientAt(const QString& folder, const QString& httpHost)
{
    *mainThreadHolder() = QThread::currentThread();
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("install.ini"));
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("server/apiHost"), httpHost);
        s.setValue(QStringLiteral("server/msgApiHost"), httpHost);
    }
    InstallSettings::setFilePath(path);
    setUseHttpsScheme(false);
    initApiUrls();
}

inline HttpTestReply webHtml(const QByteArray& body)
{
    HttpTestReply r;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    return r;
}

inline bool webWaitLoaded(QWebView& view, int ms = 8000)
{
    QSignalSpy spy(view.page()->mainFrame(), &QWebFrame::loadFinished);
    return spy.wait(ms);
}

// Collects the texts of the modal boxes shown while it lives and closes each one at once.
class WebBoxCloser : public QObject {
public:
    QStringList texts;
    WebBoxCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            if (QWidget* w = QApplication::activeModalWidget()) {
                if (auto* box = qobject_cast<PlainMessageBox*>(w))
                    texts << box->text();
                else
                    texts << w->windowTitle();
                w->close();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};
