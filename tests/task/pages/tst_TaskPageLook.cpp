// The shipped task pages in the task window's own look, checked against the native controls
// beside them: every button and the sort list drawn as its "从模版新建" button (no sunken web
// select, no default button), links in the window's blue without an underline, the search field
// padded and edged like the buttons, and the search's page number on the line of its buttons.
// Pictures of the pages go to build/screenshots/taskpages/.
#include <QDir>
#include <QPushButton>
#include <QtTest>

#include "app/CommonUtils.h"
#include "task/pages/TaskPageTypes.h"
#include "task/pages/TaskWorkWebview.h"
#include "tests/task/pages/ShippedTaskPage.h"
#include "web/WebOrigin.h"

namespace {
// What a page element's computed style says, as "border|background|color|radius|appearance".
QString lookOf(ShippedTaskPage& page, const QString& selector) {
    // Gives the computed values in a fixed order, so callers can pick them by index after
    // splitting at '|'. The selector is pasted between single quotes and so must not hold one
    // itself. A selector that finds nothing gives 'missing', which has no '|' and splits into one
    // part instead of five.
    return page
        .eval(QStringLiteral("(function () { var e = document.querySelector('%1'); if (!e) return 'missing';"
                             "var s = getComputedStyle(e);"
                             "return [s.borderLeftColor, s.backgroundColor, s.color, s.borderTopLeftRadius,"
                             "        s.webkitAppearance].join('|'); })()")
                  .arg(selector))
        .toString();
}

// Writes a colour the way the computed style prints an opaque one, comma and space included, so
// both sides can be compared as plain text: QColor(57, 150, 220) becomes "rgb(57, 150, 220)".
// Alpha is left out.
QString cssColor(const QColor& c) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Holds its colours in the text form of cssColor, ready to be matched against the first three
// parts of lookOf.
struct NativeButton {
    QString border, background, text;
};

// The task window's own button, as its style sheet draws it.
NativeButton taskWindowButton() {
    // The window lives on the stack and owns the button, so both are gone on return. Only strings
    // leave the function.
    QWidget window;
    window.setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/taskwork.qss")));
    auto* b = new QPushButton(QStringLiteral("从模版新建"), &window);
    // The name has to be set before polishing, so that style sheet rules written for this object
    // name can match.
    b->setObjectName(QStringLiteral("templateNewTask_btn"));
    // The window is never shown, so the button would not be polished yet. Without this the size
    // hint taken next could come from the unstyled button.
    b->ensurePolished();
    b->resize(b->sizeHint());
    const QImage img = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The border is sampled in the leftmost column at half height, away from the rounded corners,
    // and the fill at (3, 3), just inside the edge and clear of the centred text. The text colour
    // comes from the palette, because smoothed glyph pixels give no single clean value.
    return {cssColor(img.pixelColor(0, img.height() / 2)), cssColor(img.pixelColor(3, 3)),
            cssColor(b->palette().color(QPalette::ButtonText))};
}

// The folder is made first because saving a pixmap does not create it. The result of the save is
// not checked: the picture is for people to look at, and a failed write does not fail a test.
void savePicture(ShippedTaskPage& page, const QString& name) {
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/taskpages/");
    QDir().mkpath(dir);
    page.view().grab().save(dir + name + QStringLiteral(".png"));
}
} // namespace

// Each test builds its own page at 700 by 500, so no click or list content carries over from one
// test to the next, and the pictures share one size.
class tst_TaskPageLook : public QObject {
    Q_OBJECT
private slots:
    // Set once before the first page is loaded, because it applies to the whole process. The
    // matching cleanup sets a null string after the last test.
    void initTestCase() { WebOrigin::setProgramDirForTest(QStringLiteral(QV_BUILD_DIR "/bin")); }
    void cleanupTestCase() { WebOrigin::setProgramDirForTest(QString()); }

