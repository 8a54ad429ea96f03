#pragma once
// The page of the office-application messages: a read-only transcript under a thin line.

#include "im/chatwin/page/MsgChatBaseControl.h"

class MsgMultiMediaWidget : public MsgChatBaseControl {
    Q_OBJECT
public:
    MsgMultiMediaWidget(const MsgOAChatInfo& info, ChatPageHead* head, ChatPageOps& ops,
                        const ChatViewContext& context, QWidget* parent = nullptr);
    ~MsgMultiMediaWidget() override;
};
