/*
 * Offers candidate parents in four lists, three behind tabs and one for search, each with its own
 * action and page counter in m_sources. request starts a page load, pageArrived brings the answer
 * back to the dialog, and takePage appends the rows. A "获取更多" row at the end of a list asks for
 * its next page. Double click and the confirm button both end in choose, which decodes the row,
 * emits the choice and closes.
 */
#include "task/dialogs/ParentTaskSearchDialog.h"

#include "app/CommonUtils.h"
#include "task/dialogs/ParentTaskHelpDialog.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/WaitDialog.h"
#include "ui_ParentTaskSearchDialog.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QShowEvent>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Rows are recognised by comparing their text with these two. Task rows start with "(", so they
// cannot be mistaken for either.
const QString kMore = QStringLiteral("获取更多");
const QString kNone = QStringLiteral("无");
// Indexed by tab, 0 to 2. Search has no entry, so takePage must not look one up for it.
const char* const kFailTitles[] = {"获取 我的任务", "获取 我的关注", "获取 我的通知"};
} // namespace

ParentTaskSearchDialog::ParentTaskSearchDialog(const QString& taskId, UserStoreSource& stores,
                                               QWidget* parent)
    : ComWinDialog(parent), m_ui(new Ui::ParentTaskSearchDialog),
      m_taskId(taskId), m_sources{{stores}, {stores}, {stores}, {stores}} {
    m_ui->setupUi(centralWidget());
    // Needed for the dialog's own on_ slots, as setupUi connects only for the central widget. The
    // lists created below do not exist yet, so their signals are connected by hand.
    QMetaObject::connectSlotsByName(this);
    setWinTitle(QStringLiteral("添加父任务"));
    setFixedSize(horizontalFrameExtent() + 800, verticalFrameExtent() + 520);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_ui->searchKey_LEdit->setPlaceholderText(QStringLiteral("输入任务编号或关键字，开始搜索……"));
    // With the tab bar hidden, the three buttons change the tab through switchTab.
    m_ui->ptsd_tabWidget->tabBar()->hide();

    const struct {
        QWidget* tab;
        const char* name;
    } tabs[] = {{m_ui->myTask_tab, "myTask_list"},
                {m_ui->myAttention_tab, "myAttention_list"},
                {m_ui->myNotice_tab, "myNotice_list"}};
    for (int i = 0; i < 3; ++i) {
        auto* layout = new QVBoxLayout(tabs[i].tab);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* list = new QListWidget(tabs[i].tab);
        list->setObjectName(QString::fromLatin1(tabs[i].name));
        list->setFocusPolicy(Qt::NoFocus);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(list);
        m_sources[i].list = list;
    }
    m_sources[kSearch].list = m_ui->search_list;
    connect(m_sources[0].list, &QListWidget::itemClicked, this,
            &ParentTaskSearchDialog::MyTaskListItemClicked);
    connect(m_sources[1].list, &QListWidget::itemClicked, this,
            &ParentTaskSearchDialog::MyAttentionListItemClicked);
    connect(m_sources[2].list, &QListWidget::itemClicked, this,
            &ParentTaskSearchDialog::MyNoticeListItemClicked);
    connect(m_sources[kSearch].list, &QListWidget::itemClicked, this,
            &ParentTaskSearchDialog::SearchListItemClicked);
    for (const Source& s : m_sources)
        connect(s.list, &QListWidget::itemDoubleClicked, this,
                &ParentTaskSearchDialog::ListItemDoubleClicked);

    // The lists answer from the store at once, so the wait box is never shown.
    m_wait = new WaitDialog(this, QStringLiteral("正在获取，请稍候"), 200, 150);
    connect(m_wait, &QDialog::rejected, this, &ParentTaskSearchDialog::waitCanceled);

    m_ui->stackedWidget->setCurrentWidget(m_ui->task_page);
    // If tab 0 is already current, this raises no currentChanged and loads nothing; the first page
    // then comes from getMyTaskOnOpen after the first show.
    on_m_pMyTaskPBtn_clicked();
    m_ui->pTaskPrompt_btn->setCursor(Qt::PointingHandCursor);
    m_buttonStyle = new ResultPbStyle(m_ui->ptsd_confirm_btn, nullptr);
}

ParentTaskSearchDialog::~ParentTaskSearchDialog() {
    delete m_buttonStyle;
    delete m_ui;
}

QListWidget* ParentTaskSearchDialog::list(int index) const {
    return index >= 0 && index < 4 ? m_sources[index].list : nullptr;
}

