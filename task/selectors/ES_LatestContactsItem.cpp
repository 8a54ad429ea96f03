#include "task/selectors/ES_LatestContactsItem.h"

ES_LatestContactsItem::ES_LatestContactsItem(QWidget* parent) : ES_HeadNameItem(ES_TypePerson, parent) {}
