#pragma once
// The groups page of the employee selector: the company, every department the signed-in user
// belongs to and the chat groups the user has joined, in one flat list read once from the
// contacts hub.

#include "task/selectors/ES_HeadNamePage.h"

namespace Ui {
class ES_Group;
}

class ES_Group : public ES_HeadNamePage {
    Q_OBJECT
public:
    explicit ES_Group(QWidget* parent = nullptr);
    ~ES_Group() override;

private:
    ES_HeadNameItem* newRow() override;
    void fill();

    Ui::ES_Group* ui;
};
