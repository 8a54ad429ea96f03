#pragma once
// Shared by the web tests: settings pointing the client at a test server on 127.0.0.1, HTML
// replies, waiting for a view's load, and closing the modal boxes and answering the file dialogs a
// step opens.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWebFrame>
#include <QWebView>

#include <functional>

#include "../support/http/HttpTestServer.h"
#include "api/ApiUrls.h"
#include "app/CommonUtils.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "ui/frame/PlainMessageBox.h"

inline void webPointClientAt(const QString& folder, const QString& httpHost) {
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

inline HttpTestReply webHtml(const QByteArray& body) {
    HttpTestReply r;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    return r;
}

inline bool webWaitLoaded(QWebView& view, int ms = 8000) {
    QSignalSpy spy(view.page()->mainFrame(), &QWebFrame::loadFinished);
    return spy.wait(ms);
}

// Collects the texts of the modal boxes shown while it lives and closes each one at once.
class WebBoxCloser : public QObject {
public:
    QStringList texts;
    WebBoxCloser() {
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

// Answers the file dialogs a step opens: records the proposed path and chooses `choice`, or
// cancels when it is empty.
class WebFileDialogAnswerer : public QObject {
public:
    QStringList proposed;
    QString choice;
    WebFileDialogAnswerer() {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, [this]() {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // A dialog that would not take the choice fails the step instead of hanging it.
            m_tries = d == m_last ? m_tries + 1 : 0;
            m_last = d;
            if (m_tries == 0)
                proposed << (d->selectedFiles().isEmpty() ? d->directory().absolutePath()
                                                          : d->selectedFiles().first());
            if (choice.isEmpty() || m_tries > 50) {
                d->reject();
                return;
            }
            // selectFile() leaves a focused name field as it is, and the dialog's file list may
            // not have seen a file made just before: without the focus it takes the typed name.
            if (QWidget* focused = d->focusWidget())
                focused->clearFocus();
            d->selectFile(choice);
            // Choosing a file that exists is the user's answer to the replace question too.
            d->setOption(QFileDialog::DontConfirmOverwrite);
            QMetaObject::invokeMethod(d, "accept");
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    QPointer<QFileDialog> m_last;
    int m_tries = 0;
};

// Everything the file loggers wrote so far under the documents folder.
inline QString webAllLogText() {
    QString all;
    QDirIterator it(appDataRoot(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(f.readAll());
    }
    return all;
}

// A page whose functions record their decoded arguments in `calls`.
inline QByteArray webRecorderPage(const QByteArray& extraBody = QByteArray()) {
    return "<html><head><title>rec</title><script>var calls=[];"
           "function dec(s){return decodeURIComponent(escape(atob(s)));}"
           "function mk(n){return function(a){calls.push(n+':'+(a===undefined?'':dec(a)));return '';};}"
           "var "
           "rec=mk('rec'),getResult=mk('getResult'),getCacheDataResult=mk('cache'),getLoading=mk('loading'),"
           "appendFiles=mk('appendFiles'),insertImg=mk('insertImg'),insertText=mk('insertText'),selectAll=mk("
           "'selectAll'),"
           "getClientData=mk('getClientData'),showWatting=mk('showWatting');"
           "var editorMode='normal';function getEditorMode(){return editorMode;}"
           "var filterLimit='{}',savedFiles='[]';"
           "function getFilterLimit(){return filterLimit;}function getSavedFiles(){return savedFiles;}"
           "</script></head><body>" +
           extraBody + "</body></html>";
}

inline QString webCalls(QWebView& view) {
    return view.page()->mainFrame()->evaluateJavaScript(QStringLiteral("calls.join('\\n')")).toString();
}
