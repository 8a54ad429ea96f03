#pragma once
// A small framed field for the contact quick search: the search edit with an icon beside it.
// Passes a pick on as its own sigSearchSelected.

#include <QWidget>

class UserSearchEdit;
class UserStoreSource;
namespace Ui {
class SearchWidget;
}

class SearchWidget : public QWidget {
    Q_OBJECT
public:
    // The edit searches the stores of `stores`, which outlive the field.
    SearchWidget(const QString& placeholder, int kinds, UserStoreSource& stores, QWidget* parent = nullptr);
    ~SearchWidget() override;

    // 0 grey rounded border, 1 transparent frame; other values change nothing.
    void setStyleType(int type);
    UserSearchEdit* searchEdit() const { return m_edit; }

signals:
    void sigSearchSelected(int type, QString uid);

private:
    Ui::SearchWidget* ui;
    UserSearchEdit* m_edit = nullptr;
};
