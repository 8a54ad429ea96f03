/*
 * Runs the message dialog and gathers its answer in one word, m_result. The radio and check box
 * slots keep their bits current while the box is open; a button adds its own bit in finishWith,
 * which signals the word and ends the dialog with it. Closing the box signals 0 instead and leaves
 * exec() answering 0. Everything optional starts hidden, so setButtons must be called for buttons
 * to appear.
 */
#include "ui/frame/QvMessageBox.h"

#include "app/CommonUtils.h"
#include "app/UrlOpener.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui/frame/UpperFrame.h"
#include "ui_QvMessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

// One style object serves all boxes, because QWidget::setStyle doesn't take ownership. The
// application owns it, so it outlives each box. It may be null if the style can't be created, and
// callers must check.
static QStyle* fusionStyle() {
    static QStyle* style = [] {
        QStyle* s = QStyleFactory::create(QStringLiteral("Fusion"));
        if (s)
            s->setParent(qApp);
        return s;
    }();
    return style;
}

QvMessageBox::QvMessageBox(QWidget* parent) : QDialog(parent), ui(new Ui::QvMessageBox) {
    ui->setupUi(this);
    m_titleFrame = new UpperFrame(this);
    const QString sheet = readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss"));
    setWindowModality(Qt::ApplicationModal);
    // Must come before the first show, since changing the flags hides a visible window. The
    // frameless, translucent window lets paintEvent draw its own soft border.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(sheet);
    // Word and radio are set together: the radio slots listen to clicked, which setChecked doesn't
    // emit, so the word wouldn't follow by itself.
    m_result = SecondRadio;
    ui->mb_secondradiobutton->setChecked(true);

    connect(ui->mb_firstbutton, &QPushButton::clicked, this, &QvMessageBox::Yesclose);
    connect(ui->mb_secondbutton, &QPushButton::clicked, this, &QvMessageBox::Noclose);
    connect(ui->mb_thirdbutton, &QPushButton::clicked, this, &QvMessageBox::okClose);
    connect(ui->mb_firstcheckbox, &QCheckBox::stateChanged, this, &QvMessageBox::checkBox);
    connect(ui->mb_firstradiobutton, &QRadioButton::clicked, this, &QvMessageBox::firstRadioButton);
    connect(ui->mb_secondradiobutton, &QRadioButton::clicked, this, &QvMessageBox::secondRadioButton);
    connect(m_titleFrame->closeButton(), &QPushButton::clicked, this, &QvMessageBox::defaultClose);

    ui->mb_firstbutton->hide();
    ui->mb_secondbutton->hide();
    ui->mb_thirdbutton->hide();
    ui->mb_firstcheckbox->hide();
    ui->mb_groupframe->hide();
    ui->uplayout->addWidget(m_titleFrame);
    setWindowTitle(QStringLiteral("提示信息"));
    if (QStyle* s = fusionStyle())
        ui->hum_lower_frame->setStyle(s);
}

QvMessageBox::~QvMessageBox() {
    // The stylers from setButtons are freed here. Deleting ui frees only the struct of pointers;
    // the widgets are children of the dialog.
    qDeleteAll(m_stylers);
    delete ui;
}

QPushButton* QvMessageBox::firstButton() const { return ui->mb_firstbutton; }
QPushButton* QvMessageBox::secondButton() const { return ui->mb_secondbutton; }
QPushButton* QvMessageBox::thirdButton() const { return ui->mb_thirdbutton; }

// The title goes to two places: the window itself and the drawn strip, as a frameless window has
// no title bar.
void QvMessageBox::setWinTitle(const QString& title) {
    setWindowTitle(title);
    m_titleFrame->setTitle(title);
}

void QvMessageBox::setTitleIcon(const QIcon& icon) { m_titleFrame->setIcon(icon); }

void QvMessageBox::setIcon(const QIcon& icon) {
    m_icon = icon;
    ui->mb_grouplabel->setPixmap(icon.pixmap(40, 40));
}

void QvMessageBox::setYesText(const QString& text) { ui->mb_firstbutton->setText(text); }
void QvMessageBox::setNoText(const QString& text) { ui->mb_secondbutton->setText(text); }
void QvMessageBox::setOkText(const QString& text) { ui->mb_thirdbutton->setText(text); }
void QvMessageBox::setCheckText(const QString& text) { ui->mb_firstcheckbox->setText(text); }
void QvMessageBox::setFirstRadioText(const QString& text) { ui->mb_firstradiobutton->setText(text); }
void QvMessageBox::setSecondRadioText(const QString& text) { ui->mb_secondradiobutton->setText(text); }

void QvMessageBox::setButtons(int flags) {
    QList<QPushButton*> shown;
    QPushButton* const buttons[3] = {ui->mb_firstbutton, ui->mb_secondbutton, ui->mb_thirdbutton};
    for (int i = 0; i < 3; ++i) {
        // Bits 0 to 2 match ShowFirst, ShowSecond and ShowThird, so 0x0B shows the first two
        // buttons and the check box. Flags only show things; a later call with fewer bits hides
        // nothing.
        if (flags & (1 << i)) {
            buttons[i]->show();
            shown.append(buttons[i]);
        }
    }
    if (flags & ShowCheckBox)
        ui->mb_firstcheckbox->show();
    if (flags & ShowRadioRow)
        ui->mb_groupframe->show();
    m_stylers.append(new ResultPbStyle(shown));
}

