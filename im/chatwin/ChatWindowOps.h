#pragma once
// What the chat window needs of the program around it: the chat manager's group cache, the
// standalone profile windows and the file-transfer manager of the signed-in user. The program's
// root implements it and the chat manager hands it to the window it makes.

#include "transfer/FileTransferTypes.h"

#include <QString>

struct ChatGroupInfo;

class ChatWindowOps {
public:
    virtual ~ChatWindowOps() = default;

    // The cached record of a group; false when the group is not cached.
    virtual bool groupInfoFor(const QString& groupId, ChatGroupInfo& out) const = 0;

    // The own profile and a colleague's card.
    virtual void showOwnProfile() = 0;
    virtual void showPersonCard(const QString& userId) = 0;

    // Asks whether the running transfers with a peer (or with anyone) may be cancelled and
    // cancels them; CLOSE_CHECK_KEPT keeps the conversation (or the window) open.
    virtual CloseCheckState cancelPeerTransfers(const QString& peerId) = 0;
    virtual CloseCheckState cancelAllTransfers() = 0;
    // The window closed: the transfer panel starts empty next time.
    virtual void resetTransferPanel() = 0;
};
