/*
 * Draws one person as a 30 px row with a round head picture and a name, and reports clicks on it.
 * The Frame that fills the cell receives the mouse and signals a selection or a double click,
 * which the cell sends on through Dg_InnerSignal with its item and window id. Picture and name are
 * handed over in the constructor.
 */
#include "contacts/Stafflistcell.h"

#include "contacts/Dg_InnerSignal.h"
#include "contacts/Frame.h"
#include "contacts/Im_UserItem.h"
#include "ui/frame/RoundImageWidget.h"

#include <QHBoxLayout>
#include <QLabel>

// `item` must not be null, as it is read right away, and the pointer is kept to be sent with later
// clicks.
Stafflistcell::Stafflistcell(const QString& windowId, Im_UserItem* item, QWidget* parent)
    : QWidget(parent), m_windowId(windowId), m_item(item) {
    setObjectName(QStringLiteral("Stafflistcell"));
    resize(225, 30);
    setFixedHeight(30);
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    // Without margins the frame covers the cell completely, so no edge is left where a click would
    // miss it.
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new Frame(this);
    m_frame->setObjectName(QStringLiteral("slc_border_frame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_frame);
    auto* inner = new QHBoxLayout(m_frame);
    inner->setContentsMargins(12, 0, 0, 0);
    auto* iconFrame = new QFrame(m_frame);
    iconFrame->setObjectName(QStringLiteral("icon_frame"));
    // The same 24 px as the picture below; the row's height of 30 leaves 6 px over.
    iconFrame->setFixedSize(24, 24);
    iconFrame->setFrameShape(QFrame::NoFrame);
    auto* imageLayout = new QHBoxLayout(iconFrame);
    imageLayout->setObjectName(QStringLiteral("imageLayout"));
    imageLayout->setSpacing(0);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    m_head = new RoundImageWidget(24, 24, item->headImage(), item->name(), iconFrame);
    m_head->setAttribute(Qt::WA_TranslucentBackground);
    m_head->setBackgroundColor(QStringLiteral("transparent"));
    imageLayout->addWidget(m_head);
    inner->addWidget(iconFrame);
    QString text = item->name();
    // An item named A shows as "A(离职)" with status 1 and as "A" with any other. The text is
    // composed once here, so a later status change doesn't alter this label.
    if (item->status() == 1)
        text += QStringLiteral("(离职)");
    m_name = new QLabel(text, m_frame);
    m_name->setObjectName(QStringLiteral("name_label"));
    m_name->setMinimumSize(86, 21);
    // The stretch of 1 gives the label the width left beside the icon, at least 86 px.
    inner->addWidget(m_name, 1);
    connect(m_frame, &Frame::sig_select, this, &Stafflistcell::on_getSelectSig);
    connect(m_frame, &Frame::sig_mouseDoubleClick, this, &Stafflistcell::on_getMouseDoubleClicked);
}

// Without a Dg_InnerSignal the click is dropped silently; the same holds for the double click.
void Stafflistcell::on_getSelectSig() {
    if (Dg_InnerSignal* sig = Dg_InnerSignal::instance())
        emit sig->sig_selectClicked(m_item, m_windowId);
}

void Stafflistcell::on_getMouseDoubleClicked() {
    if (Dg_InnerSignal* sig = Dg_InnerSignal::instance())
        emit sig->sig_selectDoubleClicked(m_item, m_windowId);
}
