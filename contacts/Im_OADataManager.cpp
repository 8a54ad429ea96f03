#include "contacts/Im_OADataManager.h"
#include "contacts/Im_Item.h"

#include "app/CommonTypes.h"
#include "app/MessageSummary.h"
#include "app/SessionValues.h"

Im_OAItem* createOAItem(const QString& id, const QString& name, const QString& headImage) {
    auto* item = new Im_OAItem(id, name, headImage);
    item->setNoDisturb(hasSessionSetting(id, APP_CHAT_WIDGET));
    return item;
}

void setOALastMessage(DirectoryLookup& directory, Im_OAItem* item, const QString& chatObjId, int chatType,
                      const QString& senderId, const QString& content, int msgType) {
    if (item)
        item->setLastMessage(messageSummaryText(directory, UserChatWidgetType(chatType),
                                                UserChatMsgType(msgType), senderId, content, chatObjId,
                                                false));
}
