#pragma once
// The least web-view windows the login window needs: a frameless window with a web view whose
// page talks to us through the object "jsobject" (notify with a JSON text of "apiName" and
// "params"), and the company registration window built on it.

#include <QObject>
#include <QString>

#include "ui/frame/ComWinWidget.h"

class QWebView;

// The page bridge: notify() is called by the page; the request names become signals.
class WebBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void notify(const QString& json);
signals:
    void sigLogin(QString account);
    void sigLoginAfterReg(QString id, QString password);
    void sigClose();
};

class WebViewWin : public ComWinWidget {
    Q_OBJECT
public:
    explicit WebViewWin(QWidget* parent = nullptr);
    void loadUrl(const QString& url);
    QWebView* view() const { return m_view; }
    WebBridge* bridge() const { return m_bridge; }
signals:
    void sigLogin(QString account);

private:
    void publishBridge();
    QWebView* m_view = nullptr;
    WebBridge* m_bridge = nullptr;
};

class RegCompanyWin : public WebViewWin {
    Q_OBJECT
public:
    explicit RegCompanyWin(QWidget* parent = nullptr);
    QString registeredId() const { return m_id; }
public slots:
    void slotLoginAfterReg(QString id, QString password);
signals:
    void sigWinClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_id;
    QString m_password;
};
