/*
 * Builds a fixed-width column of text labels, three of which act as links. Those three are plain
 * QLabels without a click signal, so the panel installs itself as their event filter and derives
 * hover colour and presses from the raw events. A press leaves the panel by one of three routes:
 * its own feedback signal, the endSession signal, or the program-wide Qv_PublicSignal hub.
 */
#include "im/chatwin/CustomerServiceInfoWidget.h"

#include "app/CustomerService.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The two looks of a link label. They differ only in colour, so swapping them on hover does not
// change the text's size or shift the layout.
const char* const kGrey = "QLabel{color: #535353; font: 12px \"Microsoft YaHei\";}";
const char* const kBlue = "QLabel{color: #0aa8e3; font: 12px \"Microsoft YaHei\";}";

QLabel* textLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(QLatin1String(kGrey));
    return label;
}

// A stylesheet radius of 4 on an 8 by 8 label rounds the square into a full circle.
QLabel* dot(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(8, 8);
    label->setStyleSheet(
        QStringLiteral("QLabel{background-color: #d8d8d8;border:1px solid #d8d8d8;border-radius: 4px;}"));
    return label;
}

// The 4 pixel top margin lowers the dot from the cell's edge toward the middle of the first text
// line. It is used beside the labels with several lines, where centring would put the dot next to
// the wrong line.
QVBoxLayout* dotBox(QLabel* d) {
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 4, 0, 0);
    box->addWidget(d, 0, Qt::AlignTop);
    return box;
}
} // namespace

CustomerServiceInfoWidget::CustomerServiceInfoWidget(QWidget* parent) : ChatServicePanel(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* border = new QFrame(this);
    border->setObjectName(QStringLiteral("m_frameBorder"));
    border->setStyleSheet(
        QStringLiteral("QFrame#m_frameBorder{border:none; border-left:1px solid #e1e1e1;}"));
    outer->addWidget(border);
    auto* column = new QVBoxLayout(border);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 9, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(9);

    QLabel* illustration =
        textLabel(QStringLiteral("illustrationlabel"), tr("阔文能高效管理企业的人、事、目标！"), border);
    illustration->setWordWrap(true);
    QLabel* hours =
        textLabel(QStringLiteral("servicetimelabel"), tr("客服在线时间：\n工作日9:00-18:00"), border);
    hours->setWordWrap(true);
    hours->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QLabel* phone = textLabel(QStringLiteral("phonelabel"), tr("客服电话：\n") + servicePhone(), border);
    phone->setWordWrap(true);
    phone->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_feedback = textLabel(QStringLiteral("feedbacklabel"), tr("<u>我要反馈意见</u>"), border);
    m_finishTalk = textLabel(QStringLiteral("finishTalklabel"), tr("<u>结束本次对话</u>"), border);
    m_help = textLabel(QStringLiteral("helpLabel"), tr("<u>阔文使用帮助</u>"), border);

    grid->addWidget(illustration, 0, 0, 1, 2, Qt::AlignVCenter);
    grid->addLayout(dotBox(dot(QStringLiteral("cycle1"), border)), 1, 0, Qt::AlignTop);
    grid->addWidget(hours, 1, 1, Qt::AlignTop);
    grid->addLayout(dotBox(dot(QString(), border)), 2, 0, Qt::AlignTop);
    grid->addWidget(phone, 2, 1, Qt::AlignTop);
    grid->addWidget(dot(QStringLiteral("cycle2"), border), 3, 0, Qt::AlignVCenter);
    grid->addWidget(m_feedback, 3, 1, Qt::AlignVCenter);
    grid->addWidget(m_finishTalk, 4, 1, Qt::AlignVCenter);
    grid->addWidget(m_help, 5, 1, Qt::AlignVCenter);
    column->addLayout(grid);
    column->addStretch();
    setFixedWidth(141);

    // Must follow the creation of the three labels. Without the filter they would show their text
    // but react to nothing.
    for (QLabel* link : {m_feedback, m_finishTalk, m_help})
        link->installEventFilter(this);
}

CustomerServiceInfoWidget::~CustomerServiceInfoWidget() = default;

// The constructor reads the number once into a label, so an open panel keeps the number it was
// built with.
QString CustomerServiceInfoWidget::servicePhone() {
    return InstallSettings::text(QStringLiteral("customerService/phone"), QStringLiteral("400-000-0000"));
}

// Only asks for the end of the conversation: the listener of endSession closes it. The ids are
// fixed to the customer-service chat, whichever conversation is in view.
void CustomerServiceInfoWidget::closeCurrentSession() {
    emit endSession(USER_CHAT_WIDGET, CustomerService::customerServiceChatId());
}

// Compares the watched object with the three link labels, so events of anything else pass straight
// through. A link acts on the press, not on the release, and any mouse button counts.
bool CustomerServiceInfoWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && (label == m_feedback || label == m_finishTalk || label == m_help)) {
        switch (event->type()) {
        case QEvent::Enter:
            label->setStyleSheet(QLatin1String(kBlue));
            break;
        case QEvent::Leave:
            label->setStyleSheet(QLatin1String(kGrey));
            break;
        case QEvent::MouseButtonPress:
            if (label == m_feedback) {
                emit feedbackRequested();
            } else if (label == m_finishTalk) {
                closeCurrentSession();
            } else if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
                emit hub->sigGuideHelpClicked();
            }
            break;
        default:
            break;
        }
    }
    // Handled events are passed on as well, so the label still gets its own enter, leave and press
    // handling.
    return QObject::eventFilter(watched, event);
}
