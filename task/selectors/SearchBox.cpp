/*
 * Changes of the text drive the box: slotChangFocusLineEditColor makes the popup on demand in mode
 * 0, hands it the text and puts the focus back in the field. Typing, setSearchText and the clean
 * button get there through textChanged, while Return and, in mode 0, the search button call it
 * directly. m_popup becomes null again when the popup is destroyed, so the handlers test it before
 * use.
 */
#include "task/selectors/SearchBox.h"

#include "app/CommonUtils.h"
#include "task/selectors/AdvancedSearchWidget.h"
#include "ui_SearchBox.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QStyleFactory>

namespace {

// setStyle leaves the ownership with the caller, so the style is made a child of the widget and
// dies with it. If the factory knows no such style, the widget keeps the one it has.
void giveFusion(QWidget* w) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        fusion->setParent(w);
        w->setStyle(fusion);
    }
}

} // namespace

SearchBox::SearchBox(int mode, const WebViewDeps& deps, UserStoreSource& stores, QWidget* parent)
    : QWidget(parent), ui(new Ui::SearchBox), m_mode(mode), m_webViews(deps), m_stores(stores) {
    ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/desktop.qss")));
    ui->searchClean->hide();
    ui->searchbtn->setIconSize(ui->searchbtn->size());
    giveFusion(ui->search);
    giveFusion(ui->searchframe);
    if (mode == 0)
        ui->search->setPlaceholderText(tr("输入关键字搜索......"));
    else if (mode == 1)
        ui->search->setPlaceholderText(tr("输入关键字搜索同事圈......"));
    ui->search->installEventFilter(this);
    connect(ui->search, &QLineEdit::textChanged, this, &SearchBox::slotChangFocusLineEditColor);
}

SearchBox::~SearchBox() {
    // The popup is made without a parent, so the box has to close it itself.
    if (m_popup)
        m_popup->close();
    delete ui;
}

QLineEdit* SearchBox::lineEdit() const { return ui->search; }
QPushButton* SearchBox::searchButton() const { return ui->searchbtn; }
QPushButton* SearchBox::cleanButton() const { return ui->searchClean; }

void SearchBox::setSearchText(const QString& text) { ui->search->setText(text); }

void SearchBox::setSearchFontStyle(QFont::Style style) {
    QFont f = ui->search->font();
    f.setStyle(style);
    ui->search->setFont(f);
}

void SearchBox::slotChangFocusLineEditColor(QString str) {
    ui->search->setStyleSheet(QStringLiteral("QLineEdit#search{color:#d5dce8}"));
    if (m_mode == 0) {
        if (!m_popup) {
            m_popup = new AdvancedSearchWidget(m_webViews, m_stores, nullptr);
            connect(m_popup, &QObject::destroyed, this, &SearchBox::slotadvancedSearchWidgetDistroy);
        }
        m_popup->setHostSize(window()->size());
        m_popup->setSearchText(str);
        // An empty text is still passed to the popup above, but does not open it.
        if (!str.isEmpty() && m_popup)
            m_popup->showBelow(this);
    }
    // Keeps the keyboard with the field after the popup was shown. OtherFocusReason does not
    // select the text, so the next key typed does not replace it.
    window()->activateWindow();
    ui->search->setFocus(Qt::OtherFocusReason);
}

// QLineEdit emits returnPressed before editingFinished, so the full search is asked for before
// on_search_editingFinished calls closeUnlessHovered.
void SearchBox::on_search_returnPressed() {
    slotChangFocusLineEditColor(ui->search->text());
    if (m_popup)
        m_popup->openFullSearch();
}

void SearchBox::on_searchbtn_clicked() {
    // Mode 1 asks even with an empty keyword; mode 0 ignores a click on an empty field.
    if (m_mode == 1) {
        emit colleagueCircleSearchAsked(ui->search->text());
    } else if (m_mode == 0 && !ui->search->text().isEmpty()) {
        slotChangFocusLineEditColor(ui->search->text());
    }
}

void SearchBox::on_search_editingFinished() {
    if (ui->search->text().isEmpty())
        ui->searchClean->hide();
    if (m_popup)
        m_popup->closeUnlessHovered();
}

void SearchBox::on_search_textEdited(QString arg1) {
    Q_UNUSED(arg1)
    ui->searchClean->hide();
}

void SearchBox::on_searchClean_clicked() {
    ui->search->clear();
    ui->searchClean->hide();
}

void SearchBox::slotadvancedSearchWidgetDistroy() { m_popup = nullptr; }

bool SearchBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->search && event->type() == QEvent::MouseButtonDblClick) {
        // The field's own handling would select just the word under the pointer; returning true
        // keeps the event from it.
        ui->search->selectAll();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// A popup that was moved away slides back under the box.
void SearchBox::paintEvent(QPaintEvent* event) {
    if (m_popup) {
        auto* slide = new QPropertyAnimation(m_popup, "pos");
        slide->setStartValue(m_popup->pos());
        // The global point at the box's lower left corner: a box 30 high at (100, 50) sends the
        // popup to (100, 80).
        slide->setEndValue(mapToGlobal(QPoint(0, height())));
        slide->setDuration(200);
        slide->setLoopCount(1);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
    QWidget::paintEvent(event);
}
