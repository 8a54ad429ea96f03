/*
 * Builds a popup whose rows are persons and reports the picked one through
 * sigGetSubordinateSelect. The constructor merges the two sources into m_persons, a map keyed by
 * user id, and slotSearchTextChanged rebuilds the visible rows from that map for each search text,
 * fitting the popup's height to them. A row carries the name as its text and the user id under
 * WhatsThisRole, so a click needs no lookup. The strip at the bottom goes through eventFilter and
 * emits the same signal with the signed-in user's own name and id.
 */
#include "task/pages/TaskMorePersonList.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"

TaskMorePersonList::TaskMorePersonList(QWidget* parent, const QList<Im_UserItemData*>& authorising)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TaskMorePersonList"));
    resize(295, 281);
    auto tr = [](const char* text) { return QCoreApplication::translate("TaskMorePersonList", text); };
    setWindowTitle(tr("Form"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("tmp_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto* v = new QVBoxLayout(frame);
    v->setObjectName(QStringLiteral("verticalLayout"));
    v->setSpacing(0);
    v->setContentsMargins(0, 0, 0, 0);
    QFont yahei(QStringLiteral("Microsoft YaHei UI"));
    auto* explain = new QLabel(tr("   选择人员查看任务"), frame);
    explain->setObjectName(QStringLiteral("tmp_explainLabel"));
    explain->setFixedHeight(30);
    explain->setFont(yahei);
    explain->setAlignment(Qt::AlignCenter);
    v->addWidget(explain);
    auto* searchFrame = new QFrame(frame);
    searchFrame->setObjectName(QStringLiteral("tmp_searchFrame"));
    searchFrame->setFixedHeight(30);
    auto* searchLayout = new QHBoxLayout(searchFrame);
    searchLayout->setObjectName(QStringLiteral("searchLayout"));
    searchLayout->setSpacing(0);
    searchLayout->setContentsMargins(12, 0, 12, 0);
    m_search = new QLineEdit(searchFrame);
    m_search->setObjectName(QStringLiteral("tmp_searchLineEdit"));
    m_search->setFixedHeight(26);
    m_search->setFont(yahei);
    m_search->setPlaceholderText(tr("输入关键字搜索……"));
    searchLayout->addWidget(m_search);
    auto* searchLabel = new QLabel(searchFrame);
    searchLabel->setObjectName(QStringLiteral("searchLabel"));
    searchLabel->setFixedSize(20, 20);
    searchLayout->addWidget(searchLabel);
    v->addWidget(searchFrame);
    auto* listLayout = new QHBoxLayout;
    listLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    listLayout->setSpacing(0);
    listLayout->setContentsMargins(12, 2, 12, 2);
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("personlistWidget"));
    listLayout->addWidget(m_list);
    v->addLayout(listLayout);
    m_returnFrame = new QFrame(frame);
    m_returnFrame->setObjectName(QStringLiteral("tmp_returnFrame"));
    m_returnFrame->setFixedHeight(30);
    auto* back = new QHBoxLayout(m_returnFrame);
    back->setObjectName(QStringLiteral("horizontalLayout"));
    back->setSpacing(5);
    back->setContentsMargins(0, 0, 0, 0);
    back->addStretch();
    auto* backIcon = new QLabel(m_returnFrame);
    backIcon->setObjectName(QStringLiteral("tmp_returnLabel"));
    backIcon->setFixedSize(17, 17);
    back->addWidget(backIcon);
    auto* backText = new QLabel(tr("我的任务"), m_returnFrame);
    backText->setObjectName(QStringLiteral("tmp_returnFontLabel"));
    backText->setFixedHeight(30);
    backText->setFont(yahei);
    backText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    back->addWidget(backText);
    back->addStretch();
    v->addWidget(m_returnFrame);

    // Style sheets can select widgets by object name, so renaming one of the names set above can
    // silently drop its styling.
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/taskwork.qss")));
    setWindowFlags(Qt::Popup);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list takes no focus, so typing stays in the search box after a row is clicked.
    m_list->setFocusPolicy(Qt::NoFocus);

    QList<Im_UserItemData*> subordinates;
    // Without the manager the subordinates stay empty and just the authorising persons are
    // offered. The item pointers are read here and not kept, since Person holds its own strings.
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        hub->usersManagedBy(getUserId(), subordinates);
    m_persons = collectPersons(subordinates, authorising);

    connect(m_search, &QLineEdit::textChanged, this, &TaskMorePersonList::slotSearchTextChanged);
    connect(m_list, &QListWidget::itemClicked, this, &TaskMorePersonList::slotitemClicked);
    // A QFrame has no click signal, so its mouse presses are caught by the filter. The icon and
    // text labels on it ignore presses, which then reach the frame as well.
    m_returnFrame->installEventFilter(this);
    m_search->setFocus(Qt::OtherFocusReason);
    // Connecting the search box emits nothing, so the first fill is called by hand; empty text
    // lets every person through and also sets the starting height.
    slotSearchTextChanged(QString());
}

TaskMorePersonList::~TaskMorePersonList() = default;

QMap<QString, TaskMorePersonList::Person>
TaskMorePersonList::collectPersons(const QList<Im_UserItemData*>& subordinates,
                                   const QList<Im_UserItemData*>& authorising) {
    // Rows in ascending order of the user id; a person both below the user and authorising him
    // is one row. Persons whose names read alike stay apart.
    QMap<QString, Person> persons;
    // The authorising list comes second, so for an id found in both its entry replaces the
    // subordinate's. Ids are compared as text: "10" comes before "9". Null entries are skipped.
    for (const QList<Im_UserItemData*>* list : {&subordinates, &authorising})
        for (const Im_UserItemData* u : *list)
            if (u)
                persons.insert(u->id(),
                               Person{u->id(), u->simpleId(), u->name(), u->namePinyin(), u->nameInitials()});
    return persons;
}

// Filters the new persons by the text already typed, so replacing the candidates does not reset
// the user's search.
void TaskMorePersonList::setPersons(const QMap<QString, Person>& persons) {
    m_persons = persons;
    slotSearchTextChanged(m_search->text());
}

// Finds the text anywhere in a field, not just at its start, and case counts: "li" does not match
// "Li".
bool TaskMorePersonList::matches(const Person& p, const QString& text) {
    return p.name.contains(text) || p.pinyin.contains(text) || p.initials.contains(text) ||
           p.simpleId.contains(text);
}

void TaskMorePersonList::slotSearchTextChanged(QString inputStr) {
    m_list->setUpdatesEnabled(false);
    // clear() deletes the items, so a QListWidgetItem pointer must not be kept across a search
    // change.
    m_list->clear();
    for (const Person& p : qAsConst(m_persons)) {
        if (!inputStr.isEmpty() && !matches(p, inputStr))
            continue;
        // Giving the list as parent appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(p.name, m_list);
        item->setData(Qt::WhatsThisRole, p.id);
    }
    const int n = m_list->count();
    m_list->setVisible(n > 0);
    m_list->setUpdatesEnabled(true);
    // 25 pixels a row up to eight rows, after which the list scrolls. The 98 added below covers
    // the three strips of 30 and the list's margins of 2 + 2, with 4 left over: 3 rows give 75 and
    // a popup of 173, 20 rows give 200 and 298, no hit gives 98.
    const int listHeight = qMin(25 * n, 200);
    m_list->setFixedHeight(listHeight);
    setFixedHeight(listHeight + 98);
}

void TaskMorePersonList::slotitemClicked(QListWidgetItem* item) {
    if (item)
        emit sigGetSubordinateSelect(item->data(Qt::DisplayRole).toString(),
                                     item->data(Qt::WhatsThisRole).toString());
}

// Any mouse button counts, and the press is passed on rather than consumed. The base call runs
// after the signal, so a directly connected receiver must leave this object alive, or use
// deleteLater.
bool TaskMorePersonList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_returnFrame && event->type() == QEvent::MouseButtonPress)
        emit sigGetSubordinateSelect(getUserName(), getUserId());
    return QWidget::eventFilter(watched, event);
}
