#pragma once
// The suggestion popup of a token editor. Rows read "name<second text>" with the entry's id in
// their what's-this role; a pick reports the field the list serves and the row read back.

#include "task/selectors/SuggestionPopup.h"

class TokenSuggestionList : public SuggestionPopup {
    Q_OBJECT
public:
    void pickRow(QListWidgetItem* item) override;

signals:
    void mailAddrSelecte(QWidget* edit, QString name, QString mail, QString id);

public slots:
    void itemClickedHandle(QListWidgetItem* item);

protected:
    explicit TokenSuggestionList(QWidget* parent);
};
