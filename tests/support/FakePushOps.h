#pragma once
// The push manager's neighbours for tests: every call as one line, in order, into `log` (the
// test's own list of effects, or the fake's), people from a map, recording notice pop-ups, and
// the hub's loaded wait held until the test calls `loaded`.

#include "im/sync/PushNotice.h"
#include "im/sync/PushOps.h"
#include "tests/support/FakeNoticePopup.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

class FakePushOps : public PushOps {
public:
    explicit FakePushOps(QStringList* into = nullptr) : log(into ? into : &calls) {}
    ~FakePushOps() override {
        for (const QPointer<FakeNoticePopup>& n : notices)
            delete n.data();
    }

    void startTaskSync(bool withComment, bool withUnread) override {
        *log << QStringLiteral("taskSync %1 %2").arg(int(withComment)).arg(int(withUnread));
    }
    void syncInBox() override { *log << QStringLiteral("mailSync"); }
    bool findUser(const QString& userId, DirectoryItem* out) override {
        if (!users.contains(userId))
            return false;
        if (out)
            *out = users.value(userId);
        return true;
    }
    // Without `holdLoad` the hub is loaded at once, from the event loop, as without a hub.
    void whenContactsLoaded(QObject* context, std::function<void()> onLoaded) override {
        if (holdLoad)
            loaded = std::move(onLoaded);
        else
            QMetaObject::invokeMethod(
                context, [onLoaded] { onLoaded(); }, Qt::QueuedConnection);
    }
    NoticePopup* showNotice(const PushNotice& n, int disappearMs) override {
        *log << QStringLiteral("notice ") + QStringList{n.title,     n.photo,
                                                        n.firstLine, n.secondLine,
                                                        flat(n.id),  QString::number(disappearMs)}
                                                .join(QLatin1Char('|'));
        if (noNotices)
            return nullptr;
        auto* w = new FakeNoticePopup;
        notices << w;
        return w;
    }
    void updateNotice(NoticePopup* shown, const PushNotice& n, int disappearMs) override {
        const int which = notices.indexOf(static_cast<FakeNoticePopup*>(shown));
        *log << QStringLiteral("update %1 ").arg(which) +
                    QStringList{n.title, n.firstLine, n.secondLine, flat(n.id), QString::number(disappearMs)}
                        .join(QLatin1Char('|'));
    }
    void openMailDetail(const QString& mailId, const QString& title) override {
        *log << QStringLiteral("openMail %1|%2").arg(mailId, title);
    }

    // A notice id's line feeds as slashes.
    static QString flat(QString s) { return s.replace(QLatin1Char('\n'), QLatin1Char('/')); }

    QStringList calls;
    QStringList* log;
    QMap<QString, DirectoryItem> users;
    bool noNotices = false;
    bool holdLoad = false;
    std::function<void()> loaded;
    // Every pop-up shown; the manager deletes those it closes, the rest go with the fake.
    QList<QPointer<FakeNoticePopup>> notices;
};
