/*
 * Runs the search popup from typed text to result rows and task previews. A new text fills the
 * contact and group rows at once from the user list, then starts the task search; its answer
 * stores the task rows and rebuilds the whole list, so nothing new is shown before it arrives.
 * Opening or closing a section rebuilds from the stored rows without searching again. Resting on a
 * task row reads its records on a pool thread and comes back to the GUI thread to build the
 * preview. Closing the popup destroys it together with its previews.
 */
#include "task/selectors/AdvancedSearchWidget.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "storage/UserStoreSource.h"
#include "task/selectors/AdvancedSearchHead.h"
#include "task/selectors/TaskDetailPreViewWidget.h"
#include "task/store/DBTask.h"
#include "ui_AdvancedSearchWidget.h"
#include "web/WorkWebView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QWebFrame>
#include <QWebPage>

namespace {

// These names serve as head captions, as keys of m_states and as the section tag of each row.
// AdvancedSearchBody compares with the literal "任务" to recognise a task row, so kTasks must stay
// equal to it.
const QString kContacts = QStringLiteral("联系人");
const QString kGroups = QStringLiteral("群组");
const QString kTasks = QStringLiteral("任务");

// The name is compared as typed, case included, while pinyin and initials are compared with the
// lower-cased text. Typing "WL" looks for "WL" in the name and "wl" in the other two. An empty
// text would match everyone.
template <class Item> bool searchHit(const Item* item, const QString& text, const QString& lower) {
    return item->name().contains(text) || item->namePinyin().contains(lower) ||
           item->nameInitials().contains(lower);
}

} // namespace

AdvancedSearchWidget::AdvancedSearchWidget(const WebViewDeps& deps, UserStoreSource& stores, QWidget* parent)
    : QWidget(parent), ui(new Ui::AdvancedSearchWidget), m_stores(stores), m_taskSearch(stores),
      m_webViews(deps) {
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Every close() in this class therefore ends the object: a caller must not keep using its
    // pointer, and the open or closed sections are forgotten with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/desktop.qss")));
    m_states.insert(kTasks, true);
    m_states.insert(kContacts, true);
    m_states.insert(kGroups, true);
    // A spare head outside the result layout, which is why heads() does not return it and
    // rebuildResults does not delete it. slotUserScroll gives it the content of the section being
    // scrolled.
    m_sticky = new AdvancedSearchHead(this);
    m_sticky->hide();
    connect(m_sticky, &AdvancedSearchHead::sigMoreBtnClicked, this,
            &AdvancedSearchWidget::slotMoreBtnClicked);
    connect(ui->scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &AdvancedSearchWidget::slotUserScroll);
}

