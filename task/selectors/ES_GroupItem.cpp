/*
 * Starts a row as kind group; setItemData replaces that for company and department rows.
 */
#include "task/selectors/ES_GroupItem.h"

ES_GroupItem::ES_GroupItem(QWidget* parent) : ES_HeadNameItem(ES_TypeGroup, parent) {}
