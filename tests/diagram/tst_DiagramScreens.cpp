// Pictures of the editor on a real X server, kept in build/screenshots/diagram/: a 40-node
// diagram collapsed and expanded, a hovered selected spear, a drag marker, the style dialog.
#include <QDir>
#include <QImage>
#include <QTest>

#include "EditorFixture.h"
#include "diagram/GraphicsView.h"
#include "diagram/SpearStyle.h"
#include "diagram/SpearStyleDialog.h"
#include "diagram/TextItem.h"

using namespace editortest;

namespace {
// Numbers are handed out after the children, so a uuid can be worked out by hand: the first branch
// uses n1 to n8, the second n9 to n16, the last n33 to n39. Hence n16 is the second branch itself
// and n15 its last child. A change to the leaf counts shifts these numbers, and editorPictures
// asks for both by name.
QJsonObject fortyNodes() {
    const QStringList words{QStringLiteral("需求分析"), QStringLiteral("界面设计"),
                            QStringLiteral("接口联调"), QStringLiteral("测试用例"),
                            QStringLiteral("发布准备"), QStringLiteral("文档"),
                            QStringLiteral("性能优化"), QStringLiteral("代码评审")};
    int n = 1;
    QJsonArray first;
    for (int i = 0; i < 5; ++i) {
        QJsonArray second;
        for (int j = 0; j < 3; ++j) {
            QJsonArray third;
            // Five branches of eight nodes, one leaf short: forty with the head.
            const int leaves = j == 1 ? 2 : (i == 4 && j == 2 ? 0 : 1);
            for (int k = 0; k < leaves; ++k, ++n)
                third.append(node(QStringLiteral("n%1").arg(n), {},
                                  {{"title", words.at(n % 8) + QString::number(n)},
                                   {"status", n % 8},
                                   {"progress", n * 7 % 100}}));
            const int id = n++;
            second.append(node(QStringLiteral("n%1").arg(id), third,
                               {{"title", words.at(id % 8)}, {"status", 5}, {"progress", 40}}));
        }
        QJsonObject extra{{"title", words.at(i) + QStringLiteral("阶段")}, {"status", 2}};
        if (i == 2)
            extra.insert(QStringLiteral("url"), QStringLiteral("https://example.org/plan"));
        first.append(node(QStringLiteral("n%1").arg(n++), second, extra));
    }
    return node(QStringLiteral("root"), first, {{"title", QStringLiteral("项目计划(40)")}});
}

// Guards against blank pictures. Takes the top left pixel as background and samples every third
// pixel in both directions, so a 1200 x 800 picture gives 400 x 267 samples, of which more than 50
// must differ. A null image has no rows to sample and fails.
bool hasInk(const QImage& image) {
    const QColor background = image.pixelColor(0, 0);
    int differing = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            differing += image.pixelColor(x, y) != background ? 1 : 0;
    return differing > 50;
}
} // namespace

class tst_DiagramScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the pictures; QImage::save does not create folders. mkpath also succeeds
    // when the folder is already there.
    void initTestCase() { QVERIFY(QDir().mkpath(folder())); }

    void editorPictures() {
        Editing e(fortyNodes());
        QCOMPARE(e.model->getTreeItem(e.model->index(0, 0))->childCount(), 5);
        e.editor->resize(1200, 800);
        e.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.editor.get()));
        e.editor->showEntire();
        e.editor->zoomQuor(e.editor->zoomValue());
        save(e.editor->grab().toImage(), QStringLiteral("collapsed.png"));

        e.editor->expandAll();
        e.editor->showEntire();
        QCOMPARE(spearCount(*e.editor), 40);
        save(e.editor->grab().toImage(), QStringLiteral("expanded.png"));

        e.editor->fullSize();
        // Found only while its level is shown, so this has to follow expandAll.
        SpearItem* spear = e.spear(QStringLiteral("n16"));
        QVERIFY(spear);
        spear->setSelected(true);
        e.editor->view()->centerOn(spear);
        // The position is worked out after centerOn, since scrolling changes what mapFromScene
        // returns. The result is in viewport coordinates, so the move goes to the viewport and not
        // to the view.
        QTest::mouseMove(e.editor->view()->viewport(),
                         e.editor->view()->mapFromScene(
                             spear->textItem()->mapToScene(spear->textItem()->boundingRect().center())));
        // Runs the event loop for a moment so that the hover is handled and painted before the
        // grab.
        QTest::qWait(50);
        save(e.editor->grab().toImage(), QStringLiteral("hovered_selected.png"));

        SpearItem* target = e.spear(QStringLiteral("n15"));
        target->setLinked(true, 1);
        target->update();
        e.editor->view()->centerOn(target);
        save(e.editor->grab().toImage(), QStringLiteral("drag_marker.png"));
        // The marker was set by hand, without a drag that would clear it.
        target->setLinked(false, 0);
    }

    void styleDialogPicture() {
        SpearStyle style;
        style.setTextColor(SpearStyle::ssNormal, QColor(30, 90, 200));
        style.setTextBkColor(SpearStyle::ssNormal, QColor(240, 240, 200));
        SpearStyleDialog dialog(style, true, nullptr);
        dialog.updatePreview();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        save(dialog.grab().toImage(), QStringLiteral("style_dialog.png"));
    }

private:
    // The trailing slash matters, as save appends the bare file name.
    static QString folder() { return QStringLiteral(QV_BUILD_DIR "/screenshots/diagram/"); }
    // A failed QVERIFY returns from this helper and not from the calling test: the failure is
    // recorded, the file is not written, and the caller goes on to its next picture.
    static void save(const QImage& image, const QString& name) {
        QVERIFY(hasInk(image));
        QVERIFY(image.save(folder() + name));
    }
};

QTEST_MAIN(tst_DiagramScreens)
#include "tst_DiagramScreens.moc"
