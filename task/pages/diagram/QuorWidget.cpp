/*
 * Draws the user's tasks of a date range as a tree diagram, beside an outline of the same model
 * that can be searched. A change of range or sort order, a refresh, a newly created task or a
 * refused move starts a background load; its completion hands the file to the model, and the
 * model's loaded signal then sets the root of the editor and the outline. Nodes are rebuilt by a
 * reload, so the root and the history cards are remembered by uuid and looked up again. Dragging
 * tasks to a new parent sends one request after another. Outline indexes belong to the proxy model
 * and must be mapped before the editor or the source model can use them.
 */
#include "task/pages/diagram/QuorWidget.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegExp>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "diagram/DragDropModel.h"
#include "diagram/QuorInfo.h"
#include "diagram/QuorProxyModel.h"
#include "diagram/TreeItem.h"
#include "sync/SessionSyncs.h"
#include "sync/SyncManager.h"
#include "task/dialogs/Calendar.h"
#include "task/pages/diagram/QuorLoadWorker.h"
#include "task/pages/diagram/QuorTaskShowFrame.h"
#include "ui/frame/LoadingMatte.h"
#include "ui/frame/MessageBoxes.h"

namespace {
const QString kSelectedRange = QStringLiteral("QPushButton{background: #3cb879;color: white;}");
const QString kPlainRange = QStringLiteral(
    "QPushButton{border: 1px solid #3cb879;border-radius: 2px;background: transparent;color: #3cb879;}"
    "QPushButton:hover{background: #3cb879;color: white;}");
} // namespace

