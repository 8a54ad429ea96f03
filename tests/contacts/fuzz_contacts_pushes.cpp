// Plays random organisation changes, pushes, presence reports and comparison passes on a small
// organisation and checks after each input that every directory's counters equal a count of the
// rows below it and that every row's parent is the directory holding it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#include "HubFixture.h"
#include "contacts/OrgUpdateCompare.h"
#include "tests/support/TestStores.h"

using namespace OrgTestData;

namespace {
QCoreApplication* g_app = nullptr;
// The hub reads the chat and organisation stores, as in the program, for the whole run.
TestStores* g_stores = nullptr;

void parentFaults(Im_DirItem* dir, QStringList& out) {
    for (Im_Item* c : dir->children()) {
        if (c->parentItem(0) != dir)
            out << c->id() + QStringLiteral(" under ") + dir->id();
        if (c->kind() == IM_KIND_DIR)
            parentFaults(static_cast<Im_DirItem*>(c), out);
    }
}

void waitIdle(Im_UserListManager* hub) {
    QElapsedTimer t;
    t.start();
    while ((hub->orgCompare()->isBusy() || hub->isOrgPushBusy()) && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
}

QString pick(const char* prefix, uint8_t b, int n) { return QStringLiteral("%1%2").arg(prefix).arg(b % n); }
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Every input makes a store and writes to it some thirty times, from two threads: on disk
    // each commit waits for the disk, and each connection derives its key, which left about one
    // input a second. Memory-backed files and a raw key leave the organisation logic to the
    // fuzzer.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    OrgTestStore::password() =
        QStringLiteral("x'5a0f3c6e9b2d4f8a1c7e3b5d9f2a4c6e8b0d2f4a6c8e0b2d4f6a8c0e2b4d6f8a'");
    g_app = new QCoreApplication(*argc, *argv);
    g_stores = new TestStores;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HubFixture f;
    QList<DeptInfo> depts{dept("d0", "c1", "甲部"), dept("d1", "d0", "乙部"), dept("d2", "c1", "丙部")};
    QList<PersonInfo> persons;
    QList<DeptMemInfo> mems;
    for (int i = 0; i < 6; ++i) {
        persons << person(QStringLiteral("u%1").arg(i), QStringLiteral("人%1").arg(i));
        mems << mem(QStringLiteral("u%1").arg(i), QStringLiteral("d%1").arg(i % 3));
    }
    mems << mem("u0", "d2", false);
    f.write(batch(depts, persons, mems));
    Im_UserListManager* hub = f.loaded();
    f.answerOrgAtOnce = true;
    int version = 2;
    for (size_t i = 0; i + 2 < size && i < 90; i += 3) {
        const uint8_t op = data[i] % 9;
        const uint8_t a = data[i + 1];
        const uint8_t b = data[i + 2];
        OrgPushParam push;
        push.operation = op;
        switch (op) {
        case 0: { // a person joins or rejoins
            PersonInfo p = person(pick("u", a, 9), QStringLiteral("新"), version);
            f.write(batch({}, {p}, {mem(p.id, pick("d", b, 4))}, {}, version++));
            push.userId = p.id;
            break;
        }
        case 1: { // a person leaves or is updated
            PersonInfo p = person(pick("u", a, 9), QStringLiteral("改"), version);
            p.status = b % 2;
            f.write(batch({}, {p}, {}, {}, version++));
            push.userId = p.id;
            break;
        }
        case 2: // memberships change
            f.write(batch({}, {}, {mem(pick("u", a, 9), pick("d", b, 4), false, b & 8)}, {}, version++));
            push.userId = pick("u", a, 9);
            break;
        case 4: {
            // One version for the record and its batch, then the next.
            const auto v = version++;
            f.write(batch({dept(pick("d", a, 6), pick("d", b, 4), QStringLiteral("部"), v)}, {}, {}, {}, v));
        }
            push.targetId = pick("d", a, 6);
            break;
        case 5: {
            const auto v = version++;
            f.write(batch({dept(pick("d", a, 6), "c1", QStringLiteral("部"), v, true)}, {}, {}, {}, v));
        }
            push.targetId = pick("d", a, 6);
            break;
        case 6:
            push.targetId = pick("d", a, 6);
            break;
        case 7:
            push.sourceType = (b & 1) ? QStringLiteral("comp") : QString();
            push.sourceId = pick("d", b, 4);
            push.targetId = pick("d", a, 4);
            push.userIds = QStringList{pick("u", a ^ b, 9)};
            break;
        case 3:
            hub->changeUserOnline(pick("u", a, 9), b % 5, b % 3, false);
            continue;
        default: // 8: bulk change through the comparison
            break;
        }
        hub->slotOrgTGet(push);
        waitIdle(hub);
    }
    OrgPushParam bulk;
    bulk.operation = 8;
    hub->slotOrgTGet(bulk);
    waitIdle(hub);
    QStringList faults = counterFaults(hub->companyRootItem());
    if (hub->companyRootItem())
        parentFaults(hub->companyRootItem(), faults);
    if (!faults.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(faults.join('\n')));
        std::abort();
    }
    return 0;
}
