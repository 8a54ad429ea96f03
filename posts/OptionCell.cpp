/*
 * Builds one fixed-height row from a prompt label, a text field and a delete button, and turns a
 * click on the button into sigDeleteOptionCell. The row does not remove itself; that is left to
 * whoever receives the signal.
 */
#include "posts/OptionCell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "posts/PostEditorSupport.h"

// The parts are children of the row, so Qt deletes them with it and the destructor has nothing to
// do.
OptionCell::OptionCell(QWidget* parent)
    : QWidget(parent), m_pOptionPromptLabel(new QLabel(this)), m_pOptionContentLEdit(new QLineEdit(this)),
      m_pOptionDeletePBtn(new QPushButton(this)), m_pLayout(new QHBoxLayout(this)) {
    setFixedHeight(30);
    m_pOptionPromptLabel->setObjectName(QStringLiteral("m_pOptionPromptLabel"));
    m_pOptionContentLEdit->setObjectName(QStringLiteral("m_pOptionContentLEdit"));
    m_pOptionDeletePBtn->setObjectName(QStringLiteral("m_pOptionDeletePBtn"));
    m_pOptionPromptLabel->setFixedSize(50, 25);
    m_pOptionContentLEdit->setFixedHeight(25);
    m_pOptionDeletePBtn->setFixedSize(20, 20);
    m_pOptionDeletePBtn->setIcon(PostEditorSupport::cachedIcon(QStringLiteral(":/task/deleteSubtasks.png")));
    m_pOptionDeletePBtn->setIconSize(QSize(20, 20));
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(5);
    m_pLayout->addWidget(m_pOptionPromptLabel);
    // The only part without a fixed width, so it takes the space the others leave.
    m_pLayout->addWidget(m_pOptionContentLEdit);
    m_pLayout->addSpacing(10);
    m_pLayout->addWidget(m_pOptionDeletePBtn);
    connect(m_pOptionDeletePBtn, &QPushButton::clicked, this, &OptionCell::slotClickedDeletePBtn);
}

OptionCell::~OptionCell() = default;

void OptionCell::setOptionPrompt(const QString& text) { m_pOptionPromptLabel->setText(text); }

QString OptionCell::optionPrompt() const { return m_pOptionPromptLabel->text(); }

// Returned as typed, with blanks at either end.
QString OptionCell::getOptionContent() const { return m_pOptionContentLEdit->text(); }

void OptionCell::setDeleteBtnVisible(bool visible) {
    m_pOptionDeletePBtn->setVisible(visible);
    m_pLayout->addSpacing(25);
}

// The signal carries no argument; a receiver serving several rows must identify this one as the
// sender.
void OptionCell::slotClickedDeletePBtn() { emit sigDeleteOptionCell(); }
