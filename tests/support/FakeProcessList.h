#pragma once
// A running processes' list that answers `ids` for every program; give it to the login window.

#include "platform/ProcessList.h"

class FakeProcessList : public ProcessList {
public:
    QList<qint64> ids;
    QList<qint64> processIdsOf(const QString&) const override { return ids; }
};
