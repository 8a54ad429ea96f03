#pragma once
// The suggestion popup of the person editor. Rows read "name<short id>" with the user id in
// their what's-this.

#include "task/selectors/SuggestionPopup.h"

class UserList : public SuggestionPopup {
    Q_OBJECT
public:
    explicit UserList(QWidget* parent = nullptr);

    void pickRow(QListWidgetItem* item) override;

signals:
    void mailAddrSelecte(QWidget* edit, QString name, QString mail, QString id);

public slots:
    void itemClickedHandle(QListWidgetItem* item);
};
