/*
 * Keeps the page edit, the page count and the four buttons in step. A change of the edit's text,
 * typed or set by code, runs the textChanged slot, which decides which buttons are enabled and
 * which images they show. Clicks and the return key end in askFor, which updates the edit and then
 * emits pageIndexChange. setPageCount and setCurrentPage do not emit it, so their callers load the
 * page themselves. A new count has to be stored before the edit is touched, because the slot
 * compares the two.
 */
#include "im/history/Change_page.h"

#include "app/CommonUtils.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

namespace {

QPushButton* pageButton(QWidget* parent, const char* name, int w, int h) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(w, h);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// An unusable button gets the image with a U before the extension: "firstpage" becomes
// firstpageU.png. The rule selects the button by its object name, so the name has to be set
// beforehand.
void setLook(QPushButton* button, const char* image, bool usable) {
    button->setStyleSheet(QStringLiteral("QPushButton#") + button->objectName() +
                          QStringLiteral(" {border-image: url(:/message_manager/message_manager/") +
                          QLatin1String(image) + (usable ? QString() : QStringLiteral("U")) +
                          QStringLiteral(".png);}"));
}

} // namespace

Change_page::Change_page(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Change_page"));
    resize(252, 34);
    setWindowTitle(QStringLiteral("Form"));
    QFont yahei = font();
    yahei.setFamily(QStringLiteral("Microsoft YaHei"));

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_3"));
    outer->setSpacing(10);
    outer->setContentsMargins(4, 4, 34, 4);
    outer->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_first = pageButton(this, "cp_firstpage_pushButton", 13, 16);
    outer->addWidget(m_first);

    auto* middle = new QHBoxLayout;
    middle->setObjectName(QStringLiteral("horizontalLayout"));
    middle->setSpacing(14);
    middle->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(middle);
    m_previous = pageButton(this, "cp_previouspage_pushButton", 10, 16);
    middle->addWidget(m_previous);
    auto* number = new QHBoxLayout;
    number->setObjectName(QStringLiteral("horizontalLayout_2"));
    number->setSpacing(6);
    number->setContentsMargins(0, 0, 0, 0);
    middle->addLayout(number);
    auto* the = new QLabel(tr("第"), this);
    the->setObjectName(QStringLiteral("the_label"));
    the->setFont(yahei);
    number->addWidget(the);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("cp_pageindex_lineEdit"));
    m_edit->setFixedSize(32, 22);
    m_edit->setFont(yahei);
    m_edit->setAlignment(Qt::AlignCenter);
    number->addWidget(m_edit);
    m_pageLabel = new QLabel(QStringLiteral("页/127页"), this);
    m_pageLabel->setObjectName(QStringLiteral("page_label"));
    m_pageLabel->setFont(yahei);
    number->addWidget(m_pageLabel);
    m_next = pageButton(this, "cp_nextpage_pushButton", 10, 16);
    middle->addWidget(m_next);
    m_final = pageButton(this, "cp_finalpage_pushButton", 13, 16);
    outer->addWidget(m_final);
    // Matches the slot names to the children's object names, so the buttons and the edit must
    // exist and be named by now. It also has to come before setCurrentPage(1) below, whose text
    // change disables all four buttons through the slot.
    QMetaObject::connectSlotsByName(this);

    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/messagemanager.qss")));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_first->setToolTip(tr("第一页"));
    m_previous->setToolTip(tr("上一页"));
    m_next->setToolTip(tr("下一页"));
    m_final->setToolTip(tr("最后页"));
    m_pageCount = 1;
    setCurrentPage(1);
}

// With a count of 7 the edit reads 7 and just the two backward buttons are enabled; with a count
// of 1 none is.
void Change_page::setPageCount(int count) {
    m_pageCount = count;
    setCurrentPage(count);
    m_pageLabel->setText(tr("页/%1页").arg(count));
}

// QLineEdit emits textChanged only when the text differs. If the edit reads 5 of 9 and the count
// becomes 5, setText would emit nothing and the forward buttons would stay enabled, hence the
// direct call.
void Change_page::setCurrentPage(int page) {
    const QString text = QString::number(page);
    if (m_edit->text() == text)
        on_cp_pageindex_lineEdit_textChanged(text); // the count may have changed under the same number
    else
        m_edit->setText(text);
}

int Change_page::currentPageNumber() const { return m_edit->text().toInt(nullptr, 10); }

void Change_page::setBackwardUsable(bool usable) {
    setLook(m_first, "firstpage", usable);
    setLook(m_previous, "prepage", usable);
}

void Change_page::setForwardUsable(bool usable) {
    setLook(m_next, "nextpage", usable);
    setLook(m_final, "finalpage", usable);
}

void Change_page::on_cp_pageindex_lineEdit_textChanged(const QString& arg1) {
    const int d = arg1.toInt(nullptr, 10);
    const int n = m_pageCount;
    bool backward;
    bool forward;
    // Tested first because page 1 of 1 also satisfies the next branch, which would enable the
    // forward buttons.
    if (n == 1) {
        backward = forward = false;
    } else if (d == 1) {
        backward = false;
        forward = true;
    } else if (d == n) {
        backward = true;
        forward = false;
    } else if (d > 1 && d < n) {
        backward = forward = true;
    } else {
        // Text that is no page, such as an empty edit, 0, or 9 of 7, leaves the buttons as they
        // were while the user is still typing.
        return;
    }
    setBackwardUsable(backward);
    setForwardUsable(forward);
    m_first->setEnabled(backward);
    m_previous->setEnabled(backward);
    m_next->setEnabled(forward);
    m_final->setEnabled(forward);
}

void Change_page::askFor(int page) {
    setCurrentPage(page);
    emit pageIndexChange(page);
}

void Change_page::on_cp_firstpage_pushButton_clicked() { askFor(1); }
void Change_page::on_cp_previouspage_pushButton_clicked() { askFor(currentPageNumber() - 1); }
void Change_page::on_cp_nextpage_pushButton_clicked() { askFor(currentPageNumber() + 1); }
void Change_page::on_cp_finalpage_pushButton_clicked() { askFor(m_pageCount); }

// Typed numbers are brought into range before they are asked for: with 7 pages, 9 becomes 7, and
// 0, a negative number or text that is no number becomes 1.
void Change_page::on_cp_pageindex_lineEdit_returnPressed() {
    int page = currentPageNumber();
    if (page >= m_pageCount)
        page = m_pageCount;
    else if (page <= 0)
        page = 1;
    askFor(page);
}
