/*
 * Wraps a UserSearchEdit in the form's frame, forwards its signal unchanged, and lets the caller
 * choose the look of the frame.
 */
#include "task/selectors/SearchWidget.h"

#include "app/CommonUtils.h"
#include "task/selectors/UserSearchEdit.h"
#include "ui_SearchWidget.h"

SearchWidget::SearchWidget(const QString& placeholder, int kinds, UserStoreSource& stores, QWidget* parent)
    : QWidget(parent), ui(new Ui::SearchWidget) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    m_edit = new UserSearchEdit(placeholder, kinds, stores, this);
    // Position 0 puts the edit ahead of what the form already has in that layout.
    ui->searchLayout->insertWidget(0, m_edit);
    connect(m_edit, &UserSearchEdit::sigSearchSelected, this, &SearchWidget::sigSearchSelected);
}

SearchWidget::~SearchWidget() { delete ui; }

// The sheets name the frame by its object name, so the border does not spread to the widgets
// inside it.
void SearchWidget::setStyleType(int type) {
    if (type == 0)
        ui->searchborderframe->setStyleSheet(
            QStringLiteral("QFrame#searchborderframe{border: 1px solid #e1e1e1;border-radius: "
                           "15px;background-color: #e1dfdf;}"));
    else if (type == 1)
        ui->searchborderframe->setStyleSheet(
            QStringLiteral("QFrame#searchborderframe{background: transparent;}"));
}
