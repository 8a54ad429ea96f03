#include "tools/PresidentWishes.h"

#include "app/FileLogger.h"
#include "tools/DialogPrompts.h"
#include "tools/Widget_PresidentWishes.h"

PresidentWishes::PresidentWishes(QObject* parent)
    : QObject(parent)
{
    const auto& fetch = ToolsHooks::instance().fetchCultureWishes;
    if (!fetch) {
        ToolsHooks::logMissing("fetchCultureWishes");
        return;
    }
    qvLog(LogName::Info)->print(3, "[PresidentWishes] asking for 1 culture wish");
    QPointer<PresidentWishes> self(this);
    m_fetch = fetch([self](int result, const QList<CultureWishItem>& wishes) {
        if (self)
            self->slotCreateWpwWin(result, wishes);
    });
}

PresidentWishes::~PresidentWishes()
{
    if (m_window)
        m_window->deleteLater();
    delete m_fetch;
    delete m_publish;
}

void PresidentWishes::raiseWindow()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (m_window->isMinimized())
        m_window->showNormal();
}

void PresidentWishes::slotCreateWpwWin(int result, const QList<CultureWishItem>& wishes)
{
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

void PresidentWishes::on_getWpwSubmit(PreWishesAttr attr)
{
    m_attr = attr;
    if (m_window)
        m_window->setSubmitEnabled(false);
    const auto& publish = ToolsHooks::instance().publishCultureWish;
    if (!publish) {
        ToolsHooks::logMissing("publishCultureWish");
        return;
    }
    delete m_publish;
    QPointer<PresidentWishes> self(this);
    m_publish = publish(attr.content, attr.name, attr.duty, [self](int result) {
        if (self)
            self->slotDeleteWpwWin(result);
    });
}

void PresidentWishes::slotDeleteWpwWin(int result)
{
    if (result != 0)
        DialogPrompts::show(DialogPrompts::OneButtonBox, m_window, QStringLiteral("提示"),
                            QStringLiteral("修改文化寄语错误"), QStringLiteral("确定"));
    emit sig_finished();
}

void PresidentWishes::on_getWpwClose() { emit sig_finished(); }
