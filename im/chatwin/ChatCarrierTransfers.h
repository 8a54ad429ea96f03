#pragma once
// What the file transfers ask of the one chat window: the panel that holds a conversation's
// transfer list, and what the window tells that list.

class QWidget;
class TransferWindowNotifier;

class ChatCarrierTransfers {
public:
    virtual ~ChatCarrierTransfers() = default;

    // The file-transfer panel whose vertical layout holds the chat's transfer list.
    virtual QWidget* fileTransferContainer() = 0;
    // The conversation in view, a cancel of its peer's.
    virtual TransferWindowNotifier* transferNotifier() = 0;
    virtual void toggleFileTransferPanel(bool show) = 0;
    virtual void setFileTransferPanelVisible(bool visible) = 0;
};
