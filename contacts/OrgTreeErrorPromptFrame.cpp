/*
 * Builds a frame with two alternative contents, a waiting label and an error block with a reload
 * button. showLoading and showError each show one part and hide the other. The constructor hides
 * neither, so one of the two must be called before a single part is seen. A click on the button is
 * passed on as sigReLoadClick.
 */
#include "contacts/OrgTreeErrorPromptFrame.h"
#include "contacts/Im_Item.h"

#include "app/CommonUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

OrgTreeErrorPromptFrame::OrgTreeErrorPromptFrame(QWidget* parent) : QFrame(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrgTreeErrorPromptFrame"));
    resize(400, 300);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setWindowTitle(QStringLiteral("Frame"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(6);
    outer->setContentsMargins(0, 0, 0, 0);
    // This expanding spacer and its twin at the end share the spare height, which keeps the
    // visible part in the middle. A hidden widget takes no space in the layout.
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_loading = new QLabel(QStringLiteral("加载中，请稍候......"), this);
    m_loading->setObjectName(QStringLiteral("loadwaitlabel"));
    m_loading->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_loading);
    m_error = new QFrame(this);
    m_error->setObjectName(QStringLiteral("errorframe"));
    m_error->setFrameShape(QFrame::StyledPanel);
    m_error->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(m_error);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(10);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* errorLabel = new QLabel(QStringLiteral("哎呀，出错了 !"), m_error);
    errorLabel->setObjectName(QStringLiteral("errorlabel"));
    errorLabel->setAlignment(Qt::AlignCenter);
    inner->addWidget(errorLabel);
    auto* mid = new QFrame(m_error);
    mid->setObjectName(QStringLiteral("refreshmidframe"));
    mid->setFrameShape(QFrame::StyledPanel);
    mid->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(mid);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    // The spacers on both sides do the same across the width for the fixed-size button.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_reload = new QPushButton(QStringLiteral("刷新"), mid);
    m_reload->setObjectName(QStringLiteral("reloadpushButton"));
    m_reload->setFixedSize(56, 22);
    row->addWidget(m_reload);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    inner->addWidget(mid);
    outer->addWidget(m_error);
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Style sheet rules can select widgets by object name, so renaming one of the names set above
    // would drop any rule written for it.
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    connect(m_reload, &QPushButton::clicked, this, &OrgTreeErrorPromptFrame::slotReLoadClick);
}

// Changes only what is visible; it neither starts nor tracks a load.
void OrgTreeErrorPromptFrame::showLoading() {
    m_loading->show();
    m_error->hide();
}

void OrgTreeErrorPromptFrame::showError() {
    m_error->show();
    m_loading->hide();
}

// The frame does not switch to the waiting label by itself: the error stays until showLoading is
// called.
void OrgTreeErrorPromptFrame::slotReLoadClick() { emit sigReLoadClick(); }