// The order of construction matters: the model comes first because the editor and the outline's
// proxy are attached to it, and the editor and the bottom buttons must exist before the more menu
// connects to them.
QuorWidget::QuorWidget(UserStoreSource& stores, const SessionSyncs* syncs, QWidget* parent)
    : ComWidget(parent), m_stores(stores), m_syncs(syncs) {
    setWinTitle(getCompanyName());
    centralWidget()->setObjectName(QStringLiteral("QuorWidget"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/quorvanediagram.qss")));
    m_settings = new QSettings(userFilePath(1), QSettings::IniFormat);
    m_loadingMatte = new LoadingMatte(this);
    m_loadingMatte->setFixedSize(250, 150);
    m_loadingMatte->move((width() - 250) / 2, (height() - 150) / 2);
    m_loadingMatte->hide();
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigCreateNewTaskRes, this, &QuorWidget::slotSourceDataChanged);

    auto* mainLayout = new QHBoxLayout;
    auto* splitter = new QSplitter;
    m_model = new DragDropModel(this);
    connect(m_model, &QuorModel::quorLoaded, this, &QuorWidget::handleQuorLoadFinished);
    // Created without a parent; the layout adopts it later, and the destructor still deletes it by
    // hand.
    m_editor = new QuorEditor(nullptr);
    m_editor->setModel(m_model);
    connect(m_editor, &QuorEditor::changeTaskParent, this, &QuorWidget::handleChangeTaskParent);
    connect(m_editor, &QuorEditor::oneTaskClicked, this, &QuorWidget::handleOneTaskClicked);
    connect(m_editor, &QuorEditor::createNewSubTask, this, &QuorWidget::handleCreateSubTask);
    connect(m_editor, &QuorEditor::changeQuorWithModelIndex, this,
            &QuorWidget::handleChangeQuorWithModelIndex);

    splitter->addWidget(createOutlinePanel());
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->setSpacing(27);
    top->addLayout(createTopBar());
    top->addStretch();
    rightLayout->addLayout(top);
    auto* editorRow = new QHBoxLayout;
    editorRow->addWidget(m_editor);
    auto* zoomColumn = new QVBoxLayout;
    m_sliderZoomInPb = new QPushButton;
    m_sliderZoomInPb->setObjectName(QStringLiteral("m_sliderZoomInPb"));
    m_sliderZoomInPb->setFixedSize(32, 32);
    m_zoomSlider = new QSlider;
    m_zoomSlider->setRange(0, 500);
    // Set before the slider is connected to the editor, so building the page does not trigger a
    // zoom. 250 is the middle of the range, with the same room in both directions.
    m_zoomSlider->setValue(250);
    m_zoomSlider->setTickPosition(QSlider::TicksBelow);
    m_sliderZoomOutPb = new QPushButton;
    m_sliderZoomOutPb->setObjectName(QStringLiteral("m_sliderZoomOutPb"));
    m_sliderZoomOutPb->setFixedSize(32, 32);
    zoomColumn->addWidget(m_sliderZoomInPb);
    zoomColumn->addWidget(m_zoomSlider);
    zoomColumn->addWidget(m_sliderZoomOutPb);
    editorRow->addLayout(zoomColumn);
    rightLayout->addLayout(editorRow, 1);
    rightLayout->addLayout(createHistoryStrip());
    auto* bottom = new QHBoxLayout;
    m_rotateSliderUndoPb = new QPushButton;
    m_rotateSliderUndoPb->setObjectName(QStringLiteral("m_rotateSliderUndoPb"));
    m_rotateSliderUndoPb->setFixedSize(28, 28);
    m_rotateSlider = new QSlider(Qt::Horizontal);
    m_rotateSlider->setRange(-360, 360);
    m_rotateSlider->setValue(0);
    m_rotateSlider->setTickPosition(QSlider::TicksBelow);
    m_retractAll = new QPushButton;
    m_retractAll->setObjectName(QStringLiteral("m_retractAll"));
    m_retractAll->setFixedSize(120, 40);
    m_moreOperPb = new QPushButton;
    m_moreOperPb->setObjectName(QStringLiteral("m_moreOperPb"));
    m_moreOperPb->setFixedSize(120, 40);
    bottom->addWidget(m_rotateSliderUndoPb);
    bottom->addWidget(m_rotateSlider);
    bottom->addWidget(m_retractAll);
    bottom->addWidget(m_moreOperPb);
    rightLayout->addLayout(bottom);
    connect(m_retractAll, &QPushButton::clicked, m_editor, &QuorEditor::contractAll);
    // The press and release of these two buttons are also watched in eventFilter, which repeats
    // the zoom while a button is held.
    m_sliderZoomInPb->installEventFilter(this);
    m_sliderZoomOutPb->installEventFilter(this);
    connect(m_sliderZoomInPb, &QPushButton::clicked, this, &QuorWidget::slotZoomSliderInClicked);
    connect(m_sliderZoomOutPb, &QPushButton::clicked, this, &QuorWidget::slotZoomSliderOutClicked);
    connect(m_rotateSliderUndoPb, &QPushButton::clicked, this, &QuorWidget::slotRotateSliderOutClicked);
    // Editor and sliders are connected both ways: a zoom made in the editor moves the slider, and
    // a moved slider zooms the editor. The two setters below end the round trip once the values
    // agree.
    connect(m_editor, &QuorEditor::zoomValueChanged, this, &QuorWidget::setZoomSilderValue);
    connect(m_editor, &QuorEditor::rotateValueChanged, this, &QuorWidget::setRotateSilderValue);
    connect(m_zoomSlider, &QSlider::valueChanged, m_editor, &QuorEditor::zoomQuor);
    connect(m_rotateSlider, &QSlider::valueChanged, m_editor, &QuorEditor::rotateQuor);
    createMoreMenu();
    splitter->addWidget(right);
    mainLayout->addWidget(splitter);
    centralWidget()->setLayout(mainLayout);
    // Must follow setLayout: until then the splitter and all it holds have no parent, and
    // findChildren would miss their buttons.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setCursor(Qt::PointingHandCursor);
}

// Ends what could still call back into the page, then frees what has no other owner.
QuorWidget::~QuorWidget() {
    m_loadGeneration = 0;
    if (m_updateParentAct) {
        // Disconnected before the cancel, so that a result reported by the cancel cannot reach a
        // page that is half destroyed.
        disconnect(m_updateParentAct, nullptr, this, nullptr);
        m_updateParentAct->cancel();
        m_updateParentAct->deleteLater();
    }
    delete m_settings;
    // Deleted here and not left to the base class, so the editor goes while the model it shows, a
    // child of this page, still exists.
    delete m_editor;
}

QWidget* QuorWidget::createOutlinePanel() {
    auto* panel = new QWidget;
    panel->setMinimumWidth(200);
    panel->setMaximumWidth(300);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    m_proxyModel = new QuorProxyModel(this);
    m_proxyModel->setSourceModel(m_model);
    // The search looks at column 0, the one column of the first five that stays visible in the
    // outline.
    m_proxyModel->setFilterKeyColumn(0);
    m_outlineTreeView = new QTreeView;
    m_outlineTreeView->setObjectName(QStringLiteral("m_outlineTreeView"));
    m_outlineTreeView->setModel(m_proxyModel);
    m_outlineTreeView->header()->hide();
    m_outlineTreeView->setFocusPolicy(Qt::NoFocus);
    m_outlineTreeView->setIndentation(10);
    for (int c = 1; c <= 4; ++c)
        m_outlineTreeView->setColumnHidden(c, true);
    m_outlineTreeView->setDragEnabled(true);
    // A double click makes the task the root of the diagram, so it must not also fold or unfold
    // the branch.
    m_outlineTreeView->setExpandsOnDoubleClick(false);
    m_outlineTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_outlineTreeView, &QTreeView::doubleClicked, this, &QuorWidget::treeViewItemDoubleClicked);
    connect(m_outlineTreeView, &QTreeView::customContextMenuRequested, this,
            &QuorWidget::treeViewItemRightClicked);
    m_searchBorderFrame = new QFrame;
    m_searchBorderFrame->setObjectName(QStringLiteral("m_searchBorderFrame"));
    m_searchBorderFrame->setFixedHeight(25);
    auto* h = new QHBoxLayout(m_searchBorderFrame);
    h->setContentsMargins(2, 0, 0, 0);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("searchLabel"));
    icon->setFixedSize(16, 16);
    h->addWidget(icon);
    m_taskSearchLineEdit = new QLineEdit;
    m_taskSearchLineEdit->setObjectName(QStringLiteral("m_taskSearchLineEdit"));
    m_taskSearchLineEdit->setPlaceholderText(QStringLiteral("输入任务关键字......"));
    h->addWidget(m_taskSearchLineEdit);
    connect(m_taskSearchLineEdit, &QLineEdit::textChanged, this, &QuorWidget::filterOutline);
    v->addWidget(m_outlineTreeView);
    v->addWidget(m_searchBorderFrame);
    return panel;
}