    // The row names are used twice: as test tags and in the picture names, so "detail" ends up in
    // look-detail.png.
    void controlsLookLikeTheTaskWindow_data() {
        QTest::addColumn<int>("pageType");
        QTest::addColumn<QStringList>("buttons"); // selectors drawn like the native button
        QTest::addColumn<QStringList>("links");
        QTest::newRow("list") << int(TaskPageList) << QStringList{"#newTask", "#readAll", "#refresh", "#sort"}
                              << QStringList{".item a"};
        QTest::newRow("detail") << int(TaskPageDetail) << QStringList{"#opModify", "#send"}
                                << QStringList{"#treeToggle", "#historyToggle"};
        // The keyword field #kw is held to the same border, fill, text colour and radius as the
        // buttons. There are no links in this row, so the link loop does not run for it.
        QTest::newRow("search") << int(TaskPageSearch) << QStringList{"#go", "#prev", "#next", "#kw"}
                                << QStringList{};
    }
    // Collects every mismatch in one list and fails once at the end, so a single run reports all
    // controls that are off and not just the first.
    void controlsLookLikeTheTaskWindow() {
        QFETCH(int, pageType);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, links);
        ShippedTaskPage page;
        page.view().resize(700, 500);
        QVERIFY(page.load(pageType));
        // The link selector of this page is ".item a", which needs a task row to match, so the
        // list is given one task before anything is measured.
        if (pageType == TaskPageList)
            page.call("getList", {{"cur_tab", "responsible"},
                                  {"type", "load"},
                                  {"total", 1},
                                  {"tasks", QJsonArray{QJsonObject{{"id", "S"}, {"name", "单人任务"}}}}});
        const NativeButton native = taskWindowButton();
        QStringList wrong;
        for (const QString& b : buttons) {
            const QStringList s = lookOf(page, b).split('|');
            // A found element gives exactly five parts. Skipping any other count keeps the s.at(0)
            // to s.at(4) below within range.
            if (s.size() != 5) {
                wrong << b + QStringLiteral(": missing");
                continue;
            }
            // The three colours are compared with the native button measured in this run, so a
            // change in the style sheet moves the expectation along with it. The radius and the
            // appearance are fixed texts: an appearance other than "none" would mean the browser
            // draws its own control.
            if (s.at(0) != native.border || s.at(1) != native.background || s.at(2) != native.text ||
                s.at(3) != QLatin1String("2px") || s.at(4) != QLatin1String("none"))
                wrong << b + QStringLiteral(": ") + s.join(QLatin1String(" | ")) +
                             QStringLiteral(" (window: ") + native.border + QStringLiteral(" | ") +
                             native.background + QStringLiteral(" | ") + native.text + QStringLiteral(")");
        }
        for (const QString& a : links) {
            const QString look =
                page.eval(QStringLiteral(
                              "(function () { var s = getComputedStyle(document.querySelector('%1'));"
                              "return s.color + '|' + s.textDecoration; })()")
                              .arg(a))
                    .toString();
            if (look != QLatin1String("rgb(57, 150, 220)|none"))
                wrong << a + QStringLiteral(": ") + look;
        }
        // Saved before the verdict, since QVERIFY2 leaves the function on failure. A page with a
        // wrong look therefore leaves its picture too.
        savePicture(page, QStringLiteral("look-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // The sort button's list opens under it, as wide as it, in the task window's list look (a
    // light edge, white, no shadow or focus frame, dark rows 25 high), and its choice sorts.
    void sortListOpensUnderItsButton() {
        ShippedTaskPage page;
        page.view().resize(700, 500);
        QVERIFY(page.load(TaskPageList));
        page.eval(QStringLiteral("byId('sort').click()"));
        // Measures an element in page coordinates. The script sends left, top, width and bottom,
        // and the height is worked out here: top 40 and bottom 64 give 24. A missing element sends
        // an empty text, which splits into one part and gives a null rectangle.
        const auto rect = [&page](const char* selector) {
            const QStringList r =
                page.eval(QStringLiteral("(function () { var e = document.querySelector('%1');"
                                         "if (!e) return ''; var r = e.getBoundingClientRect();"
                                         "return [r.left, r.top, r.width, r.bottom].join(','); })()")
                              .arg(QLatin1String(selector)))
                    .toString()
                    .split(QLatin1Char(','));
            return r.size() == 4 ? QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(),
                                          r.at(3).toDouble() - r.at(1).toDouble())
                                 : QRectF();
        };
        const QRectF button = rect("#sort");
        const QRectF list = rect("#sortList");
        // An element that is missing gives a null rectangle, and one that is not displayed gives a
        // rectangle without size, so both cases stop here before the positions are compared.
        QVERIFY2(list.isValid() && list.height() > 0, "the list is not shown");
        QCOMPARE(list.left(), button.left());
        QCOMPARE(list.width(), button.width());
        // Left edge and width must agree, but the vertical joint may be off by one pixel either
        // way, which allows for a shared edge or a fractional position.
        QVERIFY2(qAbs(list.top() - button.bottom()) <= 1.0,
                 qPrintable(QStringLiteral("%1 under %2").arg(list.top()).arg(button.bottom())));
        const QString listLook =
            page.eval(QStringLiteral("(function () { var s = getComputedStyle(byId('sortList'));"
                                     "return [s.borderLeftColor, s.borderLeftWidth, s.backgroundColor,"
                                     "        s.boxShadow, s.outlineStyle].join('|'); })()"))
                .toString();
        QCOMPARE(listLook, QStringLiteral("rgb(209, 210, 211)|1px|rgb(255, 255, 255)|none|none"));
        // Reads the second row, the same one that is clicked below. offsetHeight includes padding
        // and border, so 25 is the full height of the row.
        const QString rowLook =
            page.eval(QStringLiteral("(function () { var o = byId('sortList').children[1];"
                                     "var s = getComputedStyle(o);"
                                     "return [s.color, s.textDecoration, o.offsetHeight].join('|'); })()"))
                .toString();
        QCOMPARE(rowLook, QStringLiteral("rgb(51, 51, 51)|none|25"));
        savePicture(page, QStringLiteral("sort-list"));

        // Empties the record of requests first. Anything the page asked for while loading would
        // otherwise be counted with the single request expected from the click.
        page.takeAsked();
        page.eval(QStringLiteral("byId('sortList').children[1].click()"));
        const QJsonArray asked = page.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).toObject().value("apiName").toString(), QStringLiteral("sort_task_list"));
        QCOMPARE(asked.at(0).toObject().value("params").toObject().value("type").toString(),
                 QStringLiteral("PlandateInc"));
        // An offsetHeight of 0 shows that the choice has closed the list again. The button must
        // then carry the text of the chosen row.
        QCOMPARE(page.eval(QStringLiteral("byId('sortList').offsetHeight")).toInt(), 0);
        QCOMPARE(page.eval(QStringLiteral("byId('sort').textContent")).toString(),
                 QStringLiteral("按截止时间"));
    }

    // The field has room around its text, and the page number sits between its buttons.
    void searchFieldAndPagerAreSet() {
        ShippedTaskPage page;
        page.view().resize(700, 500);
        QVERIFY(page.load(TaskPageSearch));
        // The page number is counted from 0 here but shown from 1, which is why the last check
        // expects "第 1 页" for pagenum 0.
        page.call("updateSearchList", {{"total", 1}, {"pagenum", 0}, {"list", QJsonArray{}}});
        // The computed padding is a text with a unit, so parseFloat takes the number off the
        // front: "6px" gives 6.
        QVERIFY2(page.eval("parseFloat(getComputedStyle(byId('kw')).paddingLeft)").toDouble() >= 4,
                 qPrintable(page.eval("getComputedStyle(byId('kw')).paddingLeft").toString()));
        QVERIFY(page.eval("byId('kw').offsetHeight").toInt() >= page.eval("byId('go').offsetHeight").toInt());
        const auto middle = [&](const char* id) {
            // Of the text itself: a stretched box has the buttons' middle wherever its text is.
            return page
                .eval(QStringLiteral("(function () { var g = document.createRange();"
                                     "g.selectNodeContents(byId('%1')); var r = g.getBoundingClientRect();"
                                     "return (r.top + r.bottom) / 2; })()")
                          .arg(QLatin1String(id)))
                .toDouble();
        };
        // The label is plain text and may sit up to one pixel off the buttons' text. The two
        // buttons must agree with each other, as the next check asks.
        QVERIFY2(qAbs(middle("page") - middle("prev")) <= 1.0,
                 qPrintable(QStringLiteral("%1 %2").arg(middle("page")).arg(middle("prev"))));
        QCOMPARE(middle("next"), middle("prev"));
        QCOMPARE(page.eval("byId('page').textContent.trim()").toString(), QStringLiteral("第 1 页"));
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included below
// it, where the class is already known.
QTEST_MAIN(tst_TaskPageLook)
#include "tst_TaskPageLook.moc"