void ParentTaskSearchDialog::showEvent(QShowEvent* event) {
    ComWinDialog::showEvent(event);
    // Spontaneous shows, such as restoring a minimised window, and later shows must not load the
    // first page again. With this as context, the timer does nothing if the dialog is gone within
    // the 300 ms.
    if (!event->spontaneous() && m_firstShow) {
        m_firstShow = false;
        QTimer::singleShot(300, this, &ParentTaskSearchDialog::getMyTaskOnOpen);
    }
}

void ParentTaskSearchDialog::getMyTaskOnOpen() { request(0); }

// The action takes a plain function and a context pointer, neither of which names the list. One
// instance per index supplies it, so the callbacks table in request must keep the order of
// m_sources.
template <int Index> void ParentTaskSearchDialog::pageArrived(ActTaskGetParentListRsp* rsp, void* context) {
    if (context && rsp)
        static_cast<ParentTaskSearchDialog*>(context)->takePage(Index, *rsp);
}

void ParentTaskSearchDialog::request(int index) {
    static const ActTaskGetParentList::Callback callbacks[] = {&pageArrived<0>, &pageArrived<1>,
                                                               &pageArrived<2>, &pageArrived<3>};
    Source& s = m_sources[index];
    // The action's list types: 1 my tasks, 2 followed, 3 copied to me, 0 search.
    const int type = index == kSearch ? 0 : index + 1;
    s.action.startAsync(m_taskId, type, index == kSearch ? m_searchKey : QString(), kPageSize, s.nextPage,
                        callbacks[index], this);
}

void ParentTaskSearchDialog::takePage(int index, const ActTaskGetParentListRsp& rsp) {
    Source& s = m_sources[index];
    // A failure leaves the rows and nextPage as they were, so a click on "获取更多" asks for the same
    // page again, and a tab that is still empty loads when next entered. A failed search shows no
    // message.
    if (!rsp.isSucced) {
        if (index != kSearch)
            execOkBoxForObject(this, QString::fromUtf8(kFailTitles[index]), rsp.msg, 1);
        return;
    }
    s.pageCount = rsp.pageCount;
    // Pages count from 0. With pageCount 3, page 0 sets nextPage to 1 and a "获取更多" row follows;
    // page 2 sets it to 3, which is not below 3, so the list ends there.
    s.nextPage = rsp.page + 1;
    // The last row is the "获取更多" row that asked for this page and has to go before new rows are
    // appended. takeItem hands over ownership, hence the delete. On the first page of a search the
    // list was cleared and there is nothing to take.
    if (index == kSearch) {
        if (s.list->count() > 0)
            delete s.list->takeItem(s.list->count() - 1);
    } else if (rsp.page != 0) {
        delete s.list->takeItem(s.list->count() - 1);
    } else {
        // The "无" row opens each tab list, even when no tasks follow. It also keeps the list from
        // being empty, so returning to the tab does not load it again.
        s.list->addItem(kNone);
    }
    for (const TaskBaseInfo& t : rsp.list) {
        // choose parses both strings back: the text is "(number)name" and the hidden data
        // "uuid<S>groupType". A change to either format must be made there too.
        auto* item = new QListWidgetItem(QLatin1Char('(') + t.showId + QLatin1Char(')') + t.name);
        item->setData(Qt::WhatsThisRole, t.uuid + QStringLiteral("<S>") + QString::number(t.groupType));
        s.list->addItem(item);
    }
    if (s.nextPage < s.pageCount)
        s.list->addItem(kMore);
}

// Clicks on task rows only select. The busy check matters because nextPage advances only when the
// answer arrives, so a second click would ask for the same page.
void ParentTaskSearchDialog::moreClicked(int index, QListWidgetItem* item) {
    if (item && item->text() == kMore && !m_sources[index].action.isBusy())
        request(index);
}

void ParentTaskSearchDialog::MyTaskListItemClicked(QListWidgetItem* item) { moreClicked(0, item); }
void ParentTaskSearchDialog::MyAttentionListItemClicked(QListWidgetItem* item) { moreClicked(1, item); }
void ParentTaskSearchDialog::MyNoticeListItemClicked(QListWidgetItem* item) { moreClicked(2, item); }
void ParentTaskSearchDialog::SearchListItemClicked(QListWidgetItem* item) { moreClicked(kSearch, item); }

void ParentTaskSearchDialog::switchTab(int index) {
    QPushButton* buttons[] = {m_ui->m_pMyTaskPBtn, m_ui->m_pMyAttentionPBtn, m_ui->m_pMyNoticePBtn};
    m_ui->ptsd_tabWidget->setCurrentIndex(index);
    // Sets all three buttons, so clicking the button of the current tab also leaves it checked.
    for (int i = 0; i < 3; ++i)
        buttons[i]->setChecked(i == index);
}