QLayout* QuorWidget::createTopBar() {
    auto* bar = new QHBoxLayout;
    m_sortMethodButton = new QPushButton;
    m_sortMethodButton->setObjectName(QStringLiteral("m_sortMethodButton"));
    m_sortMethodButton->setFixedSize(60, 28);
    // The menu is a child of its button, since setMenu does not take ownership.
    auto* sortMenu = new QMenu(m_sortMethodButton);
    connect(sortMenu->addAction(QIcon(), tr("按创建时间排序")), &QAction::triggered, this,
            &QuorWidget::slotSortByCreateTimeActionHandler);
    connect(sortMenu->addAction(QIcon(), tr("按任务主题排序")), &QAction::triggered, this,
            &QuorWidget::slotSortByTitleActionHandler);
    m_sortMethodButton->setMenu(sortMenu);
    bar->addWidget(m_sortMethodButton);
    auto* range = new QHBoxLayout;
    range->setContentsMargins(0, 0, 0, 0);
    range->setSpacing(6);
    m_timeRangeLabel = new QPushButton;
    m_timeRangeLabel->setObjectName(QStringLiteral("m_timeRangeLabel"));
    m_timeRangeLabel->setFixedSize(86, 28);
    range->addWidget(m_timeRangeLabel);
    // Underlines the text to mark it as something to press; the press itself is caught by the
    // event filter installed further down.
    auto caption = [](const QString& text) {
        auto* l = new QLabel(text);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        return l;
    };
    auto* start = new QHBoxLayout;
    start->setSpacing(3);
    m_startCaption = caption(QStringLiteral("(开始于)"));
    m_startDateLabel = new QLabel;
    m_startTimeIconLabel = new QLabel;
    m_startTimeIconLabel->setObjectName(QStringLiteral("m_startTimeIconLabel"));
    m_startTimeIconLabel->setFixedSize(24, 24);
    m_startTimeIconLabel->hide();
    start->addWidget(m_startCaption);
    start->addWidget(m_startDateLabel);
    start->addWidget(m_startTimeIconLabel);
    range->addLayout(start);
    m_withinMonthPb = new QPushButton(QStringLiteral("本月内"));
    m_withinQuarterPb = new QPushButton(QStringLiteral("本季度"));
    m_withinYearPb = new QPushButton(QStringLiteral("本年内"));
    for (QPushButton* b : {m_withinMonthPb, m_withinQuarterPb, m_withinYearPb}) {
        b->setFixedSize(52, 22);
        b->setFont(QFont(QStringLiteral("Microsoft YaHei UI")));
        range->addWidget(b);
    }
    connect(m_withinMonthPb, &QPushButton::clicked, this, &QuorWidget::slotWithinMonthPbClicked);
    connect(m_withinQuarterPb, &QPushButton::clicked, this, &QuorWidget::slotWithinQuarterPbClicked);
    connect(m_withinYearPb, &QPushButton::clicked, this, &QuorWidget::slotWithinYearPbClicked);
    range->addWidget(new QLabel(QStringLiteral("————")));
    auto* end = new QHBoxLayout;
    end->setSpacing(3);
    m_endCaption = caption(QStringLiteral("(截止于)"));
    m_endDateLabel = new QLabel;
    m_endTimeIconLabel = new QLabel;
    m_endTimeIconLabel->setObjectName(QStringLiteral("m_endTimeIconLabel"));
    m_endTimeIconLabel->setFixedSize(24, 24);
    m_endTimeIconLabel->hide();
    end->addWidget(m_endCaption);
    end->addWidget(m_endDateLabel);
    end->addWidget(m_endTimeIconLabel);
    range->addLayout(end);
    bar->addLayout(range);
    // Labels have no clicked signal, so the page filters their mouse presses. A widget added here
    // must also be named in the startSide or endSide test of eventFilter, or pressing it opens no
    // calendar.
    for (QWidget* w :
         {static_cast<QWidget*>(m_startCaption), static_cast<QWidget*>(m_endCaption),
          static_cast<QWidget*>(m_startDateLabel), static_cast<QWidget*>(m_endDateLabel),
          static_cast<QWidget*>(m_startTimeIconLabel), static_cast<QWidget*>(m_endTimeIconLabel)})
        w->installEventFilter(this);
    // The page opens with the range from 1 January to today, which is why button 2, the year, is
    // marked as selected. No load starts here; that is left to initLoad or one of the startInit
    // calls.
    const QDate today = QDate::currentDate();
    m_startDate = QDate(today.year(), 1, 1);
    m_endDate = today;
    m_startDateLabel->setText(formatDate(m_startDate));
    m_endDateLabel->setText(QStringLiteral("现在"));
    setRangeButtonStyle(2);
    return bar;
}

