#include "contacts/Im_UserItemWrapper.h"
#include "contacts/Im_Item.h"

namespace {
constexpr int kSlots = Im_UserItemData::kSlots;
}

void Im_UserItemWrapper::setParentItem(int view, Im_Item* parent) {
    if (view >= 0 && view < kSlots)
        m_parents[view] = parent;
}

Im_Item* Im_UserItemWrapper::parentItem(int view) const {
    return view >= 0 && view < kSlots ? m_parents[view] : nullptr;
}

void Im_UserItemWrapper::setRow(int row, int view) {
    if (view >= 0 && view < kSlots)
        m_rows[view] = row;
}

int Im_UserItemWrapper::row(int view) const {
    if (view < 0 || view >= kSlots || !m_parents[view])
        return 0;
    return m_rows[view];
}
