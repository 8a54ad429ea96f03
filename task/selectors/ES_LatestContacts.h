#pragma once
// The recent contacts page of the employee selector: the objects of the user's latest
// conversations, at most 20 rows, in the order of the hub's recent-chat list.

#include "task/selectors/ES_HeadNamePage.h"

namespace Ui {
class ES_LatestContacts;
}

class ES_LatestContacts : public ES_HeadNamePage {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 20;

    explicit ES_LatestContacts(QWidget* parent = nullptr);
    ~ES_LatestContacts() override;

private:
    ES_HeadNameItem* newRow() override;
    void fill();

    Ui::ES_LatestContacts* ui;
};