// The two calendars are some hundred widgets: made when their caption is first pressed.
QFrame* QuorWidget::calendarCarrier(bool startSide) {
    // References to the member pointers, so that one body serves both sides and the assignment
    // below fills the right member.
    QFrame*& carrier = startSide ? m_startCalendarCarrier : m_endCalendarCarrier;
    if (carrier)
        return carrier;
    // A child of the page and in no layout, so it floats above the diagram and eventFilter can
    // move it to the mouse.
    carrier = new QFrame(this);
    carrier->setObjectName(startSide ? QStringLiteral("m_startCalendarCarrier")
                                     : QStringLiteral("m_endCalendarCarrier"));
    carrier->resize(200, 220);
    auto* l = new QHBoxLayout(carrier);
    l->setContentsMargins(0, 0, 0, 0);
    carrier->hide();
    Calendar*& calendar = startSide ? m_startCalendar : m_endCalendar;
    // Starts at the date that side has now; later openings go through gotoDate, since this line
    // runs once for each side.
    calendar = new Calendar(startSide ? m_startDate : m_endDate, 1, true, carrier);
    l->addWidget(calendar);
    connect(calendar, &Calendar::sigDateSelected, this,
            startSide ? &QuorWidget::slotStartTime : &QuorWidget::slotEndTime);
    return carrier;
}

// Builds the four hidden cards between two stretches; updateHistoryCards fills and shows them.
QLayout* QuorWidget::createHistoryStrip() {
    auto* strip = new QHBoxLayout;
    strip->setSpacing(100);
    strip->setContentsMargins(6, 6, 6, 6);
    strip->addStretch();
    for (int i = 0; i < 4; ++i) {
        auto* card = new QuorTaskShowFrame(this);
        card->setObjectName(QStringLiteral("tsf"));
        card->setCursor(Qt::PointingHandCursor);
        card->setFixedSize(200, 120);
        card->hide();
        connect(card, &QuorTaskShowFrame::sigTaskUuidSelected, this, &QuorWidget::slotTaskShowSelected);
        // Position 1 is right behind the first stretch, so each new card pushes the earlier ones
        // to the right. From left to right the strip shows cards 3, 2, 1, 0, and the first entry
        // of the history stands at the right end.
        strip->insertWidget(1, card);
        m_historyCards.append(card);
    }
    strip->addStretch();
    return strip;
}

// Expanding and showing the whole diagram go straight to the editor. Refresh and zoom go through
// the page, because it knows the sort order and owns the slider.
void QuorWidget::createMoreMenu() {
    m_moreMenu = new QMenu(m_moreOperPb);
    struct Entry {
        const char* icon;
        const char* text;
    };
    auto add = [this](const char* icon, const QString& text) {
        return m_moreMenu->addAction(QIcon(QLatin1String(icon)), text);
    };
    connect(add(":/quorvaneDiagram/refreshAction.png", tr("刷新")), &QAction::triggered, this,
            &QuorWidget::slotRefreshActionHandler);
    m_moreMenu->addSeparator();
    connect(add(":/quorvaneDiagram/expandallAction.png", tr("全部展开")), &QAction::triggered, m_editor,
            &QuorEditor::expandAll);
    m_moreMenu->addSeparator();
    connect(add(":/quorvaneDiagram/completeshowAction.png", tr("完整显示")), &QAction::triggered, m_editor,
            &QuorEditor::showEntire);
    m_moreMenu->addSeparator();
    connect(add(":/quorvaneDiagram/zoominAction.png", tr("放大")), &QAction::triggered, this,
            &QuorWidget::slotZoomInActionHandler);
    m_moreMenu->addSeparator();
    connect(add(":/quorvaneDiagram/zoomoutAction.png", tr("缩小")), &QAction::triggered, this,
            &QuorWidget::slotZoomOutActionHandler);
    m_moreOperPb->setMenu(m_moreMenu);
}

// Month and day are not padded: 5 March 2024 gives 2024年3月5日.
QString QuorWidget::formatDate(const QDate& d) {
    return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
}

// Walks back month by month until the quarter changes, then goes one month forward and takes its
// first day. For 31 May 2024, q is 1: the walk passes 30 April and stops at 30 March, one month on
// is 30 April, and the result is 1 April. The day may shrink on the way, which does no harm as it
// is replaced by 1. From February the walk ends in December of the year before and returns to
// January.
QDate QuorWidget::quarterStart(const QDate& date) {
    const int q = (date.month() - 1) / 3;
    QDate d = date;
    while ((d.month() - 1) / 3 == q && d.year() == date.year())
        d = d.addMonths(-1);
    d = d.addMonths(1);
    return QDate(d.year(), d.month(), 1);
}

QString QuorWidget::startLabelText() const { return m_startDateLabel->text(); }
QString QuorWidget::endLabelText() const { return m_endDateLabel->text(); }

QString QuorWidget::rangeButtonStyle(int which) const {
    const QPushButton* b = which == 0 ? m_withinMonthPb : which == 1 ? m_withinQuarterPb : m_withinYearPb;
    return b->styleSheet();
}

// 0, 1 and 2 select the month, quarter or year button. 3 is valid too and matches no button, so
// all three turn plain; the calendar slots use it for a range picked by hand. Other values change
// nothing.
void QuorWidget::setRangeButtonStyle(int which) {
    if (which < 0 || which > 3)
        return;
    const QList<QPushButton*> buttons{m_withinMonthPb, m_withinQuarterPb, m_withinYearPb};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setStyleSheet(i == which ? kSelectedRange : kPlainRange);
}

