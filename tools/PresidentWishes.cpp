#include "tools/PresidentWishes.h"

#include "app/FileLogger.h"
#include "posts/ActHopeWordGet.h"
#include "posts/ActHopewordNew.h"
#include "tools/DialogPrompts.h"
#include "tools/Widget_PresidentWishes.h"

PresidentWishes::PresidentWishes(QObject* parent) : QObject(parent) {
    connect(this, &PresidentWishes::sig_finished, windowNotifier(), &StandaloneWindowNotifier::closed);
    qvLog(LogName::Info)->print(3, "[PresidentWishes] asking for 1 culture wish");
    m_fetch = new ActHopeWordGet(1);
    connect(m_fetch, &ActHopeWordGet::sigGetHttpResult, this,
            [this](const ActHopeWordGetRsp& rsp) { slotCreateWpwWin(rsp.error, rsp.list); });
    m_fetch->start();
}

PresidentWishes::~PresidentWishes() {
    if (m_window)
        m_window->deleteLater();
    delete m_fetch;
    delete m_publish;
}

void PresidentWishes::raiseWindow() {
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (m_window->isMinimized())
        m_window->showNormal();
}

void PresidentWishes::slotCreateWpwWin(int result, const QList<HopeWordItem>& wishes) {
    if (m_window)
        return;
    if (result != 0 || wishes.isEmpty()) {
        m_attr.content = defaultContent();
    } else {
        m_attr.content = wishes.first().content;
        m_attr.name = wishes.first().speakerName;
        m_attr.duty = wishes.first().jobName;
    }
    m_attr.showName = !m_attr.name.isEmpty();
    m_attr.showDuty = !m_attr.duty.isEmpty();
    m_window = new Widget_PresidentWishes(m_attr, nullptr);
    connect(m_window, &Widget_PresidentWishes::sig_close, this, &PresidentWishes::on_getWpwClose);
    connect(m_window, &Widget_PresidentWishes::sig_submit, this, &PresidentWishes::on_getWpwSubmit);
    m_window->show();
}

void PresidentWishes::on_getWpwSubmit(PreWishesAttr attr) {
    m_attr = attr;
    if (m_window)
        m_window->setSubmitEnabled(false);
    delete m_publish;
    m_publish = new ActHopewordNew;
    connect(m_publish, &ActHopewordNew::sigGetHttpResult, this,
            [this](const ActHopewordNewRsp& rsp) { slotDeleteWpwWin(rsp.error); });
    m_publish->startNew(attr.content, attr.name, attr.duty);
}

void PresidentWishes::slotDeleteWpwWin(int result) {
    if (result != 0)
        DialogPrompts::show(DialogPrompts::OneButtonBox, m_window, QStringLiteral("提示"),
                            QStringLiteral("修改文化寄语错误"), QStringLiteral("确定"));
    emit sig_finished();
}

void PresidentWishes::on_getWpwClose() { emit sig_finished(); }