void ParentTaskSearchDialog::on_m_pMyTaskPBtn_clicked() { switchTab(0); }
void ParentTaskSearchDialog::on_m_pMyAttentionPBtn_clicked() { switchTab(1); }
void ParentTaskSearchDialog::on_m_pMyNoticePBtn_clicked() { switchTab(2); }

void ParentTaskSearchDialog::on_ptsd_tabWidget_currentChanged(int index) {
    if (index < 0 || index > 2)
        return;
    Source& s = m_sources[index];
    // An empty list means no page has arrived yet, so a tab loads when first entered and keeps its
    // rows afterwards.
    if (s.list && s.list->count() == 0 && !s.action.isBusy()) {
        s.nextPage = 0;
        request(index);
    }
}

void ParentTaskSearchDialog::on_searchKey_LEdit_textChanged(QString text) {
    if (text.isEmpty()) {
        m_ui->stackedWidget->setCurrentWidget(m_ui->task_page);
        return;
    }
    // The counter is reset and the list cleared before the request, because takePage removes the
    // last row of a search list that is not empty. The key is stored so that later pages use the
    // same one.
    m_sources[kSearch].nextPage = 0;
    m_searchKey = m_ui->searchKey_LEdit->text();
    m_ui->stackedWidget->setCurrentWidget(m_ui->search_page);
    m_ui->search_list->clear();
    request(kSearch);
}

// Gives the index into m_sources of the visible list, or a negative value when there is none;
// callers must check for that.
int ParentTaskSearchDialog::indexOnView() const {
    if (m_ui->stackedWidget->currentWidget() == m_ui->search_page)
        return kSearch;
    if (m_ui->stackedWidget->currentWidget() == m_ui->task_page)
        return m_ui->ptsd_tabWidget->currentIndex();
    return -1;
}

// Confirming with no row or with "获取更多" selected closes without a choice. A double click on "获取更多"
// leaves the dialog open, as the single click already loads the page.
void ParentTaskSearchDialog::choose(QListWidgetItem* item, bool fromConfirm) {
    if (!item) {
        if (fromConfirm)
            close();
        return;
    }
    if (item->text() == kMore) {
        if (fromConfirm)
            close();
        return;
    }
    if (item->text() == kNone && item->data(Qt::WhatsThisRole).isNull()) {
        emit parentTaskSelected(QStringLiteral("0"), QString(), ETaskType(0), QString());
        close();
        return;
    }
    const QStringList parts =
        item->data(Qt::WhatsThisRole).toString().split(QStringLiteral("<S>"), Qt::KeepEmptyParts);
    const QString id = parts.value(0);
    // "abc<S>4" gives id "abc" and type 4, TaskTypeSubTask. Data without exactly two parts falls
    // back to 0, TaskTypeNormal.
    const int type = parts.size() == 2 ? parts.at(1).toInt() : 0;
    const QString text = item->text();
    const int open = text.indexOf(QLatin1Char('('));
    // The first closing bracket ends the number, so "(12)a(b)" gives number "12" and title "a(b)".
    const int shut = text.indexOf(QLatin1Char(')'));
    const QString number = open >= 0 && shut > open ? text.mid(open + 1, shut - open - 1) : QString();
    const QString title = shut >= 0 ? text.mid(shut + 1) : QString();
    emit parentTaskSelected(id, number, ETaskType(type), title);
    close();
}

void ParentTaskSearchDialog::ListItemDoubleClicked(QListWidgetItem* item) { choose(item, false); }

void ParentTaskSearchDialog::on_ptsd_confirm_btn_clicked() {
    const int index = indexOnView();
    // No visible list counts as no row, so the dialog just closes.
    choose(index >= 0 ? m_sources[index].list->currentItem() : nullptr, true);
}

void ParentTaskSearchDialog::waitCanceled() {
    const int index = indexOnView();
    if (index >= 0)
        m_sources[index].action.cancel();
}

void ParentTaskSearchDialog::on_pTaskPrompt_btn_clicked() {
    auto* help = new ParentTaskHelpDialog(this);
    help->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once, so the help dialog lives on the heap and deletes itself when closed.
    help->open();
}

// choose emits parentTaskSelected before it calls close, so a receiver gets the choice first and
// sigCloseWin second; closing without a choice sends only sigCloseWin.
void ParentTaskSearchDialog::closeEvent(QCloseEvent* event) {
    emit sigCloseWin();
    ComWinDialog::closeEvent(event);
}