// The reload type is -1 for a first load, which opens a new diagram, 0 for a reload that shows the
// root the model reports, and 1 for a reload that stays on the present root.
void QuorWidget::initLoad() { startInit(0, -1); }
void QuorWidget::reload(bool keepRoot) { startInit(m_sortType, keepRoot ? 1 : 0); }
void QuorWidget::startInit(int sortType) { startInit(sortType, 0); }
// Also puts the sort order back to 0, by creation time; callers that want to keep the order use
// reload.
void QuorWidget::startInit() { startInit(0, 0); }

// An ordinary load has no moved parents to lay over the stored ones.
void QuorWidget::startInit(int sortType, int reloadType) { startLoad(sortType, reloadType, {}); }

// Every load passes through here. acceptedParents maps a child's id to its new parent's id, for
// moves the server has accepted but the store may not hold yet.
void QuorWidget::startLoad(int sortType, int reloadType, const QHash<QString, QString>& acceptedParents) {
    // A first load stays a first load until a diagram is open.
    // Without an open diagram (a first load that failed) every load is a first load.
    m_reloadType = m_model->quorList().isEmpty() ? -1 : reloadType;
    m_sortType = sortType;
    // Both days count in full, from 00:00:00 of the first to 23:59:59 of the last, so a range
    // whose start and end are the same day still covers that day.
    const QDateTime from(m_startDate, QTime(0, 0));
    const QDateTime to(m_endDate, QTime(23, 59, 59));
    auto* worker = new QuorLoadWorker(from, to, sortType, m_stores);
    worker->setParentOverrides(acceptedParents);
    // An older load still running is abandoned: its completion no longer matches.
    m_loadGeneration = worker->generation();
    // Connected, with the generation already stored, before start(), so that no completion can
    // arrive without a number to be compared with.
    connect(worker, &QuorLoadWorker::workDone, this, &QuorWidget::loadDataToFileFinished);
    worker->start();
    showLoading();
}

void QuorWidget::loadDataToFileFinished(quint64 generation) {
    // Only the load started last may touch the model. If the user changes the sort order while a
    // load runs, the first completion returns here and the matte stays up until the second
    // arrives.
    if (generation != m_loadGeneration)
        return;
    const QString path = QuorLoadWorker::diagramPath();
    // A first load opens the file, unless there is no path or the model already holds a diagram of
    // that path.
    if (m_reloadType == -1) {
        if (!path.isEmpty() && !m_model->findQuor(path).isValid())
            showLoadError(m_model->loadQuorFromFile(path));
    } else if (QuorInfo* info = m_editor->currentQuorInfo()) {
        // A reload goes into the diagram the editor is showing, read again from that diagram's own
        // file name.
        showLoadError(m_model->reloadDataFromFile(info->fileName(), info));
    }
    // Zero stands for no load being awaited; the destructor sets it for the same reason.
    m_loadGeneration = 0;
    hideLoading();
}

// Reached through the model's quorLoaded signal, for first loads and reloads alike. On an error
// the editor's root and the remembered uuid stay as they were.
void QuorWidget::handleQuorLoadFinished(QModelIndex index, MODEL_ERROR errorCode) {
    if (errorCode != MODEL_SUCCESS) {
        showLoadError(errorCode);
        return;
    }
    // Keeps the user's place after a refresh. The index from before the reload cannot be used, so
    // the node is found by its uuid; if the new range or data no longer has it, the root the model
    // reported is used. The type is set back so that the wish to keep the root counts once.
    if (m_reloadType == 1) {
        m_reloadType = -1;
        const QModelIndex kept = m_model->modelIndexByUuid(m_currentUuid);
        if (kept.isValid())
            index = kept;
    }
    m_editor->setRootIndex(index);
    rememberRootUuid(index);
    // The outline takes proxy indexes only. If the search text hides this node the mapping is
    // invalid, and the outline is left without a current item.
    const QModelIndex proxy = m_proxyModel->mapFromSource(index);
    m_outlineTreeView->setCurrentIndex(proxy);
    m_outlineTreeView->expand(proxy);
}

void QuorWidget::rememberRootUuid(const QModelIndex& index) {
    // An index without a node leaves the last known uuid in place.
    if (const TreeItem* item = m_model->getTreeItem(index))
        m_currentUuid = item->uuid();
}

// Codes other than the three named here, success among them, show no box, so callers can pass on
// the model's result unchecked.
void QuorWidget::showLoadError(int code) {
    QString text;
    if (code == MODEL_FILE_OPEN_ERROR)
        text = tr("file open error");
    else if (code == MODEL_JSON_INVALID)
        text = tr("JSON data invalid");
    else if (code == MODEL_PARAMS_INVALID)
        text = tr("Params invalid");
    else
        return;
    QMessageBox::warning(nullptr, tr("qquor2"), text, QMessageBox::Ok);
}

void QuorWidget::showLoading() {
    m_loadingMatte->start();
    m_loadingMatte->show();
    // The calendar frames are made later than the matte and would otherwise lie above it.
    m_loadingMatte->raise();
}

void QuorWidget::hideLoading() {
    m_loadingMatte->stop();
    m_loadingMatte->hide();
}

