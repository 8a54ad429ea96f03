#pragma once
// A signal hub and a loaded contacts hub over a small company, for the dialogs whose person
// boxes complete from the hub:
//   c1 "公司": d1 "研发" (me 我, u1 张伟, u2 王芳, u3 李娜)

#include <memory>

#include "app/Qv_PublicSignal.h"
#include "tests/contacts/HubFixture.h"

class TaskPeopleWorld {
public:
    bool load() {
        using namespace OrgTestData;
        const QList<PersonInfo> persons{
            person("me", QStringLiteral("我")), person("u1", QStringLiteral("张伟")),
            person("u2", QStringLiteral("王芳")), person("u3", QStringLiteral("李娜"))};
        const QList<DeptMemInfo> mems{mem("me", "d1"), mem("u1", "d1"), mem("u2", "d1"), mem("u3", "d1")};
        if (!hub.write(batch({dept("d1", "c1", QStringLiteral("研发"))}, persons, mems)))
            return false;
        hub.loaded();
        return hub.hub && hub.hub->isInitFinished();
    }

    std::unique_ptr<Qv_PublicSignal> signalHub = std::make_unique<Qv_PublicSignal>();
    HubFixture hub;
};
