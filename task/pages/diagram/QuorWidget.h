#pragma once
// The task diagram page: the tasks of the user and of his subordinates in a date range, drawn by
// the diagram library, with an outline of the same tasks, zoom, rotation, sort order, a strip of
// recently visited tasks and the parent change by dragging. A loader builds the diagram file on
// a thread of its own for every load; only the newest load's completion is handled.

#include <QDate>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QStringList>

#include "diagram/QuorEditor.h"
#include "diagram/QuorModel.h"
#include "task/actions/ActTaskUpdateParent.h"
#include "ui/frame/ComWinWidget.h"
#include "ui/frame/StandaloneWindow.h"

class Calendar;
class DragDropModel;
class LoadingMatte;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSettings;
class QSlider;
class QTreeView;
class QuorProxyModel;
class QuorTaskShowFrame;
class SessionSyncs;
class UserStoreSource;
struct CreateTaskResultInfo;

class QuorWidget : public ComWidget, public StandaloneWindow {
    Q_OBJECT
public:
    // Its loads read the stores of `stores`; a parent change it sent starts the task sync `syncs`
    // answers at the time (null: none). Both outlive the page.
    QuorWidget(UserStoreSource& stores, const SessionSyncs* syncs, QWidget* parent = nullptr);
    ~QuorWidget() override;

    Q_INVOKABLE void initLoad();
    void reload(bool keepRoot);
    QString currentUuid() const { return m_currentUuid; }
    void setCurrentUuid(const QString& uuid) { m_currentUuid = uuid; }
    static QString formatDate(const QDate& date);
    // The warning box of a diagram load result; nothing for success or other codes.
    static void showLoadError(int code);
    // The first day of the calendar quarter that holds the date.
    static QDate quarterStart(const QDate& date);

    // What tests look at.
    QuorEditor* editor() const { return m_editor; }
    DragDropModel* model() const { return m_model; }
    QTreeView* outline() const { return m_outlineTreeView; }
    QLineEdit* searchEdit() const { return m_taskSearchLineEdit; }
    QSlider* zoomSlider() const { return m_zoomSlider; }
    QSlider* rotateSlider() const { return m_rotateSlider; }
    QPushButton* zoomInButton() const { return m_sliderZoomInPb; }
    const QList<QuorTaskShowFrame*>& historyCards() const { return m_historyCards; }
    QDate startDate() const { return m_startDate; }
    QDate endDate() const { return m_endDate; }
    int sortType() const { return m_sortType; }
    bool isLoading() const { return m_loadGeneration != 0; }
    QString startLabelText() const;
    QString endLabelText() const;
    QString rangeButtonStyle(int which) const;

public slots:
    void startInit(int sortType, int reloadType);
    void startInit(int sortType);
    void startInit();
    void loadDataToFileFinished(quint64 generation);
    void handleQuorLoadFinished(QModelIndex index, MODEL_ERROR errorCode);
    void treeViewItemDoubleClicked(QModelIndex index);
    void treeViewItemRightClicked(QPoint pos);
    void handleChangeTaskParent(QStringList childIds, QString pid, CHANGE_PARENT_TYPE type);
    void handleOneTaskClicked(QString title, QString taskid);
    void handleCreateSubTask(QString title, QString taskid, QString showid);
    void handleChangeQuorWithModelIndex(QModelIndex index);
    void setZoomSilderValue(int value);
    void setRotateSilderValue(int value);
    void startChangeTaskParent();
    void slotZoomSliderInClicked();
    void slotZoomSliderOutClicked();
    void slotRotateSliderOutClicked();
    void slotZoomInActionHandler();
    void slotZoomOutActionHandler();
    void slotSortByCreateTimeActionHandler();
    void slotSortByTitleActionHandler();
    void slotRefreshActionHandler();
    void slotZoomInContinue();
    void slotZoomOutContinue();
    void slotStartTime(QDate date);
    void slotEndTime(QDate date);
    void slotTaskShowSelected(QString uuid);
    void slotSourceDataChanged(CreateTaskResultInfo& info);
    void slotWithinMonthPbClicked();
    void slotWithinQuarterPbClicked();
    void slotWithinYearPbClicked();
    void filterOutline(const QString& text);
    void handleChangeParentResult(ActTaskUpdateParentRsp rsp);

signals:
    // "新建子任务" on a task: its owner opens the child task editor under it.
    void childTaskAsked(const QString& parentTaskId, const QString& parentName, const QString& parentShowId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* createOutlinePanel();
    QLayout* createTopBar();
    QLayout* createHistoryStrip();
    QFrame* calendarCarrier(bool startSide);
    void createMoreMenu();
    void setRangeButtonStyle(int which);
    void rememberRootUuid(const QModelIndex& index);
    void showLoading();
    void hideLoading();
    void refreshHistoryStrip();
    void updateHistoryCards(const QStringList& uuids);
    void recordHistory();
    void saveRange();
    void setRangeUpToToday(const QDate& start, int button);
    void startLoad(int sortType, int reloadType, const QHash<QString, QString>& acceptedParents);

    DragDropModel* m_model = nullptr;
    QuorProxyModel* m_proxyModel = nullptr;
    QuorEditor* m_editor = nullptr;
    QString m_currentUuid;
    QDate m_startDate;
    QDate m_endDate;
    int m_sortType = 0;
    int m_reloadType = -1;
    bool m_zoomInPressed = false;
    bool m_zoomOutPressed = false;
    QStringList m_pendingChildIds;
    QString m_sentChildId;
    // The moves of the current drag the server has accepted: task uuid -> new parent uuid.
    QHash<QString, QString> m_acceptedParents;
    QString m_newParentId;
    CHANGE_PARENT_TYPE m_changeParentType = CHANGE_PARENT_MOVE;
    ActTaskUpdateParent* m_updateParentAct = nullptr;
    QList<QuorTaskShowFrame*> m_historyCards;
    quint64 m_loadGeneration = 0;
    QTreeView* m_outlineTreeView = nullptr;
    QLineEdit* m_taskSearchLineEdit = nullptr;
    QFrame* m_searchBorderFrame = nullptr;
    QPushButton* m_sortMethodButton = nullptr;
    QPushButton* m_timeRangeLabel = nullptr;
    QLabel* m_startCaption = nullptr;
    QLabel* m_endCaption = nullptr;
    QLabel* m_startDateLabel = nullptr;
    QLabel* m_endDateLabel = nullptr;
    QLabel* m_startTimeIconLabel = nullptr;
    QLabel* m_endTimeIconLabel = nullptr;
    QFrame* m_startCalendarCarrier = nullptr;
    QFrame* m_endCalendarCarrier = nullptr;
    Calendar* m_startCalendar = nullptr;
    Calendar* m_endCalendar = nullptr;
    QSlider* m_zoomSlider = nullptr;
    QSlider* m_rotateSlider = nullptr;
    QPushButton* m_sliderZoomInPb = nullptr;
    QPushButton* m_sliderZoomOutPb = nullptr;
    QPushButton* m_rotateSliderUndoPb = nullptr;
    QPushButton* m_retractAll = nullptr;
    QPushButton* m_moreOperPb = nullptr;
    QMenu* m_moreMenu = nullptr;
    QPushButton* m_withinMonthPb = nullptr;
    QPushButton* m_withinQuarterPb = nullptr;
    QPushButton* m_withinYearPb = nullptr;
    LoadingMatte* m_loadingMatte = nullptr;
    UserStoreSource& m_stores;
    const SessionSyncs* m_syncs = nullptr;
    QSettings* m_settings = nullptr;
};
