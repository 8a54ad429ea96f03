#include "im/chatwin/page/FontSettingWidget.h"

#include "app/CommonUtils.h"
#include "app/UserPaths.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

namespace {
QPushButton* toggle(QWidget* parent, const char* name, const QString& tip, bool checkable) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(26, 24);
    b->setCheckable(checkable);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

QList<int> FontSettingWidget::sizes() {
    return {9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
            26, 28, 30, 32, 34, 38, 40, 44, 52, 60, 64, 68, 72};
}

FontSettingWidget::FontSettingWidget(const MsgFontStyle& style, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FontSettingWidget"));
    resize(436, 32);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("m_fsw_frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral("#m_fsw_frame{background:#EDEDED;border:none;}"));
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    row->setSpacing(9);
    row->setContentsMargins(14, 4, 0, 2);
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(10);
    m_pMsgEditorFontCombox = new QFontComboBox(frame);
    m_pMsgEditorFontCombox->setObjectName(QStringLiteral("m_pMsgEditorFontCombox"));
    m_pMsgEditorFontCombox->setFixedSize(110, 22);
    m_pMsgEditorFontSizeCombox = new QComboBox(frame);
    m_pMsgEditorFontSizeCombox->setObjectName(QStringLiteral("m_pMsgEditorFontSizeCombox"));
    m_pMsgEditorFontSizeCombox->setFixedSize(50, 22);
    boxes->addWidget(m_pMsgEditorFontCombox);
    boxes->addWidget(m_pMsgEditorFontSizeCombox);
    row->addLayout(boxes);
    m_pMsgEditorFontBold = toggle(frame, "m_pMsgEditorFontBold", QStringLiteral("粗体"), true);
    m_pMsgEditorFontItalic = toggle(frame, "m_pMsgEditorFontItalic", QStringLiteral("斜体"), true);
    m_pMsgEditorFontUnderline = toggle(frame, "m_pMsgEditorFontUnderline", QStringLiteral("下划线"), true);
    m_pMsgEditorFontColor = toggle(frame, "m_pMsgEditorFontColor", QStringLiteral("设置颜色"), false);
    row->addWidget(m_pMsgEditorFontBold);
    row->addWidget(m_pMsgEditorFontItalic);
    row->addWidget(m_pMsgEditorFontUnderline);
    row->addWidget(m_pMsgEditorFontColor);
    row->addStretch(1);

    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (fusion) {
        fusion->setParent(this);
        setStyle(fusion);
    }
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/im.qss")));

    m_pMsgEditorFontCombox->setCurrentText(style.family);
    m_pMsgEditorFontCombox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int s : sizes())
        m_pMsgEditorFontSizeCombox->addItem(QString::number(s));
    const int at = m_pMsgEditorFontSizeCombox->findText(QString::number(style.pointSize));
    m_pMsgEditorFontSizeCombox->setCurrentIndex(at >= 0 ? at : 0);
    loadStyleButtons();

    connect(m_pMsgEditorFontCombox, &QFontComboBox::currentFontChanged, this,
            &FontSettingWidget::fontFamliyChanged);
    connect(m_pMsgEditorFontSizeCombox, &QComboBox::currentTextChanged, this,
            &FontSettingWidget::fontSizeChanged);
    connect(m_pMsgEditorFontBold, &QPushButton::clicked, this, &FontSettingWidget::fontBoldBtnClicked);
    connect(m_pMsgEditorFontItalic, &QPushButton::clicked, this, &FontSettingWidget::fontItalicBtnClicked);
    connect(m_pMsgEditorFontUnderline, &QPushButton::clicked, this,
            &FontSettingWidget::fontUnderlineBtnClicked);
    connect(m_pMsgEditorFontColor, &QPushButton::clicked, this, &FontSettingWidget::fontColorBtnClicked);
}

FontSettingWidget::~FontSettingWidget() = default;

void FontSettingWidget::loadStyleButtons() {
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    const QList<QPair<const char*, QPushButton*>> keys = {{"fontbold", m_pMsgEditorFontBold},
                                                          {"fontitalic", m_pMsgEditorFontItalic},
                                                          {"fontunderline", m_pMsgEditorFontUnderline}};
    for (const auto& k : keys) {
        if (settings.contains(QLatin1String(k.first)))
            k.second->setChecked(settings.value(QLatin1String(k.first)).toBool());
    }
}
