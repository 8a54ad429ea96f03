#include "web/WebViewWin.h"

#include <QCloseEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebView>

#include "api/ApiUrls.h"

void WebBridge::notify(const QString& json)
{
    const QJsonObject obj = QJsonDocument::fromJson(json.toUtf8()).object();
    const QString api = obj.value(QLatin1String("apiName")).toString();
    const QJsonObject params = obj.value(QLatin1String("params")).toObject();
    if (api == QLatin1String("login"))
        emit sigLogin(params.value(QLatin1String("account")).toString());
    else if (api == QLatin1String("loginAfterReg"))
        emit sigLoginAfterReg(params.value(QLatin1String("id")).toString(),
                              params.value(QLatin1String("password")).toString());
    else if (api == QLatin1String("close"))
        emit sigClose();
}

WebViewWin::WebViewWin(QWidget* parent)
    : ComWinWidget(parent)
    , m_bridge(new WebBridge(this))
{
    auto* layout = new QVBoxLayout(centralWidget());
    layout->setContentsMargins(6, 6, 6, 6);
    m_view = new QWebView(centralWidget());
    layout->addWidget(m_view);
    centralWidget()->setStyleSheet(QStringLiteral("QWidget{background:#F8F8F8;}"));
    connect(m_view->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, &WebViewWin::publishBridge);
    connect(m_bridge, &WebBridge::sigLogin, this, &WebViewWin::sigLogin);
    connect(m_bridge, &WebBridge::sigClose, this, &QWidget::close);
}

void WebViewWin::publishBridge()
{
    m_view->page()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("jsobject"), m_bridge);
}

void WebViewWin::loadUrl(const QString& url) { m_view->load(QUrl(url)); }

RegCompanyWin::RegCompanyWin(QWidget* parent)
    : WebViewWin(parent)
{
    setWinTitle(QStringLiteral("注册新企业"));
    setFixedSize(816, 641);
    connect(bridge(), &WebBridge::sigLoginAfterReg, this, &RegCompanyWin::slotLoginAfterReg);
    loadUrl(apiUrls().regCompanyPageUrl);
}

void RegCompanyWin::slotLoginAfterReg(QString id, QString password)
{
    m_id = id;
    m_password = password;
    close();
}

void RegCompanyWin::closeEvent(QCloseEvent* event)
{
    emit sigWinClosed();
    event->accept();
}
