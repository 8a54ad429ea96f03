#include "updater/UpdMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "updater/ConfigXml.h"

namespace upd {

UpdMessageBox::UpdMessageBox(QWidget* parent, const QString& title, const QString& text, const QString& first,
                             const QString& second)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
    setWindowTitle(title);
    setWindowIcon(QIcon(QStringLiteral(":/public/icon.png")));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/update.qss")));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* border = new QFrame(this);
    border->setObjectName(QStringLiteral("hmb_border_frame"));
    outer->addWidget(border);
    auto* column = new QVBoxLayout(border);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_titleBar = new QFrame(border);
    m_titleBar->setObjectName(QStringLiteral("UpperFrame"));
    m_titleBar->setFixedHeight(30);
    m_titleBar->installEventFilter(this);
    auto* bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(10, 0, 2, 0);
    auto* titleLabel = new QLabel(title, m_titleBar);
    titleLabel->setObjectName(QStringLiteral("mb_title"));
    auto* close = new QPushButton(m_titleBar);
    close->setObjectName(QStringLiteral("hmb_close"));
    close->setFixedSize(25, 25);
    close->setFlat(true);
    close->setIcon(QIcon(QStringLiteral(":/public/windowclose.png")));
    bar->addWidget(titleLabel, 1);
    bar->addWidget(close);
    connect(close, &QPushButton::clicked, this, [this] { done(0); });

    auto* group = new QFrame(border);
    group->setObjectName(QStringLiteral("mb_groupframe"));
    auto* body = new QHBoxLayout(group);
    body->setContentsMargins(20, 16, 20, 16);
    auto* icon = new QLabel(group);
    icon->setPixmap(QPixmap(QStringLiteral(":/public/icon.png")));
    auto* textLabel = new QLabel(text, group);
    textLabel->setObjectName(QStringLiteral("mb_text"));
    textLabel->setWordWrap(true);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textLabel->setMinimumWidth(260);
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addWidget(textLabel, 1);

    auto* lower = new QFrame(border);
    lower->setObjectName(QStringLiteral("hum_lower_frame"));
    auto* buttons = new QHBoxLayout(lower);
    buttons->setContentsMargins(12, 8, 12, 8);
    buttons->addStretch(1);
    auto* firstButton = new QPushButton(first, lower);
    firstButton->setObjectName(QStringLiteral("mb_firstbutton"));
    firstButton->setMinimumSize(70, 24);
    buttons->addWidget(firstButton);
    connect(firstButton, &QPushButton::clicked, this, [this] { done(1); });
    if (!second.isEmpty()) {
        auto* secondButton = new QPushButton(second, lower);
        secondButton->setObjectName(QStringLiteral("mb_secondbutton"));
        secondButton->setMinimumSize(70, 24);
        buttons->addWidget(secondButton);
        connect(secondButton, &QPushButton::clicked, this, [this] { done(2); });
    }
    column->addWidget(m_titleBar);
    column->addWidget(group, 1);
    column->addWidget(lower);
    setMinimumWidth(360);
}

bool UpdMessageBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_titleBar) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton)
            m_dragOffset = me->globalPos() - frameGeometry().topLeft();
        else if (event->type() == QEvent::MouseMove && (me->buttons() & Qt::LeftButton))
            move(me->globalPos() - m_dragOffset);
    }
    return QDialog::eventFilter(watched, event);
}

int askYesNoPlain(QWidget* parent, const QString& title, const QString& text) {
    UpdMessageBox box(parent, title, text, QStringLiteral("是"), QStringLiteral("否"));
    return box.exec() == 1 ? 1 : 2;
}

int execOkBox(QWidget* parent, const QString& title, const QString& text) {
    UpdMessageBox box(parent, title, text, QStringLiteral("确定"), QString());
    return box.exec();
}

} // namespace upd