void QvMessageBox::setChecked(bool checked) {
    if (ui->mb_firstcheckbox->isChecked() == checked)
        return;
    ui->mb_firstcheckbox->setChecked(checked);
    // The stateChanged connection has already run checkBox() by now; this leaves the bit at the
    // same value.
    if (checked)
        m_result |= CheckBoxChecked;
    else
        m_result &= ~CheckBoxChecked;
}

bool QvMessageBox::isChecked() const { return ui->mb_firstcheckbox->isChecked(); }
int QvMessageBox::checkState() const { return ui->mb_firstcheckbox->checkState(); }

void QvMessageBox::setFirstRadioChecked(bool checked) {
    if (ui->mb_firstradiobutton->isChecked() == checked)
        return;
    ui->mb_firstradiobutton->setChecked(checked);
    m_result = (m_result | FirstRadio) & ~SecondRadio;
}

void QvMessageBox::setSecondRadioChecked(bool checked) {
    if (ui->mb_secondradiobutton->isChecked() == checked)
        return;
    ui->mb_secondradiobutton->setChecked(checked);
    m_result = (m_result | SecondRadio) & ~FirstRadio;
}

bool QvMessageBox::isFirstRadioChecked() const { return ui->mb_firstradiobutton->isChecked(); }
bool QvMessageBox::isSecondRadioChecked() const { return ui->mb_secondradiobutton->isChecked(); }

void QvMessageBox::setCloseEnabled(bool enabled) {
    if (m_titleFrame)
        m_titleFrame->closeButton()->setEnabled(enabled);
}

// Hides or shows the whole lower frame, whatever setButtons showed inside it.
void QvMessageBox::setButtonRowVisible(bool visible) { ui->hum_lower_frame->setVisible(visible); }
void QvMessageBox::addContentWidget(QWidget* widget) { ui->addlayout->addWidget(widget); }

// The dialog takes over the layout, which must not belong to another widget or layout yet. The
// size is fixed for the whole box, not for the content alone.
void QvMessageBox::setContentLayout(QLayout* layout, int width, int height) {
    setFixedSize(width, height);
    ui->addlayout->addLayout(layout);
}

// The host is required too, so "http:" alone is refused, as is a "file:" address.
bool QvMessageBox::isOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// Any other link is dropped silently; the caller gets no sign of it.
void QvMessageBox::OpenExternalBrowser(QUrl url) {
    if (isOpenableLink(url))
        UrlOpener::openUrl(url);
}

// The button's bit joins the radio and check bits: 0x20 becomes 0x21 for the first button.
// Listeners get the word before done() hides the box and makes it the return value of exec().
// done() sends no close event, so the 0 from closeEvent doesn't follow.
void QvMessageBox::finishWith(int bit) {
    m_result |= bit;
    emit sig_MessageboxResult(m_result);
    done(m_result);
}

void QvMessageBox::Yesclose() { finishWith(FirstButton); }
void QvMessageBox::Noclose() { finishWith(SecondButton); }
void QvMessageBox::okClose() { finishWith(ThirdButton); }

void QvMessageBox::checkBox(int state) {
    if (state == Qt::Checked)
        m_result |= CheckBoxChecked;
    else
        m_result &= ~CheckBoxChecked;
}

// Swaps one radio bit for the other and keeps the rest: 0x28 becomes 0x18, with the tick still
// set.
void QvMessageBox::firstRadioButton(bool state) {
    if (state)
        m_result = (m_result | FirstRadio) & ~SecondRadio;
}

void QvMessageBox::secondRadioButton(bool state) {
    if (state)
        m_result = (m_result | SecondRadio) & ~FirstRadio;
}

// Goes through closeEvent, so the answer is 0 even though m_result still holds its radio and check
// bits.
void QvMessageBox::defaultClose() { close(); }

// The radio and check bits stay, as their widgets keep their state between runs: 0x29 becomes
// 0x28.
void QvMessageBox::showEvent(QShowEvent* event) {
    // A box run again must not answer with the button of its previous run.
    m_result &= ~(FirstButton | SecondButton | ThirdButton);
    QDialog::showEvent(event);
}

void QvMessageBox::closeEvent(QCloseEvent* event) {
    // Zero can't be mistaken for a button, since finishWith always sets a button bit.
    emit sig_MessageboxResult(0);
    QDialog::closeEvent(event);
}

void QvMessageBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QColor color(147, 147, 147);
    // Draws ten outlines, each one pixel further out and fainter. Alpha falls from 150 to 90 at
    // the second ring and 3 at the seventh; from the eighth the formula goes below zero, hence the
    // clamp.
    for (int i = 0; i < 10; ++i) {
        color.setAlpha(std::max(0, static_cast<int>(150 - 60 * std::sqrt(double(i)))));
        p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        p.drawRoundedRect(QRect(10 - i, 10 - i, width() - 24 + 2 * i, height() - 24 + 2 * i), 8, 8);
    }
    // The painter must be finished before the base class paints on the same widget.
    p.end();
    QDialog::paintEvent(event);
}
