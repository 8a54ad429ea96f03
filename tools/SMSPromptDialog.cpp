#include "tools/SMSPromptDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"

SMSPromptDialog::SMSPromptDialog(QWidget* parent) : ComDialog(parent) {
    QWidget* content = centralWidget();
    content->setObjectName(QStringLiteral("SMSPromptDialog"));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(20, 16, 20, 0);
    v->setSpacing(6);
    auto label = [content](const char* name, const QString& text) {
        auto* l = new QLabel(text, content);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    QLabel* img = label("m_pPromptImgLabel", QString());
    img->setPixmap(QPixmap(QStringLiteral(":/public/SMSIcon.png")));
    v->addWidget(img);
    v->addWidget(label("m_pPromptTextLabel1", QStringLiteral("对方长时间未读您发送的消息，")));
    v->addWidget(label("m_pPromptTextLabel2", QStringLiteral("可以发送免费短信")));
    auto* box = new QFrame(content);
    box->setObjectName(QStringLiteral("m_pNumFrame"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* count = new QHBoxLayout(box);
    count->addStretch(1);
    for (const auto& part :
         {std::make_pair("m_pPromptTextLabel3", "每天最多"), std::make_pair("m_pPromptTextLabel4", "5"),
          std::make_pair("m_pPromptTextLabel5", "条免费短信")}) {
        auto* l = new QLabel(QString::fromUtf8(part.second), box);
        l->setObjectName(QString::fromLatin1(part.first));
        count->addWidget(l);
    }
    count->addStretch(1);
    v->addWidget(box);
    v->addWidget(label("m_pPromptTextLabel6", QStringLiteral("消息右键菜单点击【免费短信】")));
    m_check = new QCheckBox(QStringLiteral(" 以后不再提示"), content);
    m_check->setObjectName(QStringLiteral("m_pPromptCkBox"));
    v->addWidget(m_check, 0, Qt::AlignCenter);
    m_button = new QPushButton(QStringLiteral("知道了"), content);
    m_button->setObjectName(QStringLiteral("m_pPromptPBtn"));
    m_button->setFlat(true);
    m_button->setFixedHeight(45);
    v->addStretch(1);
    v->addWidget(m_button);
    setWinTitle(QStringLiteral("免费短信"));
    setMinVisible(false);
    setMaxVisible(false);
    setFixedSize(340 + horizontalFrameExtent(), 356 + verticalFrameExtent());
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/sms.qss")));
    connect(m_button, &QPushButton::clicked, this, &SMSPromptDialog::slotClickedPromptPBtn);
    m_check->setChecked(!getShowSmsPrompt());
}

SMSPromptDialog::~SMSPromptDialog() = default;

void SMSPromptDialog::slotClickedPromptPBtn() { close(); }

void SMSPromptDialog::closeEvent(QCloseEvent* event) {
    const bool show = !m_check->isChecked();
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    settings.setValue(QStringLiteral("IsShowSmsPrompt"), show);
    settings.sync();
    setShowSmsPrompt(show);
    ComDialog::closeEvent(event);
}