QSize AdvancedSearchWidget::hostSize() const {
    // A valid m_hostSize takes precedence; otherwise the primary screen counts, and without a
    // screen a fixed size keeps the geometry sums usable.
    if (m_hostSize.isValid())
        return m_hostSize;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

AdvancedSearchWidget::~AdvancedSearchWidget() {
    // The previews are created without a parent, so Qt would not delete them along with the popup.
    for (TaskDetailPreViewWidget* w : qAsConst(m_previews))
        w->deleteLater();
    m_previews.clear();
    delete ui;
}

QWidget* AdvancedSearchWidget::resultContainer() const { return ui->scrollAreaWidgetContents; }

QList<AdvancedSearchHead*> AdvancedSearchWidget::heads() const {
    QList<AdvancedSearchHead*> out;
    // Reads the layout in display order. Spacers have no widget, and qobject_cast turns that null
    // as well as other widget types into null, so they are skipped.
    for (int i = 0; i < ui->verticalLayout_searchRes->count(); ++i)
        if (auto* h = qobject_cast<AdvancedSearchHead*>(ui->verticalLayout_searchRes->itemAt(i)->widget()))
            out << h;
    return out;
}

QList<AdvancedSearchBody*> AdvancedSearchWidget::bodies() const {
    QList<AdvancedSearchBody*> out;
    for (int i = 0; i < ui->verticalLayout_searchRes->count(); ++i)
        if (auto* b = qobject_cast<AdvancedSearchBody*>(ui->verticalLayout_searchRes->itemAt(i)->widget()))
            out << b;
    return out;
}

QString AdvancedSearchWidget::elided(const QString& text, int width) const {
    return fontMetrics().elidedText(text, Qt::ElideRight, width);
}

// An empty text closes, and so destroys, the popup instead of listing everything.
void AdvancedSearchWidget::setSearchText(const QString& text) {
    m_sticky->hide();
    if (text.isEmpty())
        close();
    else
        slotGetSearchText(text);
}

void AdvancedSearchWidget::showBelow(QWidget* anchor) {
    if (!anchor)
        return;
    // The anchor's bottom left corner in screen coordinates, as the popup is a window of its own.
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
}

void AdvancedSearchWidget::closeUnlessHovered() {
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        close();
}

void AdvancedSearchWidget::openFullSearch() { slotMoreBtnClicked(QString()); }

void AdvancedSearchWidget::slotGetSearchText(QString strSearchText) {
    m_searchText = strSearchText;
    m_contactRows.clear();
    m_groupRows.clear();
    // A new text starts again at one page, even if the previous search had been extended with
    // "显示更多".
    m_limits.insert(kTasks, kTaskPage);
    const QString lower = strSearchText.toLower();
    if (const Im_UserListManager* hub = Im_UserListManager::instance()) {
        for (const Im_UserItemData* u : hub->allUserItems())
            if (u && searchHit(u, strSearchText, lower))
                m_contactRows << SearchResultRow{kContacts, elided(u->name(), 100), u->id(), u->headImage(),
                                                 elided(u->lastMessage(), 240)};
        // Only groups of type 1 are listed; others are passed over even when their name matches.
        for (const Im_GroupItem* g : hub->allGroupItems())
            if (g && g->groupType() == 1 && searchHit(g, strSearchText, lower))
                m_groupRows << SearchResultRow{kGroups, elided(g->name(), 100), g->id(), g->headImage(),
                                               elided(g->lastMessage(), 240)};
    }
    searchTasks();
}

void AdvancedSearchWidget::searchTasks() {
    // The callback is a static function, so the popup itself travels along as the user data and is
    // cast back there.
    m_taskSearch.search(39, 0, m_searchText, m_limits.value(kTasks), 0,
                        &AdvancedSearchWidget::taskSearchCallback, this, 1);
}

void AdvancedSearchWidget::taskSearchCallback(ActTaskSearchByKeyRsp* rsp, void* userData) {
    // Without a response the old rows stay in place and the list is not rebuilt.
    if (auto* self = static_cast<AdvancedSearchWidget*>(userData); self && rsp)
        self->onTaskSearchResult(*rsp);
}

void AdvancedSearchWidget::onTaskSearchResult(const ActTaskSearchByKeyRsp& rsp) {
    m_taskRows.clear();
    // The icon number is the progress in tens, held within 0 to 10: 47 percent gives
    // RUNNING_4.png, 100 gives RUNNING_10.png, and a stray 130 also ends at 10.
    for (const TaskSearchRecord& t : rsp.page.list)
        m_taskRows << SearchResultRow{
            kTasks, elided(QStringLiteral("(%1) %2").arg(t.showId, t.managerName), 120), t.id,
            QStringLiteral(":/task/RUNNING_%1.png").arg(qBound(0, t.progressPercent / 10, 10)),
            elided(t.name, 220)};
    // The total counts all matches and may be larger than the number of rows just stored.
    m_taskTotal = rsp.page.total;
    rebuildResults();
}

void AdvancedSearchWidget::rebuildResults() {
    QVBoxLayout* list = ui->verticalLayout_searchRes;
    // takeAt hands over the layout item but not its widget, so both are disposed of separately.
    // The widget is hidden at once and deleted later, because this can run inside a signal sent by
    // one of these very heads.
    while (QLayoutItem* item = list->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The old button has just been scheduled for deletion; addTaskSection sets the pointer again
    // if a button is needed.
    m_moreButton = nullptr;
    m_listHeight = 0;
    if (m_contactRows.isEmpty() && m_groupRows.isEmpty() && m_taskRows.isEmpty()) {
        auto* none = new QLabel(tr("没有找到相关的任务，请尝试其他关键字"));
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(QStringLiteral("color: gray"));
        list->addWidget(none);
        // The text decides the width: fonts here are wider than the 240 pixels it was drawn for.
        resize(qMax(240, none->fontMetrics().horizontalAdvance(none->text()) +
                             2 * none->fontMetrics().averageCharWidth()),
               70);
        return;
    }
    for (const QString& section : {kContacts, kGroups, kTasks})
        addSectionByName(section);
    // Takes up the spare height, so that a short list stays at the top instead of being spread
    // out.
    list->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    const int needed = ui->scrollAreaWidgetContents->sizeHint().width() +
                       ui->scrollArea->verticalScrollBar()->sizeHint().width();
    // Each head and row added 40 to m_listHeight: two heads with five rows make 280. On a host 768
    // high the cap is 688, and a longer list scrolls.
    resize(qMax(440, needed), qMin(m_listHeight, hostSize().height() - 80));
}

void AdvancedSearchWidget::addSectionByName(const QString& section) {
    if (section == kTasks)
        addTaskSection();
    else
        addSection(section == kContacts ? m_contactRows : m_groupRows, section);
}

AdvancedSearchHead* AdvancedSearchWidget::makeHead(const QString& section, const QString& countText) {
    auto* head = new AdvancedSearchHead(nullptr);
    // Connected per head because the heads are made anew at every rebuild.
    connect(head, &AdvancedSearchHead::sigReSize, this, &AdvancedSearchWidget::slotHeadSizeChanged);
    connect(head, &AdvancedSearchHead::sigHeadClicked, this, &AdvancedSearchWidget::slotHeadClicked);
    head->setHeadName(section);
    head->setCountText(countText);
    ui->verticalLayout_searchRes->addWidget(head);
    m_listHeight += 40;
    return head;
}

void AdvancedSearchWidget::addBody(const SearchResultRow& row, bool task) {
    auto* body = new AdvancedSearchBody(nullptr);
    // Only task rows are tied to the preview slots; a contact or group id must not reach the task
    // store.
    if (task) {
        connect(body, &AdvancedSearchBody::sigRequestPreViewTaskInfo, this,
                &AdvancedSearchWidget::slotResponseTaskPreViewShow);
        connect(body, &AdvancedSearchBody::sigRequestPreViewTaskInfoDismiss, this,
                &AdvancedSearchWidget::slotResponseTaskPreViewShowDismiss);
    }
    body->setData(row);
    connect(body, &AdvancedSearchBody::sigItemSelected, this, &AdvancedSearchWidget::slotResBtnClicked);
    ui->verticalLayout_searchRes->addWidget(body);
    m_listHeight += 40;
}

void AdvancedSearchWidget::addSection(const QList<SearchResultRow>& rows, const QString& section) {
    // A section without rows gets no head, while a closed one keeps its head, the only means of
    // opening it again.
    if (!rows.isEmpty())
        makeHead(section, tr("（共找到%1条记录）").arg(rows.size()));
    if (!m_states.value(section, false))
        return;
    for (const SearchResultRow& row : rows)
        addBody(row, false);
}

void AdvancedSearchWidget::addTaskSection() {
    // With a limit of 20 and a total of 35, shown is 20 and more can be asked for; with a total of
    // 12, shown is 12 and both buttons stay away.
    const int shown = qMin(m_taskTotal, m_limits.value(kTasks));
    if (shown > 0) {
        AdvancedSearchHead* head = makeHead(kTasks, tr("（共找到%1条记录）").arg(m_taskTotal));
        head->setMoreVisible(shown < m_taskTotal);
        connect(head, &AdvancedSearchHead::sigMoreBtnClicked, this,
                &AdvancedSearchWidget::slotMoreBtnClicked);
    }
    if (!m_states.value(kTasks, false))
        return;
    // The second bound matters when the answer holds fewer rows than its total promises.
    for (int i = 0; i < shown && i < m_taskRows.size(); ++i)
        addBody(m_taskRows.at(i), true);
    // This button extends the list in place, whereas the one on the head leaves for the full
    // search. A closed section has returned above and gets no button here.
    if (shown < m_taskTotal) {
        m_moreButton = new QPushButton(tr("显示更多"));
        m_moreButton->setFlat(true);
        connect(m_moreButton, &QPushButton::clicked, this, &AdvancedSearchWidget::slotTaskMoreBtnClicked);
        ui->verticalLayout_searchRes->addWidget(m_moreButton);
    }
}

void AdvancedSearchWidget::slotTaskMoreBtnClicked() {
    // The next answer replaces the stored rows instead of adding to them, so the limit has to
    // include those already listed.
    m_limits.insert(kTasks, m_limits.value(kTasks) + kTaskPage);
    searchTasks();
}

void AdvancedSearchWidget::slotResBtnClicked(QString strHeadName, QString strId) {
    if (strHeadName == kContacts || strHeadName == kGroups) {
        // The selection call tells the two kinds apart by number: 0 for a contact, 1 for a group.
        if (Im_UserListManager* hub = Im_UserListManager::instance())
            hub->on_searchSelected(strHeadName == kContacts ? 0 : 1, strId);
    } else if (strHeadName == kTasks) {
        if (Qv_PublicSignal* signalHub = Qv_PublicSignal::instance())
            emit signalHub->link_to(kTasks, strId, QStringLiteral("detail"));
    }
    close();
}

void AdvancedSearchWidget::slotMoreBtnClicked(QString objName) {
    // The button name plays no part, which lets openFullSearch pass an empty one. The search text
    // is handed over before the popup closes.
    Q_UNUSED(objName)
    if (TaskSearchRelay* relay = TaskSearchRelay::instance())
        relay->openFullTaskSearch(m_searchText);
    close();
}

void AdvancedSearchWidget::slotUserScroll(int value) {
    if (value == 0) {
        m_sticky->hide();
        return;
    }
    AdvancedSearchHead* above = nullptr;
    // Finds the lowest head whose top has scrolled out of view. With heads at 0, 120 and 400 and a
    // scroll value of 150, the first two are above the edge and the one at 120 wins, since its
    // rows are now at the top.
    for (AdvancedSearchHead* h : heads())
        if (h->y() - value < 0 && (!above || h->y() > above->y()))
            above = h;
    if (!above)
        return;
    m_sticky->setHeadName(above->headName());
    m_sticky->setCountText(above->countText());
    m_sticky->setMoreVisible(above->isMoreVisible());
    m_sticky->resize(above->size());
    m_sticky->move(0, 0);
    m_sticky->show();
    // The sticky head overlaps the scroll area, so it must be the topmost sibling to be seen.
    m_sticky->raise();
}

void AdvancedSearchWidget::slotHeadSizeChanged(QSize changedSize, QString strHeadName) {
    Q_UNUSED(changedSize)
    Q_UNUSED(strHeadName)
}

void AdvancedSearchWidget::slotHeadClicked(QString strHeadName) {
    // A name not yet in the map counts as closed, so its first click opens it.
    m_states.insert(strHeadName, !m_states.value(strHeadName, false));
    rebuildResults();
}

// Runs on a pool thread, so it works only on its arguments and touches no widget. It returns false
// without a store or when the task isn't found, and then no preview is built.
bool AdvancedSearchWidget::loadPreviewData(DBTask* store, const QString& taskId, TaskPreviewRecords& out) {
    out.taskId = taskId;
    if (!store || !store->getTaskDetailByTaskId(taskId, out.task))
        return false;
    const int type = out.task.groupType;
    const QString& parent = out.task.parentUuid;
    // For type 4 the comments and children come from the parent task; without a parent both stay
    // empty. Types 1, 3, 5 and 6 use their own id for both, and the remaining types load comments
    // only.
    if (type == 4) {
        if (!parent.isEmpty()) {
            store->getCmmtByTaskId(parent, 0, 50, out.comments);
            store->getTaskChildList(parent, out.children);
        }
    } else {
        store->getCmmtByTaskId(taskId, 0, 50, out.comments);
        if (type == 1 || type == 3 || type == 5 || type == 6)
            store->getTaskChildList(taskId, out.children);
    }
    out.comments.start = 0;
    return true;
}

void AdvancedSearchWidget::slotResponseTaskPreViewShow(QString taskId) {
    DBTask* store = m_stores.taskDb();
    const std::weak_ptr<int> alive = m_liveToken;
    AdvancedSearchWidget* self = this;
    // The worker merely carries self along and must not dereference it, since the popup can be
    // destroyed on the GUI thread while the store is being read.
    runInThreadPool([store, taskId, alive, self] {
        TaskPreviewRecords records;
        if (!loadPreviewData(store, taskId, records))
            return;
        // Delivered on the GUI thread, where the popup is destroyed too: a popup closed meanwhile
        // has dropped its token and the result is dropped with it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, self, taskId, records] {
                if (alive.lock())
                    self->slotGetDataFromThread(taskId, records);
            },
            Qt::QueuedConnection);
    });
}

