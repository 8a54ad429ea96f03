#pragma once
// One row of the selector's groups page: a round head image and the name.

#include "task/selectors/ES_HeadNameItem.h"

class ES_GroupItem : public ES_HeadNameItem {
    Q_OBJECT
public:
    explicit ES_GroupItem(QWidget* parent = nullptr);
};
