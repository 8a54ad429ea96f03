// Feeds arbitrary bytes, and replies built from their keys, through the readers of the post,
// update, application-list, feedback, project, reminder and culture-wish replies, and the preview
// image scan of a post body. Each reader must stay within what its record can hold.
#include <QByteArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

#include "FuzzJsonGen.h"
#include "posts/PostPreviewImage.h"
#include "posts/PostReplies.h"

namespace {
// Unlike assert, the trap also fires in builds with NDEBUG, and it stops the run at the input that
// broke a rule.
void postCheck(bool ok) {
    if (!ok)
        __builtin_trap();
}

void readAll(const QByteArray& bytes) {
    // The result is dropped; this call only has to survive the bytes.
    PostReplies::readPostNew(bytes);
    ActGetAppUpdateInfoRsp update;
    PostReplies::readAppUpdate(bytes, update);
    // A package is only ever named by a successful reply.
    postCheck(!update.hasNewVersion || update.error == 0);
    const ActGetAppInfoListRsp apps = PostReplies::readAppList(bytes);
    for (const AppInfo& a : apps.list) {
        const QString suffix = PostReplies::iconSuffix(a.ico);
        // Both rules hold for whatever address the reply gives as the icon. An empty suffix passes
        // them.
        postCheck(suffix.size() <= 8);
        // Both halves are needed. A slash or a dot is no letter or digit, so an address ending in
        // "x.p/../../evil" cannot bring a path along; "图" does count as a letter, and only the
        // bound of 128 keeps it out.
        for (const QChar c : suffix)
            postCheck(c.unicode() < 128 && c.isLetterOrNumber());
    }
    const ActGetProjectDetailRsp project = PostReplies::readProjectDetail(bytes);
    // Each partner takes up at least one byte of the reply, so an accepted reply of 50 bytes can
    // never yield 51 partners.
    postCheck(!project.isSucced || project.project.partners.size() <= bytes.size());
    for (int kind : {0, 1, 5, 6, 9}) {
        // The record must carry the kind asked for, whatever the reply holds under "type".
        const ActGetNoticeRsp notice = PostReplies::readNotice(bytes, kind);
        postCheck(notice.type == kind);
        // Reminder keys run from 1 to 6, and key 5 may be present only with a true value: 5 with
        // false traps, 4 with false passes.
        for (auto it = notice.reminders.cbegin(); it != notice.reminders.cend(); ++it)
            postCheck(it.key() >= 1 && it.key() <= 6 && (it.key() != 5 || it.value()));
    }
    ActHopeWordGetRsp hopes;
    PostReplies::readHopeList(bytes, hopes);
    // A reply with an error must leave the list empty, even if some entries were read before the
    // error was found.
    postCheck(hopes.error == 0 || hopes.list.isEmpty());
    ActHopewordNewRsp hope;
    PostReplies::readHopeNew(bytes, hope);
    // fromUtf8 replaces malformed sequences, so any bytes make a text to scan. A result such as
    // a.png" with its closing quote still on would trap.
    postCheck(!PostPreviewImage::firstImageSource(QString::fromUtf8(bytes)).contains(QLatin1Char('"')));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readAll(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    FuzzJsonGen gen(data, size,
                    {"result",       "msg",      "ex",        "list",          "uuid",    "name",
                     "ico",          "app",      "patch",     "build",         "size",    "url",
                     "md5",          "edition",  "cmd",       "desc",          "id",      "logo",
                     "builder",      "site",     "project",   "partners",      "user_id", "nick_name",
                     "role",         "delete",   "is_delete", "liked",         "summary", "creator_id",
                     "clazz",        "reminder", "type",      "show_reminder", "hope",    "content",
                     "speaker_name", "job_name"},
                    {"http://img.demo/a.png", "https://img.demo/x.p/../../evil", "http://img.demo/a.图片",
                     "hr", "bbs", "contact", "customer", "kpi", "<img src=\"a.png\">"});
    // The second pass repeats all checks on a reply built from the keys and sample values above.
    readAll(QJsonDocument(gen.object(3)).toJson(QJsonDocument::Compact));
    return 0;
}
