/*
 * Draws three window buttons and turns their clicks into signals; the window itself is changed by
 * whoever listens. The middle button has two pictures, and m_maxLook records which one is up:
 * false for the maximise picture, true for the restore picture. A click flips it, and the owner
 * can set it outright through showMaxLook and showRestoreLook.
 */
#include "im/chatwin/LayTitleButtonWidget.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
const char* const kMaxStyle = "QPushButton {border-image:url(:/public/windowmax.png)} QPushButton:hover "
                              "{border-image:url(:/public/windowmaxH.png)}";
const char* const kRestoreStyle =
    "QPushButton {border-image:url(:/public/windowreduce.png)} QPushButton:hover "
    "{border-image:url(:/public/windowreduceH.png)}";

QPushButton* titleButton(const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(25, 25);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

LayTitleButtonWidget::LayTitleButtonWidget(QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LayTitleButtonWidget"));
    // Three buttons of 25 pixels side by side without spacing fill the 75 exactly.
    setFixedSize(75, 25);
    setWindowTitle(QStringLiteral("Form"));
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_min = titleButton("minbtn", this);
    m_maxreduce = titleButton("maxreducebtn", this);
    m_close = titleButton("closebtn", this);
    row->addWidget(m_min);
    row->addWidget(m_maxreduce);
    row->addWidget(m_close);
    // Connects by name: a child called minbtn is joined to on_minbtn_clicked. The buttons must
    // already exist with their names, and renaming a button or a slot on one side only leaves that
    // button dead without a build error.
    QMetaObject::connectSlotsByName(this);
    m_min->setStyleSheet(
        QStringLiteral("QPushButton {border-image:url(:/public/windowmin.png)} QPushButton:hover "
                       "{border-image:url(:/public/windowminH.png)}"));
    m_maxreduce->setStyleSheet(QLatin1String(kMaxStyle));
    m_close->setStyleSheet(QStringLiteral("QPushButton {border-image:url(:/public/windowclose.png)} "
                                          "QPushButton:hover {border-image:url(:/public/windowcloseH.png)}"));
}

LayTitleButtonWidget::~LayTitleButtonWidget() = default;

void LayTitleButtonWidget::on_minbtn_clicked() { emit sigMinWindow(); }

void LayTitleButtonWidget::on_closebtn_clicked() { emit sigCloseWindow(); }

// The picture changes before the signal goes out, so a listener that sets the look from the
// window's real state has the last word.
void LayTitleButtonWidget::on_maxreducebtn_clicked() {
    if (m_maxLook) {
        m_maxreduce->setStyleSheet(QLatin1String(kMaxStyle));
        m_maxLook = false;
    } else {
        m_maxreduce->setStyleSheet(QLatin1String(kRestoreStyle));
        m_maxLook = true;
    }
    emit sigMaxWindow();
}

void LayTitleButtonWidget::showMaxLook() {
    m_maxreduce->setStyleSheet(QLatin1String(kMaxStyle));
    m_maxLook = false;
}

void LayTitleButtonWidget::showRestoreLook() {
    m_maxreduce->setStyleSheet(QLatin1String(kRestoreStyle));
    m_maxLook = true;
}
