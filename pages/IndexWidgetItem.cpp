/*
 * Builds one navigation row from nested frames and layouts; the record's level and type decide at
 * construction which parts show and how far the row is indented. Expanding and collapsing go
 * through the view given to setSubordinateTreeView, and until that call a click on the expand
 * button returns early and the selector button is not connected. The row changes its own button
 * picture and then asks the view to act on the record; opening a row also opens its descendants
 * through their records' item widgets. Record and view are plain pointers that the row does not
 * delete.
 */
#include "pages/IndexWidgetItem.h"

#include "app/SessionValues.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "pages/IconLoadWidget.h"
#include "pages/NavigationRecord.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QFrame* plainFrame(const char* name, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

// The selector matches because the button's object name is "expand", the same name that ties it to
// on_expand_clicked; renaming the button breaks both.
QString expandStyle(const char* image) {
    return QStringLiteral("QPushButton#expand{border: none;image: url(:/public/%1.png);}")
        .arg(QLatin1String(image));
}

// The normal and selected looks differ in colour alone. Keeping the fonts equal matters, because
// the name's minimum width is measured once, in the normal look.
const QString kNormalName = QStringLiteral("font: 14px \"Microsoft YaHei\";color: #647092;");
const QString kNormalAppend = QStringLiteral("font: 12px \"Microsoft YaHei\";color: #647092;");
const QString kSelectedName = QStringLiteral("font: 14px \"Microsoft YaHei\";color: #378be1;");
const QString kSelectedAppend = QStringLiteral("font: 12px \"Microsoft YaHei\";color: #378be1;");
} // namespace

