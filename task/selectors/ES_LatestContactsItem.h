#pragma once
// One row of the selector's recent contacts page: a round head image and the name.

#include "task/selectors/ES_HeadNameItem.h"

class ES_LatestContactsItem : public ES_HeadNameItem {
    Q_OBJECT
public:
    explicit ES_LatestContactsItem(QWidget* parent = nullptr);
};
