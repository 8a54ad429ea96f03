#include "app/AppEntry.h"

#include "app/SessionValues.h"

#include <QApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTranslator>

#include <malloc.h>

bool schemeFromArguments(int argc, char** argv, bool initial) {
    bool https = initial;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("http"))
            https = false;
        else if (a == QLatin1String("https"))
            https = true;
    }
    return https;
}

const char kDefaultLoggingRules[] = "qv.*.debug=false\ndefault.debug=false";

void setDefaultLoggingRules() { QLoggingCategory::setFilterRules(QString::fromLatin1(kDefaultLoggingRules)); }

void prepareProcess(int argc, char** argv) {
    setDefaultLoggingRules();
    setUseHttpsScheme(schemeFromArguments(argc, argv, useHttpsScheme()));
    // No window of the client draws with OpenGL; left alone, the X platform plug-in loads the GL
    // driver stack at start (on a software renderer about 50 MB resident). A user's own setting
    // still wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Without TZ the C library looks at /etc/localtime again on every local-time conversion, and
    // every stored date is one (a 500-task sync page made some 30 000 such calls). Naming the
    // zone file reads it once; a zone the user set still wins.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    // Qt's network bearer looks at the interfaces every 10 s from its own thread, for an
    // accessibility state the client never reads; a signed-in client is otherwise asleep. The
    // longest interval a timer takes (about 25 days): a negative one only makes the timer
    // complain on standard error each time the bearer starts polling.
    if (!qEnvironmentVariableIsSet("QT_BEARER_POLL_TIMEOUT"))
        qputenv("QT_BEARER_POLL_TIMEOUT", "2147483647");
    // glibc gives each thread that allocates while another holds the heap an arena of its own (up
    // to eight a core); what one arena keeps free the others cannot use, and the client's some
    // thirty threads mostly wait. Two arenas hold what the few busy ones need. Before the first
    // thread starts; the user's MALLOC_ARENA_MAX still wins.
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, kHeapArenas);
}

void setUpApplication(QApplication& app) {
    app.setStyleSheet(QStringLiteral("QWidget { font-family: Microsoft YaHei; }"));
    for (const char* file : {":/ZWTranslation/qt_zh_CN.qm", ":/ZWTranslation/widgets.qm"}) {
        auto* tr = new QTranslator(&app);
        if (tr->load(QString::fromLatin1(file)))
            app.installTranslator(tr);
        else
            delete tr;
    }
    app.setQuitOnLastWindowClosed(false);
}
