#include "contacts/Im_Item.h"

#include "app/CommonTypes.h"

int chatTypeOfKind(int kind) {
    switch (kind) {
    case IM_KIND_GROUP:
        return GROUP_CHAT_WIDGET;
    case IM_KIND_DIR:
    case IM_KIND_COMPANY:
        return DEPT_CHAT_WIDGET;
    case IM_KIND_OA:
    case IM_KIND_APP:
        return APP_CHAT_WIDGET;
    default:
        return USER_CHAT_WIDGET;
    }
}
