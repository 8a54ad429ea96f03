// The tool bar's visibility operations and signals, and the font panel's initial values.
#include <QtTest>

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/chatwin/page/FontSettingWidget.h"
#include "im/chatwin/page/MsgToolBarWidget.h"

#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QPushButton>
#include <QSettings>
#include <QStyleOptionComboBox>

namespace {
// Visible buttons by form number (1..12).
QList<int> shown(const MsgToolBarWidget& bar) {
    QList<int> out;
    const QList<QPushButton*> b = bar.buttons();
    for (int i = 0; i < b.size(); ++i) {
        // isHidden() is used because the bar itself is never shown: isVisible() would be false for
        // every button, while isHidden() tells only whether the button was hidden explicitly.
        if (!b.at(i)->isHidden())
            out << i + 1;
    }
    return out;
}
} // namespace

class tst_MsgToolBarWidget : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before the first init(), so the user ids are already set when init() asks
    // for the path of the settings file.
    void initTestCase() {
        setApiUserId("me");
        setUserId("me");
    }
    // Runs before each case and each data row. Removing the settings file keeps bold, italic or
    // underline stored by one row from leaking into the next.
    void init() { QFile::remove(userFilePath(1)); }
    void visibility_data();
    void visibility();
    void buttonSignals();
    void fontPanelStartsFromStyleAndSettings_data();
    void fontPanelStartsFromStyleAndSettings();
    void fontSizeBoxShowsItsWholeNumber();
};

// The steps are applied from left to right, so a row also tests their order. A fresh bar hides
// only button 12. Hiding the actions leaves 11 alone, and the basic step then brings back 1, 2, 6,
// 8 and 9 but not 3, 4 or 10, which the earlier peer step had shown.
void tst_MsgToolBarWidget::visibility_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("visible");
    QTest::newRow("fresh") << "" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    QTest::newRow("one-to-one") << "peer" << QList<int>{1, 2, 3, 4, 6, 8, 9, 10, 11};
    QTest::newRow("customer service") << "peer,nogroup" << QList<int>{1, 2, 3, 4, 6, 9, 10, 11};
    QTest::newRow("group") << "nopeer" << QList<int>{1, 2, 4, 6, 8, 9, 11};
    QTest::newRow("cannot send") << "peer,hide" << QList<int>{11};
    QTest::newRow("hide then basic") << "peer,hide,basic" << QList<int>{1, 2, 6, 8, 9, 11};
}

void tst_MsgToolBarWidget::visibility() {
    QFETCH(QString, steps);
    QFETCH(QList<int>, visible);
    MsgToolBarWidget bar;
    // Skipping empty parts makes the empty string of the fresh row mean no steps at all. A step
    // name that matches no branch is ignored, so new names need a branch here.
    for (const QString& s : steps.split(',', Qt::SkipEmptyParts)) {
        if (s == "peer")
            bar.setPeerButtonsVisible(true);
        else if (s == "nopeer")
            bar.setPeerButtonsVisible(false);
        else if (s == "nogroup")
            bar.setCreateGroupVisible(false);
        else if (s == "hide")
            bar.hideActionButtons();
        else if (s == "basic")
            bar.showBasicButtons();
    }
    QCOMPARE(shown(bar), visible);
}

// List positions are one below the form numbers. Button 1 is checkable and reports true, then
// false; button 2 reports false on a click. Buttons 11 and 12 share one signal, hence the count of
// 2. Button 12 is hidden on a fresh bar, but click() works on a hidden button as long as it is
// enabled.
void tst_MsgToolBarWidget::buttonSignals() {
    MsgToolBarWidget bar;
    QSignalSpy font(&bar, &MsgToolBarWidget::fontSettingBtnClicked);
    QSignalSpy emo(&bar, &MsgToolBarWidget::emoticonBtnClicked);
    QSignalSpy record(&bar, &MsgToolBarWidget::recordBtnClicked);
    bar.buttons().at(0)->click();
    bar.buttons().at(0)->click();
    bar.buttons().at(1)->click();
    bar.buttons().at(10)->click();
    bar.buttons().at(11)->click();
    QCOMPARE(font.count(), 2);
    QCOMPARE(font.at(0).first().toBool(), true);
    QCOMPARE(font.at(1).first().toBool(), false);
    QCOMPARE(emo.count(), 1);
    QCOMPARE(emo.first().first().toBool(), false);
    QCOMPARE(record.count(), 2);
}