// Sorting anew goes back to the root the model reports, while a refresh or a newly created task
// keeps the one on screen.
void QuorWidget::slotSortByCreateTimeActionHandler() { startInit(0, 0); }
void QuorWidget::slotSortByTitleActionHandler() { startInit(1, 0); }
void QuorWidget::slotRefreshActionHandler() { startInit(m_sortType, 1); }
// The result's content is not looked at: any new task leads to a full reload with the present
// range and order.
void QuorWidget::slotSourceDataChanged(CreateTaskResultInfo&) { startInit(m_sortType, 1); }

void QuorWidget::setZoomSilderValue(int value) {
    // Stops the echo when the value came from the slider itself.
    if (m_zoomSlider->value() != value)
        m_zoomSlider->setValue(value);
}

void QuorWidget::setRotateSilderValue(int value) {
    if (m_rotateSlider->value() != value)
        m_rotateSlider->setValue(value);
}

// The slider keeps the value within 0 to 500, so near the end the step gets shorter: 498 goes to
// 500, not 503. The editor follows through valueChanged.
void QuorWidget::slotZoomSliderInClicked() { m_zoomSlider->setValue(m_zoomSlider->value() + 5); }
void QuorWidget::slotZoomSliderOutClicked() { m_zoomSlider->setValue(m_zoomSlider->value() - 5); }
void QuorWidget::slotZoomInActionHandler() { slotZoomSliderInClicked(); }
void QuorWidget::slotZoomOutActionHandler() { slotZoomSliderOutClicked(); }

// One link of a chain of timers: it steps, then calls itself again after 100 ms. The flag is
// tested before the step, so the tick that follows a release changes nothing and ends the chain.
void QuorWidget::slotZoomInContinue() {
    if (!m_zoomInPressed)
        return;
    slotZoomSliderInClicked();
    QTimer::singleShot(100, this, &QuorWidget::slotZoomInContinue);
}

void QuorWidget::slotZoomOutContinue() {
    if (!m_zoomOutPressed)
        return;
    slotZoomSliderOutClicked();
    QTimer::singleShot(100, this, &QuorWidget::slotZoomOutContinue);
}

void QuorWidget::slotRotateSliderOutClicked() {
    m_rotateSlider->setValue(0);
    // Needed besides the slider: a slider already at 0 emits no change, so the editor would not
    // hear of the reset.
    m_editor->rotateReset();
}

// Uses the same two keys as slotStartTime and slotEndTime; a renamed key must be changed there
// too.
void QuorWidget::saveRange() {
    m_settings->setValue(QStringLiteral("quorvanemapstarttime"), m_startDate);
    m_settings->setValue(QStringLiteral("quorvanemapendtime"), m_endDate);
}

// The calendar closes even when the date is refused. The test comes before any change, so after a
// refusal the date, label, settings and diagram all stay as they were. The end date itself is
// allowed as start.
void QuorWidget::slotStartTime(QDate date) {
    if (m_startCalendarCarrier)
        m_startCalendarCarrier->hide();
    if (date > m_endDate) {
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("开始时间不能晚于结束时间!"), 1);
        return;
    }
    m_startDate = date;
    m_startDateLabel->setText(formatDate(date));
    m_settings->setValue(QStringLiteral("quorvanemapstarttime"), date);
    // A range picked by hand belongs to none of the three buttons, so none stays marked.
    setRangeButtonStyle(3);
    startInit(m_sortType, 0);
}

void QuorWidget::slotEndTime(QDate date) {
    if (m_endCalendarCarrier)
        m_endCalendarCarrier->hide();
    // The mirror of the test in slotStartTime; together they keep the start from passing the end.
    if (date < m_startDate) {
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("结束时间不能早于开始时间!"), 1);
        return;
    }
    m_endDate = date;
    // Today is shown as a word, as it is when the page opens and after the range buttons.
    m_endDateLabel->setText(date == QDate::currentDate() ? QStringLiteral("现在") : formatDate(date));
    m_settings->setValue(QStringLiteral("quorvanemapendtime"), date);
    setRangeButtonStyle(3);
    startInit(m_sortType, 0);
}

// Sets both ends before the one load it starts. It needs no order test, because its callers derive
// the start from today and it cannot lie after it.
void QuorWidget::setRangeUpToToday(const QDate& start, int button) {
    m_endDate = QDate::currentDate();
    m_endDateLabel->setText(QStringLiteral("现在"));
    m_startDate = start;
    m_startDateLabel->setText(formatDate(m_startDate));
    saveRange();
    setRangeButtonStyle(button);
    startInit(m_sortType, 0);
}

void QuorWidget::slotWithinMonthPbClicked() {
    const QDate today = QDate::currentDate();
    setRangeUpToToday(QDate(today.year(), today.month(), 1), 0);
}

void QuorWidget::slotWithinQuarterPbClicked() { setRangeUpToToday(quarterStart(QDate::currentDate()), 1); }
void QuorWidget::slotWithinYearPbClicked() { setRangeUpToToday(QDate(QDate::currentDate().year(), 1, 1), 2); }

