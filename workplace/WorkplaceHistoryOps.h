#pragma once
// The history window's needs, met by the standalone windows' manager; once that manager is gone,
// nothing is deleted.

#include "im/history/HistoryOps.h"

#include "pages/AlonePageManager.h"

#include <QPointer>

class WorkplaceHistoryOps : public HistoryOps {
public:
    explicit WorkplaceHistoryOps(AlonePageManager* pages) : m_pages(pages) {}
    void deleteAllChatRecords(Message_manager& window, const QString& chatObjId,
                              UserChatWidgetType type) override;

private:
    QPointer<AlonePageManager> m_pages;
};