// Collects the leaders above a user as id to name, leaving out the user. If A reports to B, B to C
// and C back to B, the result is B and C. Being a map it is ordered by id, not by rank, and an
// unknown user gives an empty one.
QMap<QString, QString> AdvancedSearchWidget::leaderChain(const QString& userId) const {
    QMap<QString, QString> chain;
    const Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub)
        return chain;
    QSet<QString> seen;
    const Im_UserItemData* item = hub->findUserItem(userId);
    // Leaders that lead back to someone already passed end the chain.
    while (item && !seen.contains(item->id())) {
        seen.insert(item->id());
        if (item->id() != userId)
            chain.insert(item->id(), item->name());
        const QString leader = item->managerId();
        if (leader.isEmpty())
            break;
        item = hub->findUserItem(leader);
    }
    return chain;
}

// The basic fields; without a relay they are all the task information the preview page receives.
QJsonObject AdvancedSearchWidget::previewTaskJson(const TaskPreviewRecords& records) const {
    QJsonObject info;
    info.insert(QStringLiteral("userID"), getUserId());
    info.insert(QStringLiteral("userName"), getUserName());
    info.insert(QStringLiteral("lifecycle"), double(records.task.lifecycle));
    return info;
}

void AdvancedSearchWidget::slotGetDataFromThread(QString taskId, TaskPreviewRecords records) {
    records.managerLeaders = leaderChain(records.task.managerId);
    records.creatorLeaders = leaderChain(records.task.creatorId);
    auto* preview = new TaskDetailPreViewWidget(m_webViews, nullptr);
    TaskPreviewJson json;
    json.taskInfo = previewTaskJson(records);
    // The bodies cut later reach this preview while it is the one shown for its task: not once it
    // was dismissed, replaced or the popup went.
    const std::weak_ptr<int> alive = m_liveToken;
    const QPointer<TaskDetailPreViewWidget> asked(preview);
    json.withBodies = [this, alive, asked, taskId](const TaskPreviewJson& whole) {
        // The token comes first because m_previews is reached through this. The map is checked
        // too, as a dismissed preview lives on until its deferred deletion. A call made before the
        // insert at the end of this method is also ignored.
        if (!alive.lock() || !asked || m_previews.value(taskId) != asked)
            return;
        asked->callJs(QStringLiteral("updateTaskInfo"), whole.taskInfo);
        if (!whole.commentInfo.isEmpty())
            asked->callJs(QStringLiteral("updateCommentList"), whole.commentInfo);
    };
    json.frame = preview->webView()->page()->mainFrame();
    if (TaskSearchRelay* relay = TaskSearchRelay::instance())
        relay->makePreviewJson(records, json);

    const QSize main = hostSize();
    // Placed against the popup's right edge: on a host of 1920 by 1040 it becomes 960 wide and 960
    // high.
    preview->setGeometry(x() + width(), y(), main.width() / 2, main.height() - 80);
    preview->callJs(QStringLiteral("updateTaskInfo"), json.taskInfo);
    if (!json.commentInfo.isEmpty())
        preview->callJs(QStringLiteral("updateCommentList"), json.commentInfo);
    if (!json.childTaskInfo.isEmpty())
        preview->callJs(QStringLiteral("updateMultiTask"), json.childTaskInfo);
    // One preview per task: the older one must be taken out first, or insert would overwrite its
    // pointer and leave it undeleted.
    if (TaskDetailPreViewWidget* older = m_previews.take(taskId))
        older->deleteLater();
    m_previews.insert(taskId, preview);
}

void AdvancedSearchWidget::slotResponseTaskPreViewShowDismiss(QString taskId) {
    // Rows send this at every repaint without the pointer, so a lone preview goes only if it
    // belongs to the sender: with A open, a dismissal from B changes nothing. With several open,
    // any dismissal removes them all, whichever task it names.
    if (m_previews.size() == 1) {
        if (m_previews.contains(taskId))
            m_previews.take(taskId)->deleteLater();
        return;
    }
    for (TaskDetailPreViewWidget* w : qAsConst(m_previews))
        w->deleteLater();
    m_previews.clear();
}