// Opens the calendars and runs the held zoom buttons. Every event is still handed on to ComWidget
// at the end, so the filter itself swallows nothing.
bool QuorWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const bool startSide =
            watched == m_startCaption || watched == m_startDateLabel || watched == m_startTimeIconLabel;
        const bool endSide =
            watched == m_endCaption || watched == m_endDateLabel || watched == m_endTimeIconLabel;
        if (startSide || endSide) {
            // Must come before the calendar member is used: the first call for a side is what
            // creates it.
            QFrame* carrier = calendarCarrier(startSide);
            (startSide ? m_startCalendar : m_endCalendar)->gotoDate(startSide ? m_startDate : m_endDate);
            // The press is in the coordinates of the small label, so it is taken globally and
            // mapped to the page, the parent of the frame. The frame is centred under the mouse:
            // with a width of 200, a press at (300, 40) puts it at (200, 60).
            const QPoint at = mapFromGlobal(me->globalPos());
            carrier->move(at.x() - carrier->width() / 2, at.y() + 20);
            carrier->show();
            carrier->raise();
            // Leaves one calendar open at most. The other frame is still null if its side was
            // never pressed.
            if (QFrame* other = startSide ? m_endCalendarCarrier : m_startCalendarCarrier)
                other->hide();
        } else if (watched == m_sliderZoomInPb || watched == m_sliderZoomOutPb) {
            // The press steps at once and starts the timer chain; the flag has to be set first, as
            // the chain tests it.
            const bool in = watched == m_sliderZoomInPb;
            (in ? m_zoomInPressed : m_zoomOutPressed) = true;
            in ? slotZoomSliderInClicked() : slotZoomSliderOutClicked();
            QTimer::singleShot(100, this,
                               in ? &QuorWidget::slotZoomInContinue : &QuorWidget::slotZoomOutContinue);
        }
    } else if (event->type() == QEvent::MouseButtonRelease &&
               (watched == m_sliderZoomInPb || watched == m_sliderZoomOutPb)) {
        (watched == m_sliderZoomInPb ? m_zoomInPressed : m_zoomOutPressed) = false;
    } else if (event->type() == QEvent::Resize && m_editor) {
        const QModelIndex root = m_editor->rootIndex();
        if (root.isValid()) {
            m_editor->centerView(root);
            m_editor->ensureVisible(root);
        }
    }
    return ComWidget::eventFilter(watched, event);
}

// The matte is in no layout and has to be centred again by hand: in a page of 1000 by 700, one of
// 250 by 150 goes to (375, 275).
void QuorWidget::resizeEvent(QResizeEvent* event) {
    if (m_loadingMatte)
        m_loadingMatte->move((width() - m_loadingMatte->width()) / 2,
                             (height() - m_loadingMatte->height()) / 2);
    ComWidget::resizeEvent(event);
}

void QuorWidget::filterOutline(const QString& text) {
    // The text is used as a regular expression, so a.c also finds abc. Case does not matter.
    m_proxyModel->setFilterRegExp(QRegExp(text, Qt::CaseInsensitive));
    m_proxyModel->invalidate();
    // Opens all branches so that deep matches can be seen. Clearing the text shows all tasks again
    // but does not fold the branches.
    if (!text.isEmpty())
        m_outlineTreeView->expandAll();
}

// Records the root being left, so it must be called before setRootIndex; called after it, the
// history would get the new root. The strip is redrawn only if the history reports that it took
// the entry.
void QuorWidget::recordHistory() {
    QuorInfo* info = m_editor ? m_editor->currentQuorInfo() : nullptr;
    if (info && info->addQuorToHistory(m_editor->rootIndex()))
        refreshHistoryStrip();
}

void QuorWidget::treeViewItemDoubleClicked(QModelIndex index) {
    recordHistory();
    // The tree hands over a proxy index, which the editor cannot use.
    const QModelIndex source = m_proxyModel->mapToSource(index);
    m_editor->setRootIndex(source);
    rememberRootUuid(source);
}

// Here the index already belongs to the source model, so it is mapped the other way, for the
// outline.
void QuorWidget::handleChangeQuorWithModelIndex(QModelIndex index) {
    recordHistory();
    m_editor->setRootIndex(index);
    rememberRootUuid(index);
    m_outlineTreeView->setCurrentIndex(m_proxyModel->mapFromSource(index));
}

void QuorWidget::slotTaskShowSelected(QString uuid) {
    // Found by its uuid at the click: a reload since the card was filled rebuilt every node.
    const QModelIndex index = m_model->modelIndexByUuid(uuid);
    // The task may have left the diagram, for instance through a shorter date range; the card then
    // does nothing.
    if (!index.isValid())
        return;
    // Unlike the other two ways of changing the root, a click on a card records no history, so the
    // strip keeps its order while the user moves between its cards.
    m_editor->setRootIndex(index);
    rememberRootUuid(index);
    m_outlineTreeView->setCurrentIndex(m_proxyModel->mapFromSource(index));
}

