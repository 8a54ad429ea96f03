#pragma once
// The suggestion popup of the mail address editor; rows "name<mail>" with the entry's id in the
// what's-this role.

#include "task/selectors/SuggestionPopup.h"

class MailAddrList : public SuggestionPopup {
    Q_OBJECT
public:
    explicit MailAddrList(QWidget* parent = nullptr);

    void pickRow(QListWidgetItem* item) override;

signals:
    void mailAddrSelecte(QWidget* edit, QString name, QString mail, QString id);

public slots:
    void itemClickedHandle(QListWidgetItem* item);
};