void tst_MsgToolBarWidget::fontPanelStartsFromStyleAndSettings_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("sizeShown");
    QTest::addColumn<QString>("stored");      // key=value pairs
    QTest::addColumn<QList<bool>>("pressed"); // bold, italic, underline
    QTest::newRow("size in list, nothing stored") << 14 << "14"
                                                  << "" << QList<bool>{false, false, false};
    // 23 is not among the sizes offered, so the box shows 9 instead of adding an entry; the list
    // keeps its 27 entries in every row.
    QTest::newRow("size not in list") << 23 << "9"
                                      << "" << QList<bool>{false, false, false};
    QTest::newRow("italic stored") << 10 << "10"
                                   << "fontitalic=true" << QList<bool>{false, true, false};
    QTest::newRow("bold and underline")
        << 72 << "72"
        << "fontbold=true,fontunderline=true,fontitalic=false" << QList<bool>{true, false, true};
}

void tst_MsgToolBarWidget::fontPanelStartsFromStyleAndSettings() {
    QFETCH(int, size);
    QFETCH(QString, sizeShown);
    QFETCH(QString, stored);
    QFETCH(QList<bool>, pressed);
    {
        // The braces matter: the QSettings object is destroyed at their end, which writes the
        // values to the file before the panel reads them.
        QSettings s(userFilePath(1), QSettings::IniFormat);
        for (const QString& kv : stored.split(',', Qt::SkipEmptyParts))
            s.setValue(kv.section('=', 0, 0), kv.section('=', 1) == "true");
    }
    MsgFontStyle style;
    style.pointSize = size;
    FontSettingWidget panel(style);
    QCOMPARE(panel.sizeBox()->count(), 27);
    QCOMPARE(panel.sizeBox()->currentText(), sizeShown);
    QCOMPARE(panel.boldButton()->isChecked(), pressed.at(0));
    QCOMPARE(panel.italicButton()->isChecked(), pressed.at(1));
    QCOMPARE(panel.underlineButton()->isChecked(), pressed.at(2));
    // The spies are attached after construction, so signals from setting the initial values are
    // not counted.
    QSignalSpy sizeChanged(&panel, &FontSettingWidget::fontSizeChanged);
    QSignalSpy bold(&panel, &FontSettingWidget::fontBoldBtnClicked);
    // 28 has to be in the list, since setCurrentText() on a box that is not editable ignores
    // unknown text. No row starts at 28, so this is a real change each time and gives exactly one
    // signal.
    panel.sizeBox()->setCurrentText("28");
    panel.boldButton()->click();
    QCOMPARE(sizeChanged.count(), 1);
    QCOMPARE(sizeChanged.first().first().toString(), QString("28"));
    // The click flips the button, so the reported state is the opposite of the one loaded from the
    // settings.
    QCOMPARE(bold.first().first().toBool(), !pressed.at(0));
}

// The macro needs only the class declaration, so a test slot may still be defined below it. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_MsgToolBarWidget)
void tst_MsgToolBarWidget::fontSizeBoxShowsItsWholeNumber() {
    // The 50-pixel size box on its own plate with its arrow: the number it shows fits beside
    // the arrow, and the box is the plate, not a stretched tile.
    MsgFontStyle style;
    style.pointSize = 16;
    FontSettingWidget panel(style);
    panel.resize(420, 34);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/chatpage/");
    QDir().mkpath(dir);
    // The picture is saved for looking at; no check below reads it.
    panel.grab().save(dir + QStringLiteral("font-panel.png"));
    QComboBox* box = panel.sizeBox();
    // The option is filled by hand because QComboBox::initStyleOption() is protected. The style
    // needs the box's rectangle, font and state to work out the edit field that remains beside the
    // arrow.
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.currentText = box->currentText();
    const QRect text =
        box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    QVERIFY2(box->fontMetrics().horizontalAdvance(box->currentText()) <= text.width(),
             qPrintable(QStringLiteral("%1 in %2 px").arg(box->currentText()).arg(text.width())));
    // Two points are sampled from the drawn box: the top edge a third of the way along, away from
    // corners and arrow, which must be darker than 245, and one 3 pixels in at half height, which
    // must be pure white.
    const QImage plate = box->grab().toImage();
    // A thin edge around a white field.
    QVERIFY(plate.pixelColor(plate.width() / 3, 0).lightness() < 245);
    QCOMPARE(plate.pixelColor(3, plate.height() / 2), QColor(Qt::white));
}

#include "tst_MsgToolBarWidget.moc"