IndexWidgetItem::IndexWidgetItem(NavigationRecord* record, QWidget* parent)
    : QWidget(parent), m_record(record) {
    setObjectName(QStringLiteral("IndexWidgetItem"));
    resize(369, 34);
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(5, 0, 0, 0);
    m_frame = plainFrame("indexitemframe", this);
    outer->addWidget(m_frame);
    auto* frameLayout = new QHBoxLayout(m_frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(15, 0, 9, 0);
    QFrame* frame2 = plainFrame("frame_2", m_frame);
    frameLayout->addWidget(frame2);
    auto* row = new QHBoxLayout(frame2);
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    m_expand = new QPushButton(frame2);
    m_expand->setObjectName(QStringLiteral("expand"));
    m_expand->setFixedSize(8, 8);
    row->addWidget(m_expand);
    QFrame* frame4 = plainFrame("frame_4", frame2);
    row->addWidget(frame4);
    auto* iconRow = new QHBoxLayout(frame4);
    iconRow->setSpacing(15);
    iconRow->setContentsMargins(0, 0, 9, 0);
    m_icon = new QLabel(frame4);
    m_icon->setObjectName(QStringLiteral("imagelabel"));
    m_icon->setFixedSize(16, 16);
    iconRow->addWidget(m_icon);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(0);
    iconRow->addLayout(nameRow);
    m_name = new QLabel(frame4);
    m_name->setObjectName(QStringLiteral("namelabel"));
    m_name->setMinimumSize(6, 6);
    nameRow->addWidget(m_name);
    m_append = new QLabel(frame4);
    m_append->setObjectName(QStringLiteral("iwi_appendlabel"));
    m_append->setFont(QFont(QStringLiteral("Microsoft YaHei UI")));
    nameRow->addWidget(m_append);
    auto* dot = new QVBoxLayout;
    dot->setSpacing(0);
    dot->setContentsMargins(0, 6, 0, 0);
    m_unread = new QLabel(frame4);
    m_unread->setObjectName(QStringLiteral("unreadflaglabel"));
    m_unread->setFixedSize(10, 10);
    dot->addWidget(m_unread);
    dot->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    nameRow->addLayout(dot);
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_viewed = new QLabel(frame2);
    m_viewed->setObjectName(QStringLiteral("notfinishlabel"));
    row->addWidget(m_viewed);
    m_loadLayout = new QHBoxLayout;
    m_loadLayout->setObjectName(QStringLiteral("loadhorizontalLayout"));
    row->addLayout(m_loadLayout);
    m_subordinates = new QPushButton(frame2);
    m_subordinates->setObjectName(QStringLiteral("SubordinatespushButton"));
    m_subordinates->setFixedSize(17, 17);
    m_subordinates->setToolTip(QStringLiteral("查看下属任务"));
    row->addWidget(m_subordinates);
    // Connects the button named "expand" to on_expand_clicked by name, so it has to run after that
    // child exists and has its object name.
    QMetaObject::connectSlotsByName(this);

    m_expand->hide();
    m_subordinates->hide();
    m_icon->hide();
    // Without a record the level is 0, and the icon, expand button and selector all stay hidden.
    const int level = record ? record->level() : 0;
    if (level == 1) {
        m_icon->show();
    } else if (level == 2) {
        m_expand->show();
        // Names at this level line up with or without children: 21 plus the 8 px button and the 6
        // px row spacing makes 35, the margin used when the button is hidden and takes no room.
        // Changing the button size or the spacing means changing these margins too.
        m_frame->setContentsMargins(record->children().isEmpty() ? 35 : 21, 0, 0, 0);
        // An entry without children has nothing to expand.
        m_expand->setVisible(!record->children().isEmpty());
    } else if (level == 3) {
        m_frame->setContentsMargins(49, 0, 0, 0);
    }
    const int type = record ? record->checkType() : 0;
    setItemStyle(type, 1);
    m_name->setText(record ? record->name() : QString());
    // The column is narrow: the spacer beside the name gives way first, so "工作总结" stays whole.
    m_name->ensurePolished();
    // Measured after the style and the text are set, since both decide the hint; 6 remains the
    // floor for a very short or empty name.
    m_name->setMinimumWidth(qMax(6, m_name->sizeHint().width()));
    m_name->installEventFilter(this);
    m_expand->installEventFilter(this);
    m_expand->setStyleSheet(
        QStringLiteral("QPushButton#expand{border: none;border-image: url(:/public/treemoren.png);}"));
    m_expand->setCheckable(true);
    // Checked stands for expanded: the hover pictures in eventFilter are chosen from this state,
    // so a row starts out with the expanded look.
    m_expand->setChecked(true);
    // Kept out of the layouts so that showing it during a drag does not shift the other parts;
    // resizeEvent places it instead.
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFixedWidth(1);
    m_line->hide();
    m_unread->hide();
    m_append->setVisible(type == 13);
    m_append->setStyleSheet(kNormalAppend);
}

// Deletes the loading mark if one is still running. After stopLoadingIcon the pointer is null and
// this does nothing.
IndexWidgetItem::~IndexWidgetItem() { delete m_loading; }

QString IndexWidgetItem::rowsStyleSheet() {
    return QStringLiteral(
        "IndexWidgetItem QLabel#notfinishlabel{font: 13px \"Microsoft YaHei\";color: #647092;}"
        "IndexWidgetItem QPushButton#SubordinatespushButton{border:none;image:url(:/public/switchicon.png);}"
        "IndexWidgetItem QLabel#line{border: none; background: #0aa8e3}"
        "IndexWidgetItem QLabel#unreadflaglabel{background-color: rgba(247,90,80,90%);border-radius:5px;}");
}

// The table is indexed by type - 2, so type 2 is the first entry and 13 the twelfth and last; the
// range check and the table must change together. A state other than 1 adds "H" to the file name:
// type 4 in state 2 gives opw_workAttendanceH.png, drawn as a background image because its flag is
// true.
QString IndexWidgetItem::iconStyle(int type, int state) {
    struct Icon {
        const char* file;
        bool background;
    };
    static const Icon icons[] = {
        {"opw_task", false},        {"opw_docuCenter", false},  {"opw_workAttendance", true},
        {"opw_systemManage", true}, {"opw_workSummary", false}, {"opw_postBar", false},
        {"opw_objManage", false},   {"opw_emailBox", true},     {"opw_project", true},
        {"opw_reimburse", true},    {"opw_crm", true},          {"opw_latestContacts", true},
    };
    if (type < 2 || type > 13)
        return QString();
    const Icon& icon = icons[type - 2];
    return (icon.background ? QStringLiteral("QLabel{border:none; background-image:url(:/public/")
                            : QStringLiteral("QLabel{border:none;image:url(:/public/")) +
           QLatin1String(icon.file) + (state == 1 ? QString() : QStringLiteral("H")) +
           QStringLiteral(".png);}");
}

void IndexWidgetItem::setItemStyle(int type, int state) {
    const QString icon = iconStyle(type, state);
    // A type without an icon leaves the icon label's present sheet untouched rather than clearing
    // it.
    if (!icon.isEmpty())
        m_icon->setStyleSheet(icon);
    m_name->setStyleSheet(state == 1 ? kNormalName : kSelectedName);
    m_append->setStyleSheet(state == 1 ? kNormalAppend : kSelectedAppend);
}

// May be called again to switch views: the unique connection keeps one click from opening the list
// twice.
void IndexWidgetItem::setSubordinateTreeView(NavigationView* view) {
    m_view = view;
    connect(m_subordinates, &QPushButton::clicked, this, &IndexWidgetItem::slotShowSubordinatesList,
            Qt::UniqueConnection);
}

void IndexWidgetItem::slotShowSubordinatesList() {
    if (m_view)
        m_view->showSubordinatesList(m_subordinates->mapToGlobal(QPoint(0, m_subordinates->height())));
}

void IndexWidgetItem::on_expand_clicked() {
    if (!m_view || !m_record)
        return;
    // The view is asked instead of the button, because a checkable button has already flipped its
    // own checked state by the time clicked arrives.
    if (m_view->isItemExpanded(m_record)) {
        m_expand->setChecked(false);
        m_expand->setStyleSheet(expandStyle("treeshouqi"));
        m_view->collapseItem(m_record);
        return;
    }
    // Expanding is not the mirror of collapsing: a collapse passes just this record to the view,
    // while an expand goes on to the descendants.
    expandItem();
    // The whole subtree opens, depth first.
    QList<NavigationRecord*> stack = m_record->children();
    while (!stack.isEmpty()) {
        // Children are put in front of the remaining siblings, so a parent is opened before its
        // children and a branch is finished before the next one. With two entries where the first
        // has one child, the order is first entry, its child, second entry.
        NavigationRecord* r = stack.takeFirst();
        const QList<NavigationRecord*> kids = r->children();
        // An entry without children or without a widget is not expanded, but the walk still
        // continues into whatever children it has.
        if (!kids.isEmpty() && r->itemWidget())
            r->itemWidget()->expandItem();
        stack = kids + stack;
    }
}

// Without a view just the button changes, and the record is not expanded anywhere.
void IndexWidgetItem::expandItem() {
    m_expand->setChecked(true);
    m_expand->setStyleSheet(expandStyle("treemoren"));
    if (m_view && m_record)
        m_view->expandItem(m_record);
}

void IndexWidgetItem::setUnreadFlagVisible(bool visible) { m_unread->setVisible(visible); }

void IndexWidgetItem::setViewedUserName(const QString& id, int) {
    m_viewed->show();
    // The signed-in user's own id hides the label, so a name appears only while someone else is
    // being viewed. An id that the user list does not know leaves the label shown but empty.
    if (id == getUserId()) {
        m_viewed->hide();
        return;
    }
    const Im_UserListManager* hub = Im_UserListManager::instance();
    const Im_UserItemData* user = hub ? hub->findUserItem(id) : nullptr;
    m_viewed->setText(user ? user->name() : QString());
}

void IndexWidgetItem::setAppendText(const QString& text) { m_append->setText(text); }
void IndexWidgetItem::setSubordinatesButtonVisible(bool visible) { m_subordinates->setVisible(visible); }

void IndexWidgetItem::startLoadingIcon() {
    // A repeated start keeps the running mark, so at most one is in the row.
    if (m_loading)
        return;
    // Created without a parent; adding it to the layout hands it to the frame that holds the row.
    m_loading = new IconLoadWidget;
    m_loadLayout->addWidget(m_loading);
}

void IndexWidgetItem::stopLoadingIcon() {
    if (!m_loading)
        return;
    m_loadLayout->removeWidget(m_loading);
    m_loading->deleteLater();
    // Must be cleared, as the mark is destroyed later by the event loop: the destructor would
    // otherwise delete a stale pointer, and the next start would take the mark as still running.
    m_loading = nullptr;
}

void IndexWidgetItem::setLineVisible(bool visible) { m_line->setVisible(visible); }

void IndexWidgetItem::resizeEvent(QResizeEvent* event) {
    m_line->setFixedWidth(width());
    // The line sits on the bottom pixel row. Whatever of the label reaches below that is clipped
    // by the row, so it shows as one pixel high.
    m_line->move(0, height() - 1);
    QWidget::resizeEvent(event);
}

bool IndexWidgetItem::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Enter && event->type() != QEvent::Leave)
        return QWidget::eventFilter(watched, event);
    if (watched == m_expand) {
        const bool enter = event->type() == QEvent::Enter;
        // Entering and leaving swap between the hover and the plain picture of the current state,
        // expanded when checked and collapsed otherwise.
        if (m_expand->isChecked())
            m_expand->setStyleSheet(expandStyle(enter ? "treexuanting-" : "treemoren"));
        else
            m_expand->setStyleSheet(expandStyle(enter ? "treeshouqixuanting" : "treeshouqi"));
    }
    // Returning true swallows enter and leave for the button and the name, so neither label nor
    // button handles hovering itself.
    return watched == m_expand || watched == m_name;
}