// The menu is for the outline's current item; pos only decides where it opens.
void QuorWidget::treeViewItemRightClicked(QPoint pos) {
    const QModelIndex source = m_proxyModel->mapToSource(m_outlineTreeView->currentIndex());
    TreeItem* task = m_model->getTreeItem(source);
    if (!task)
        return;
    QMenu menu;
    m_editor->createPopMenu(menu, task->spear());
    QAction* chosen = menu.exec(m_outlineTreeView->viewport()->mapToGlobal(pos));
    if (!chosen)
        return;
    // The numbers are the data the editor's createPopMenu gives its actions: 1001 asks for a
    // sub-task, 1002 opens the details, 1003 makes the task the root. An action without data gives
    // 0 and does nothing.
    switch (chosen->data().toInt()) {
    case 1001:
        handleCreateSubTask(task->title(), task->uuid(), task->showid());
        break;
    case 1002:
        handleOneTaskClicked(task->title(), task->uuid());
        break;
    case 1003:
        handleChangeQuorWithModelIndex(source);
        break;
    default:
        break;
    }
}

void QuorWidget::handleOneTaskClicked(QString title, QString taskid) {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->link_to(title, taskid, QStringLiteral("detail"));
}

void QuorWidget::handleCreateSubTask(QString title, QString taskid, QString showid) {
    // The signal takes the id before the title, the reverse of this slot's parameters. All three
    // are strings, so the compiler would not notice a swap.
    emit childTaskAsked(taskid, title, showid);
}

// Takes over one drag, which may hold several tasks for the same new parent. A drag that arrives
// while another is still being sent is ignored, since it would replace the queue and the parent id
// in the middle of the run.
void QuorWidget::handleChangeTaskParent(QStringList childIds, QString pid, CHANGE_PARENT_TYPE type) {
    if (childIds.isEmpty())
        return;
    if (!m_pendingChildIds.isEmpty() || (m_updateParentAct && m_updateParentAct->isBusy()))
        return;
    m_pendingChildIds = childIds;
    m_acceptedParents.clear();
    m_newParentId = pid;
    m_changeParentType = type;
    startChangeTaskParent();
}

// Sends the next child of the queue; handleChangeParentResult calls it again until the queue is
// empty or a request fails.
void QuorWidget::startChangeTaskParent() {
    if (m_pendingChildIds.isEmpty())
        return;
    // Made at the first move and reused for later ones, so its signal is connected once. It has no
    // parent, and the destructor disposes of it.
    if (!m_updateParentAct) {
        m_updateParentAct = new ActTaskUpdateParent();
        connect(m_updateParentAct, &ActTaskUpdateParent::sigGetHttpResult, this,
                &QuorWidget::handleChangeParentResult);
    }
    // Kept in a member because the result handler takes the child's id from here, not from the
    // response. This works because one request is out at a time.
    m_sentChildId = m_pendingChildIds.takeFirst();
    m_updateParentAct->startRequest(m_sentChildId, m_newParentId);
    showLoading();
}

void QuorWidget::handleChangeParentResult(ActTaskUpdateParentRsp rsp) {
    hideLoading();
    if (rsp.isSucced) {
        m_acceptedParents.insert(m_sentChildId, m_newParentId);
        // The task store follows, so that the next load shows the move too.
        if (SyncManager* sync = m_syncs ? m_syncs->taskSync() : nullptr)
            sync->startSync(false, false);
        // The next request starts from the event loop and not from inside the signal of the
        // request that just ended. Until then the non-empty queue keeps a new drag out.
        if (!m_pendingChildIds.isEmpty())
            QTimer::singleShot(0, this, &QuorWidget::startChangeTaskParent);
        return;
    }
    // The rest of the drag is not sent. The editor already shows the whole drag, so the diagram
    // is built again from the stores, with the moves the server accepted laid over them (the
    // sync that brings them into the store may not have ended), and the user learns why.
    m_pendingChildIds.clear();
    // Copied before the member is emptied. Example: A, B and C are dragged to P, A is accepted and
    // B refused; C is never sent, and the load gets only A with parent P, so B and C return to
    // their old places.
    const QHash<QString, QString> accepted = m_acceptedParents;
    m_acceptedParents.clear();
    startLoad(m_sortType, 1, accepted);
    execCloseBox(this, QStringLiteral("提示"), QStringLiteral("修改父任务失败：") + rsp.msg, 1);
}

void QuorWidget::refreshHistoryStrip() {
    if (QuorInfo* info = m_editor->currentQuorInfo())
        updateHistoryCards(info->quorHistorys());
}

// Fills the first cards from the history and hides the rest: with two uuids, cards 0 and 1 are
// filled and 2 and 3 hidden. Entries beyond the fourth are not shown.
void QuorWidget::updateHistoryCards(const QStringList& uuids) {
    const int n = qMin(int(uuids.size()), 4);
    for (int i = 0; i < n; ++i) {
        const QModelIndex index = m_model->modelIndexByUuid(uuids.at(i));
        const TreeItem* task = m_model->getTreeItem(index);
        if (!index.isValid() || !task)
            continue;
        QuorTaskShowFrame* card = m_historyCards.at(i);
        card->setModelIndex(index);
        // The click works with this uuid; the index set above is valid only until the nodes are
        // rebuilt.
        card->setTaskId(uuids.at(i));
        card->setShowId(task->showid());
        card->setTitle(task->title());
        card->setCreatorName(task->creatorName());
        // The plan end is in milliseconds since the epoch and is shown in local time.
        card->setPlanEndTime(QDateTime::fromMSecsSinceEpoch(task->planEndDate())
                                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        card->show();
    }
    for (int i = n; i < 4; ++i)
        m_historyCards.at(i)->hide();
}
