#pragma once
// The history window's neighbours for tests: the deletions it asked for, "id type" in order; the
// test reports success to the window itself when it wants to.
#include "im/history/HistoryOps.h"

#include <QStringList>

class FakeHistoryOps : public HistoryOps {
public:
    void deleteAllChatRecords(Message_manager& window, const QString& chatObjId,
                              UserChatWidgetType type) override {
        deletions << QStringLiteral("%1 %2").arg(chatObjId).arg(int(type));
        askedBy = &window;
    }

    QStringList deletions;
    Message_manager* askedBy = nullptr;
};
