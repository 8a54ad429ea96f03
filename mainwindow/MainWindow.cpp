#include "mainwindow/MainWindow.h"

#include "app/ConfigXml.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/CommonUtils.h"

#include <QThread>

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
{
    // First of all: actions and HTTP exchanges move themselves to this thread.
    *mainThreadHolder() = QThread::currentThread();
    setApiBuild(readConfigXmlElement(QStringLiteral("buildId")));
    qRegisterMetaType<UserStatus>("UserStatus");
    qRegisterMetaType<SettingContactInfo>("SettingContactInfo");
    m_hub = new Qv_PublicSignal(this);
}

MainWindow::~MainWindow() = default;
