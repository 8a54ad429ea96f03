// Random page requests through the work-page bridge, as a page's notify() delivers them. Fails on
// a crash, on one request taking over 200 ms, or when the logged line of a request carries the
// value of its "password" parameter.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "api/ApiUrls.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "pages/WorkHtmlJS.h"
#include "tests/fuzz/FuzzChildRun.h"
#include "tests/fuzz/FuzzCpuTimer.h"
#include "tests/support/FakePagePrompts.h"
#include "tests/support/FakeUrlOpener.h"

namespace {
const char* const kPieces[] = {"{\"apiName\":\"",
                               "\",\"params\":{",
                               "}}",
                               "\"",
                               ":",
                               ",",
                               "{",
                               "}",
                               "[",
                               "]",
                               "\"taskid\":\"t\"",
                               "\"data\":{\"k\":\"v\"}",
                               "\"data\":[\"k\"]",
                               "\"files\":[{\"id\":1,\"fileSize\":\"9\"}]",
                               "\"href\":\"",
                               "http://",
                               "file:///tmp/x",
                               "mailto:a@b",
                               "javascript:x",
                               "/qtask/api/file/down/../../x",
                               "\"action\":\"copyurl\"",
                               "\"action\":\"open\"",
                               "\"type\":\"image\"",
                               "\"total\":\"12\"",
                               "\"first_height\":1e99",
                               "\"cur_tab\":\"my_task\"",
                               "link_to",
                               "get_attachment",
                               "click_hyperlinks",
                               "addAttachFile",
                               "getTaskOperate",
                               "saveCacheData",
                               "getCacheData",
                               "save_box_height",
                               "send_post",
                               "show_right_menu",
                               "download_file",
                               "loginAfterReg",
                               "close_win",
                               "scroll_load_comment",
                               "get_search_result",
                               "\"password\":\"",
                               "\"token\":",
                               "null",
                               "true",
                               "-1",
                               "1.5",
                               "\\u0000",
                               "\\\"",
                               "中"};

QString textFrom(const uint8_t* data, size_t size) {
    QString s;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b >= 0xC0 && (b & 0x3F) < sizeof kPieces / sizeof *kPieces)
            s += QString::fromUtf8(kPieces[b & 0x3F]);
        else if (b >= 0x80)
            s += QChar(0x4E00 + b);
        else
            s += QChar(b);
    }
    return s;
}

void check(bool ok, const char* what, const QString& detail) {
    if (ok)
        return;
    std::fprintf(stderr, "%s: %s\n", what,
                 QString(detail).replace(QChar(0), QLatin1String("\\0")).toUtf8().constData());
    std::abort();
}

QGuiApplication* g_app = nullptr;
QTemporaryDir* g_dir = nullptr;
FakePagePrompts* g_prompts = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_app = new QGuiApplication(*argc, *argv);
    g_dir = new QTemporaryDir;
    const QString ini = g_dir->filePath(QStringLiteral("install.ini"));
    {
        // Requests that do go out reach a closed loopback port.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("server/apiHost"), QStringLiteral("127.0.0.1:9"));
    }
    InstallSettings::setFilePath(ini);
    setUseHttpsScheme(false);
    initApiUrls();
    setApiUserId(QStringLiteral("fuzz"));
    setUserId(QStringLiteral("fuzz"));
    // Every dialog is cancelled and every question declined.
    g_prompts = new FakePagePrompts;
    // Every address is taken and none reaches the system (kept for the whole run, as the prompts).
    new FakeUrlOpener;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = textFrom(data, size);
    g_prompts->clear(); // what the prompts noted does not pile up over the run
    FuzzCpuTimer timer;
    {
        WorkHtmlJS bridge;
        bridge.notify(text);
        // An input that is really slow is slow again.
        const QString slow = fuzzSlowAgain(timer.elapsed(), 200, [&] {
            FuzzCpuTimer again;
            bridge.notify(text);
            return again.elapsed() > 200 ? QString::number(again.elapsed()) + " ms" : QString();
        });
        check(slow.isEmpty(), "slow input", slow);
        // The same text as the value of a password inside a request: it must not be logged.
        const QString secret = QStringLiteral("Zq9-hidden");
        const QString wrapped =
            QStringLiteral("{\"apiName\":\"loginAfterReg\",\"params\":{\"password\":\"%1\",\"x\":%2}}")
                .arg(secret,
                     text.left(200).toHtmlEscaped().remove(QLatin1Char('"')).prepend('"').append('"'));
        bridge.notify(wrapped);
        const QString line = WorkHtmlJS::logText(wrapped);
        check(!line.contains(secret), "password logged", line);
        check(
            !WorkHtmlJS::logText(QStringLiteral("{\"password\":\"%1\"").arg(secret) + text).contains(secret),
            "password logged from broken JSON", text);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
