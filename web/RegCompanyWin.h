#pragma once
// The window "注册新企业": the registration page of the service. When the page reports a
// finished registration the window keeps the new account id and closes; the login window
// takes the account over.

#include <QString>

#include "ui/frame/ComWinWidget.h"
#include "web/WebViewDeps.h"

class QVBoxLayout;
class RegCompanyWebView;

class RegCompanyWin : public ComWidget {
    Q_OBJECT
public:
    explicit RegCompanyWin(const WebViewDeps& deps, QWidget* parent = nullptr);

    QString accountId() const { return m_accountId; }
    RegCompanyWebView* view() const { return m_view; }

signals:
    void sigWinClosed();

public slots:
    void slotLoginAfterReg(QString id, QString password);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QVBoxLayout* m_layout;
    RegCompanyWebView* m_view;
    QString m_accountId;
};
