#pragma once
// What the two clients of the mail end-to-end test share beside the demo client steps: the mail
// box page of the work area, and reading the mail frame of a view.

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <QWebFrame>

#include "mail/client/EmailBoxForm.h"
#include "mail/client/EmailWebview.h"
#include "mainwindow/MainWindow.h"
#include "tests/support/localservice/DemoClient.h"
#include "ui/frame/WinStyleTitleBarWidget.h"
#include "zul/ZulMsgManager.h"

inline QVariant e2eRun(QWebView* view, const QString& script) {
    return view->page()->mainFrame()->evaluateJavaScript(script);
}

inline QString e2eFrameText(QWebView* view) {
    return e2eRun(
               view,
               QStringLiteral(
                   "(function(){var f=document.querySelector('iframe.body');"
                   "return "
                   "f&&f.contentDocument&&f.contentDocument.body?f.contentDocument.body.textContent:'';})()"))
        .toString();
}

inline QByteArray e2eSha1(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
}
