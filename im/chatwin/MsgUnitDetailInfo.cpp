/*
 * Builds four stacked pages once and then refills their labels for each pick. showUnitInfo turns
 * to the page first and then loads it: people and groups through requests whose answers land in
 * dealUserGetCallback and dealGroupDetail, departments and the company at once from the user list.
 * The answers leave m_userId, m_groupInfo, m_groupMembers and m_unitItem behind, and the button
 * slots act on those, so a button refers to what was last loaded. m_state packs the flags in its
 * low four bits and the kind of the last person or unit in the next four.
 */
#include "im/chatwin/MsgUnitDetailInfo.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/GroupManager.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatwin/ChatWinRequests.h"
#include "im/chatwin/ChatWinSheet.h"
#include "im/chatwin/MsgUnitDetailInfoGroupItem.h"
#include "im/groupacts/EngineGroupOpMaker.h"
#include "im/groupacts/GroupActionRecords.h"
#include "login/ActUserGet.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"
#include "ui/frame/GroupHelpers.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/RoundImageWidget.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The object name is more than a style hook: label() finds the widget by it later, so a renamed
// label must be renamed at its callers too.
QLabel* makeLabel(const char* name, QWidget* parent, const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Buttons share a height of 30 and differ in width; the constructor finds them by object name to
// connect them.
QPushButton* makeButton(const char* name, const QString& text, int w, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(w, 30);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Hands back the frame as the result and its empty layout through `layout`. The page keeps the
// layout because the round image is only made when the first data arrives, and is added there.
QFrame* headFrame(const char* name, const char* layoutName, QVBoxLayout** layout, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFixedSize(50, 50);
    *layout = new QVBoxLayout(frame);
    (*layout)->setObjectName(QLatin1String(layoutName));
    (*layout)->setContentsMargins(0, 0, 0, 0);
    return frame;
}
} // namespace

MsgUnitDetailInfo::MsgUnitDetailInfo(ChatWinRequests& requests, UserStoreSource& stores, QWidget* parent,
                                     GroupOpMaker* groupOps)
    : QWidget(parent), m_requests(requests), m_stores(stores), m_groupOps(groupOps) {
    // Must come first: it sets m_dragStrip and creates the buttons that the lines below look up by
    // name.
    buildForm();
    setChatWinSheet(this);
    // The strip is a plain frame with no mouse handling of its own, so eventFilter watches it and
    // does the window dragging.
    m_dragStrip->installEventFilter(this);
    connect(button("mudi_sendpermsgPb"), &QPushButton::clicked, this, &MsgUnitDetailInfo::slotSendPerMsg);
    connect(button("mudi_sendgroupmsgPb"), &QPushButton::clicked, this, &MsgUnitDetailInfo::slotSendGroupMsg);
    connect(button("mudi_departChatPb"), &QPushButton::clicked, this, &MsgUnitDetailInfo::slotDepartChat);
    connect(button("mudi_startDiscussPb"), &QPushButton::clicked, this, &MsgUnitDetailInfo::slotStartDiscuss);
    connect(button("mudi_manageStaffPb"), &QPushButton::clicked, this, &MsgUnitDetailInfo::slotManageGroup);
    connect(button("mudi_dismissgroupPb"), &QPushButton::clicked, this, &MsgUnitDetailInfo::slotDismissGroup);
    connect(button("mudi_exitgroupPb"), &QPushButton::clicked, this, &MsgUnitDetailInfo::slotExitGroup);
}

MsgUnitDetailInfo::~MsgUnitDetailInfo() {
    // The completions hold guarded pointers, so a late answer finds no page.
    for (RunningRequest& act : m_pendingUserGets)
        act.release();
    for (RunningRequest& act : m_pendingGroupGets)
        act.release();
    // Runs while m_memberListWidget still exists, since the children are destroyed only after this
    // body, in the QWidget destructor.
    clearMemberRows();
}

// Lays a fixed strip of 50 pixels above the page stack. The build methods also store the layouts
// and the list that the fill methods use later.
void MsgUnitDetailInfo::buildForm() {
    setWindowTitle(QStringLiteral("Form"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* styleFrame = new QFrame(this);
    styleFrame->setObjectName(QStringLiteral("mudi_style_frame"));
    styleFrame->setFrameShape(QFrame::NoFrame);
    outer->addWidget(styleFrame);
    auto* column = new QVBoxLayout(styleFrame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QFrame(styleFrame);
    strip->setObjectName(QStringLiteral("mudi_draft_frame"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setMinimumHeight(50);
    strip->setMaximumHeight(50);
    m_dragStrip = strip;
    column->addWidget(strip);
    m_stack = new QStackedWidget(styleFrame);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    column->addWidget(m_stack);
    // The order of these four calls fixes the page numbers used elsewhere: 0 person, 1 department
    // and company, 2 group, 3 empty text. Inserting a page in between would shift the numbers in
    // switchPage, showNullPage and showNoGroup.
    m_stack->addWidget(buildPersonPage());
    m_stack->addWidget(buildDepartmentPage());
    m_stack->addWidget(buildGroupPage());
    m_stack->addWidget(buildNullPage());
    m_stack->setCurrentIndex(0);
}

QWidget* MsgUnitDetailInfo::buildPersonPage() {
    // Made without a parent; adding it to the stack gives it one, which is also what lets
    // findChild reach its labels from the outer widget.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("mudi_perpage"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(headFrame("headframe", "perHeadLayout", &m_perHeadLayout, page), 0, Qt::AlignHCenter);
    const QFont yahei(QStringLiteral("Microsoft YaHei UI"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addStretch();
    QLabel* name = makeLabel("mudi_namelabel", page);
    name->setFont(yahei);
    QLabel* sex = makeLabel("mudi_sexlabel", page);
    sex->setFont(yahei);
    nameRow->addWidget(name);
    nameRow->addWidget(sex);
    nameRow->addStretch();
    column->addLayout(nameRow);
    QLabel* signature = makeLabel("mudi_signaturelabel", page);
    signature->setAlignment(Qt::AlignCenter);
    column->addWidget(signature);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("mudi_perscrollArea"));
    scroll->setMinimumHeight(180);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* gridHolder = new QWidget;
    auto* grid = new QGridLayout(gridHolder);
    grid->setSpacing(6);
    // The captions take one sixth of the spare width and the values five sixths.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 5);
    // Runs parallel to `captions`: entry n names the value label beside caption n, so both lists
    // and the loop bound of 8 have to change together.
    const char* const values[] = {"mudi_accountlabel", "mudi_mobilelabel",   "mudi_telephonelabel",
                                  "mudi_emaillabel",   "mudi_positionlabel", "mudi_departmentlabel",
                                  "mudi_leaderlabel",  "mudi_profilelabel"};
    const QStringList captions{tr("账号："), tr("手机："), tr("电话："), tr("邮箱："),
                               tr("职务："), tr("部门："), tr("上级："), tr("简介：")};
    for (int row = 0; row < 8; ++row) {
        QLabel* caption = new QLabel(captions.at(row), gridHolder);
        grid->addWidget(caption, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        QLabel* value = makeLabel(values[row], gridHolder);
        // Long values such as a profile text or several departments wrap inside the column, and
        // the scroll area takes up the extra height.
        value->setWordWrap(true);
        grid->addWidget(value, row, 1);
    }
    scroll->setWidget(gridHolder);
    column->addWidget(scroll);
    column->addWidget(makeButton("mudi_sendpermsgPb", tr("发送消息"), 100, page), 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

QWidget* MsgUnitDetailInfo::buildDepartmentPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("mudi_departpage"));
    auto* column = new QVBoxLayout(page);
    column->addWidget(headFrame("frame_2", "departHeadLayout", &m_departHeadLayout, page), 0,
                      Qt::AlignHCenter);
    QLabel* name = makeLabel("mudi_departnameshow", page);
    QFont f(QStringLiteral("Microsoft YaHei UI"));
    f.setPointSize(10);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton("mudi_departChatPb", tr("部门聊天"), 80, page));
    buttons->addWidget(makeButton("mudi_startDiscussPb", tr("发起讨论"), 80, page));
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    return page;
}

QWidget* MsgUnitDetailInfo::buildGroupPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("mudi_grouppage"));
    auto* column = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(headFrame("frame", "groupHeadLayout", &m_groupHeadLayout, page));
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeLabel("mudi_groupnamelabel", page));
    texts->addWidget(makeLabel("mudi_groupinfolabel", page));
    top->addLayout(texts);
    top->addStretch();
    top->addWidget(makeButton("mudi_manageStaffPb", tr("管理成员"), 80, page));
    column->addLayout(top);
    // A separator is an empty label held to a height of one pixel and coloured by its style sheet.
    auto line = [page](const char* name) {
        QLabel* l = makeLabel(name, page);
        l->setMinimumHeight(1);
        l->setMaximumHeight(1);
        l->setStyleSheet(QStringLiteral("background:#e1e1e1;"));
        return l;
    };
    column->addWidget(line("mudi_toplinelabel"));
    auto* headers = new QHBoxLayout;
    // The side margins shift the captions in from the edges of the list; the stretch factors 2, 1,
    // 3 and 2 then divide what is left, so the department column gets three eighths of it.
    headers->setContentsMargins(42, 0, 9, 0);
    headers->addWidget(makeLabel("label_4", page, tr("姓名")), 2);
    headers->addWidget(makeLabel("label_13", page, tr("性别")), 1);
    headers->addWidget(makeLabel("label_14", page, tr("部门")), 3);
    headers->addWidget(makeLabel("label_15", page, tr("职务")), 2);
    column->addLayout(headers);
    column->addWidget(line("mudi_bottomlinelabel"));
    m_memberListWidget = new QListWidget(page);
    m_memberListWidget->setObjectName(QStringLiteral("mudi_listWidget"));
    m_memberListWidget->setFrameShape(QFrame::NoFrame);
    m_memberListWidget->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_memberListWidget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton("mudi_dismissgroupPb", tr("解散群组"), 80, page));
    buttons->addWidget(makeButton("mudi_exitgroupPb", tr("退出群组"), 80, page));
    buttons->addWidget(makeButton("mudi_sendgroupmsgPb", tr("发送消息"), 80, page));
    column->addLayout(buttons);
    return page;
}

QWidget* MsgUnitDetailInfo::buildNullPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("mudi_nullpage"));
    auto* column = new QVBoxLayout(page);
    QLabel* text = makeLabel("mudi_nulllabel", page);
    QFont f(QStringLiteral("Microsoft YaHei UI"));
    f.setPointSize(12);
    text->setFont(f);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    return page;
}

// Searches all descendants, not just direct children, because the labels sit deep inside the
// pages. An unknown name gives null, and the callers here use the result unchecked, so each name
// must match one given while building.
QLabel* MsgUnitDetailInfo::label(const char* objectName) const {
    return findChild<QLabel*>(QLatin1String(objectName));
}

QPushButton* MsgUnitDetailInfo::button(const char* objectName) const {
    return findChild<QPushButton*>(QLatin1String(objectName));
}

// Requires every bit of every listed flag, so a combined value such as 3 needs both bits 1 and 2.
// An empty list gives true.
bool MsgUnitDetailInfo::testAllFlags(std::initializer_list<int> flags) const {
    for (int f : flags)
        if ((m_state & quint32(f)) != quint32(f))
            return false;
    return true;
}

// One shared bit is enough, and an empty list gives false, the opposite of testAllFlags.
bool MsgUnitDetailInfo::testAnyFlag(std::initializer_list<int> flags) const {
    for (int f : flags)
        if (m_state & quint32(f))
            return true;
    return false;
}

// The mask 0xF keeps a stray high bit from reaching the kind stored in bits 4 to 7. clearFlags
// masks for the same reason.
void MsgUnitDetailInfo::setFlags(std::initializer_list<int> flags) {
    for (int f : flags)
        m_state |= quint32(f) & 0xF;
}

void MsgUnitDetailInfo::clearFlags(std::initializer_list<int> flags) {
    for (int f : flags)
        m_state &= ~(quint32(f) & 0xF);
}

// Replaces the kind and leaves the flags alone. With m_state at 0x13 (kind 1, flags 1 and 2), kind
// 4 gives 0x03 | 0x40 = 0x43. Only the low four bits of `kind` are kept.
void MsgUnitDetailInfo::setUnitKind(int kind) {
    m_state = (m_state & ~quint32(0xF0)) | ((quint32(kind) & 0xF) << 4);
}

// The page turns before its data is there, so until a person or group answer arrives it shows its
// earlier content. IM_UNIT_LAST_ORG_PICK falls to the default here: it brings a page back without
// loading anything.
void MsgUnitDetailInfo::showUnitInfo(const QString& id, ImChatUnitInfoOperType type) {
    switchPage(type);
    switch (type) {
    case IM_UNIT_PERSON:
        showUserInfo(id);
        break;
    case IM_UNIT_GROUP:
        showGroupInfo(id);
        break;
    case IM_UNIT_DEPT:
        showDepartmentInfo(id);
        break;
    case IM_UNIT_COMPANY:
        showCompanyInfo();
        break;
    default:
        break;
    }
}

void MsgUnitDetailInfo::switchPage(ImChatUnitInfoOperType type) {
    switch (type) {
    case IM_UNIT_PERSON:
        m_stack->setCurrentIndex(0);
        break;
    case IM_UNIT_GROUP:
        m_stack->setCurrentIndex(2);
        break;
    case IM_UNIT_DEPT:
    case IM_UNIT_COMPANY:
        m_stack->setCurrentIndex(1);
        break;
    // Returns to the last person, department or company by the stored kind. showGroupInfo stores
    // no kind, so looking at a group in between does not disturb this. With kind 0, when nothing
    // has been picked yet, the current page stays.
    case IM_UNIT_LAST_ORG_PICK:
        if (unitKind() == 1)
            m_stack->setCurrentIndex(0);
        else if (unitKind() == 4 || unitKind() == 8)
            m_stack->setCurrentIndex(1);
        break;
    default:
        break;
    }
}

void MsgUnitDetailInfo::showNullPage(const QString& text) {
    label("mudi_nulllabel")->setText(text);
    m_stack->setCurrentIndex(3);
}

// Turns to the empty page only if the group page is in front, so a person or department being
// viewed is not pushed away. The text is set in either case, ready for when the empty page is
// shown.
void MsgUnitDetailInfo::showNoGroup() {
    if (m_stack->currentIndex() == 2)
        m_stack->setCurrentIndex(3);
    label("mudi_nulllabel")->setText(tr("目前无群组"));
    clearFlags({FlagGroup});
}

// Starts at most one fetch per user id: while an entry for the id exists, a repeated pick does
// nothing. Flag and kind are set when the fetch starts, not when it succeeds.
void MsgUnitDetailInfo::showUserInfo(const QString& id) {
    if (m_pendingUserGets.contains(id))
        return;
    setFlags({FlagPerson});
    setUnitKind(1);
    // The entry comes first: a reply from the local store arrives before the start returns.
    m_pendingUserGets.insert(id, RunningRequest());
    // The guarded pointer turns null when the page is destroyed, so the completion can tell
    // whether there is still something to fill.
    QPointer<MsgUnitDetailInfo> self(this);
    RunningRequest act = m_requests.startUserGet(id, [self, id](const ActUserGetRsp& rsp) {
        if (!self)
            return;
        if (rsp.isSucced)
            self->dealUserGetCallback(rsp);
        // A failed fetch leaves no entry, so the next pick asks again.
        self->removePendingUserGet(id);
    });
    // Two outcomes are possible here. If the answer is still to come, the null entry is found and
    // takes over the action. If the answer already came during the start, removePendingUserGet has
    // taken the entry away, and the action is released instead of being stored where no answer
    // would remove it.
    auto it = m_pendingUserGets.find(id);
    if (it != m_pendingUserGets.end() && !it.value())
        it.value() = act;
    else
        act.release();
}

// Fills the person page from one answer. It is a public slot as well as the target of the
// completion, so it checks success itself and removes the pending entry itself.
void MsgUnitDetailInfo::dealUserGetCallback(const ActUserGetRsp& rsp) {
    if (!rsp.isSucced)
        return;
    const UserInfo& u = rsp.user;
    m_userId = u.uuid;
    // An image file named in ico_file wins over ico.
    const QString head = u.ico_file.isEmpty() ? u.ico : u.ico_file;
    // The image widget is made with the first answer and reused afterwards, so later picks change
    // its picture and do not stack up further widgets in the layout.
    if (!m_userHead) {
        m_userHead = new RoundImageWidget(50, 50, head, u.nick_name);
        m_perHeadLayout->addWidget(m_userHead);
    }
    m_userHead->setImage(head, u.nick_name);
    label("mudi_namelabel")->setText(u.nick_name);
    QLabel* sex = label("mudi_sexlabel");
    // A QLabel holds either a pixmap or a text; setting one drops the other, so switching between
    // a known and an unknown sex needs no clearing.
    if (u.sex == 1)
        sex->setPixmap(QPixmap(QStringLiteral(":/defaultHeadImg/sex_woman.png")));
    else if (u.sex == 2)
        sex->setPixmap(QPixmap(QStringLiteral(":/defaultHeadImg/sex_man.png")));
    else if (u.sex == 0)
        sex->setText(tr("未知"));
    label("mudi_signaturelabel")->setText(u.signature);
    label("mudi_accountlabel")->setText(u.id);
    label("mudi_mobilelabel")->setText(u.mobile);
    label("mudi_telephonelabel")->setText(u.phone);
    label("mudi_emaillabel")->setText(u.email);
    label("mudi_positionlabel")->setText(u.job_name);
    label("mudi_departmentlabel")->setText(departmentsOf(u.uuid));
    // The superior is looked up in the loaded user list and not fetched. An empty manager_id or an
    // id the list does not hold empties the label, so no name remains from the previous person.
    if (Im_UserListManager* hub = Im_UserListManager::instance()) {
        Im_UserItemData* leader = u.manager_id.isEmpty() ? nullptr : hub->findUserItem(u.manager_id);
        label("mudi_leaderlabel")->setText(leader ? leader->name() : QString());
    }
    label("mudi_profilelabel")->setText(u.summary);
    // Removes by the id in the answer; the completion then removes by the id that was asked for.
    // When both are equal, the second removal finds no entry and works on a default value.
    removePendingUserGet(u.uuid);
}

// Joins the department names, for example "Sales ; Support" for a user in two departments. Without
// an organisation database, or with no departments, the result is empty.
QString MsgUnitDetailInfo::departmentsOf(const QString& userId) const {
    QStringList names;
    if (DBOrg* org = m_stores.orgDb()) {
        QList<DeptInfo> depts;
        org->getDeptsOfUser(userId, depts);
        for (const DeptInfo& d : qAsConst(depts))
            names << d.name;
    }
    return names.join(QStringLiteral(" ; "));
}

// take() removes the entry before the release and yields a null request for an unknown id, so no
// check is needed for a missing key.
void MsgUnitDetailInfo::removePendingUserGet(const QString& id) { m_pendingUserGets.take(id).release(); }

// Follows the same pattern as showUserInfo: the null entry goes in before the start, and the code
// after the start decides whether the action is stored or released. It sets a flag but no kind,
// which keeps the target of IM_UNIT_LAST_ORG_PICK intact.
void MsgUnitDetailInfo::showGroupInfo(const QString& id) {
    if (m_pendingGroupGets.contains(id))
        return;
    setFlags({FlagGroup});
    m_pendingGroupGets.insert(id, RunningRequest());
    QPointer<MsgUnitDetailInfo> self(this);
    RunningRequest act = m_requests.startGroupDetail(id, 2, [self, id](const ActGroupDetailMemRsp& rsp) {
        if (!self)
            return;
        if (rsp.isSucceed)
            self->dealGroupDetail(rsp);
        self->removePendingGroupGet(id);
    });
    auto it = m_pendingGroupGets.find(id);
    if (it != m_pendingGroupGets.end() && !it.value())
        it.value() = act;
    else
        act.release();
}

void MsgUnitDetailInfo::removePendingGroupGet(const QString& id) { m_pendingGroupGets.take(id).release(); }

void MsgUnitDetailInfo::dealGroupDetail(const ActGroupDetailMemRsp& rsp) {
    // The detail may come without an id; the group id of the answer then stands in, because
    // sending, managing, dissolving and leaving all use m_groupInfo.id.
    m_groupInfo.id = rsp.detail.id.isEmpty() ? rsp.groupId : rsp.detail.id;
    m_groupInfo.name = rsp.detail.name;
    m_groupInfo.type = rsp.detail.type;
    // Kept besides the rows because slotManageGroup hands the full list on, including members for
    // whom fillGroupMembers finds no user entry.
    m_groupMembers = rsp.members;
    const QString image = QStringLiteral(":/defaultHeadImg/Group.png");
    if (!m_groupHead) {
        m_groupHead = new RoundImageWidget(50, 50, image, rsp.detail.name);
        m_groupHeadLayout->addWidget(m_groupHead);
    }
    m_groupHead->setImage(image, rsp.detail.name);
    label("mudi_groupnamelabel")->setText(rsp.detail.name);
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        if (Im_UserItemData* creator = hub->findUserItem(rsp.detail.creatorId))
            label("mudi_groupinfolabel")
                ->setText(creator->name() + tr(" 创建于 ") +
                          rsp.detail.createDate.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // Only the creator gets the manage and dissolve buttons. They are set on each answer, since
    // the same page serves one group after another. Leaving and sending are offered to everyone,
    // the creator included.
    const bool owner = rsp.detail.creatorId == getUserId();
    button("mudi_manageStaffPb")->setVisible(owner);
    button("mudi_dismissgroupPb")->setVisible(owner);
    button("mudi_exitgroupPb")->setVisible(true);
    button("mudi_sendgroupmsgPb")->setVisible(true);
    fillGroupMembers(rsp.members);
    removePendingGroupGet(rsp.groupId);
}

// The order matters. Deleting a QListWidgetItem also takes it out of its list, so the final
// clear() finds none of these. Were clear() called first, it would delete the items and the loop
// would delete them a second time.
void MsgUnitDetailInfo::clearMemberRows() {
    for (MsgUnitDetailInfoGroupItem* row : qAsConst(m_memberRows))
        row->deleteLater();
    m_memberRows.clear();
    for (QListWidgetItem* item : qAsConst(m_memberItems))
        delete item;
    m_memberItems.clear();
    if (m_memberListWidget)
        m_memberListWidget->clear();
}

void MsgUnitDetailInfo::fillGroupMembers(const QList<GroupMemberInfo>& members) {
    clearMemberRows();
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub)
        return;
    // Members without a user entry are skipped, so there can be fewer rows than members.
    for (const GroupMemberInfo& m : members) {
        Im_UserItemData* item = hub->getUserItem(m.userId);
        if (!item)
            continue;
        QString sex;
        if (item->sex() == 1)
            sex = tr("女");
        else if (item->sex() == 2)
            sex = tr("男");
        else if (item->sex() == 0)
            sex = tr("未知");
        QString name = item->name();
        // Status 1 marks a person who has left the company; the suffix goes on the displayed name
        // only.
        if (item->status() == 1)
            name += tr("(离职)");
        auto* row = new MsgUnitDetailInfoGroupItem(this);
        row->setMemberInfo(item->headImage(), name, sex, departmentsOf(m.userId), item->job());
        auto* listItem = new QListWidgetItem;
        // The list sizes a row by its item and not by the widget placed on it, so the height of 26
        // has to be given here.
        listItem->setData(Qt::SizeHintRole, QSize(104, 26));
        // Inserting at 0 reverses the order: members A, B, C appear as C, B, A, while m_memberRows
        // and m_memberItems stay A, B, C. An index into those lists is therefore not a list row.
        m_memberListWidget->insertItem(0, listItem);
        // The item must already be in the list, as the widget is attached to the item's position
        // there.
        m_memberListWidget->setItemWidget(listItem, row);
        m_memberRows.append(row);
        m_memberItems.append(listItem);
    }
}

// Departments and the company share one page and so one image widget, made at first use and only
// given a new picture after that.
void MsgUnitDetailInfo::fillUnitHead(const QString& image, const QString& name) {
    if (!m_unitHead) {
        m_unitHead = new RoundImageWidget(50, 50, image, name);
        m_departHeadLayout->addWidget(m_unitHead);
    }
    m_unitHead->setImage(image, name);
}

// Needs no request, as the user list already holds the department. If it is not found, flag, kind
// and m_unitItem keep their earlier values, and the page still shows the previous unit.
void MsgUnitDetailInfo::showDepartmentInfo(const QString& id) {
    Im_UserListManager* hub = Im_UserListManager::instance();
    Im_DirItem* item = hub ? hub->findDeptItemById(id) : nullptr;
    if (!item)
        return;
    setFlags({FlagDept});
    // Points into the user list's own data; the page does not delete it. The department chat and
    // discussion buttons read it later.
    m_unitItem = item;
    setUnitKind(4);
    fillUnitHead(QStringLiteral(":/defaultHeadImg/DeptGroup.png"), item->name());
    // The head count follows the name as online/all, so 3 of 12 people online gives "(3/12)".
    label("mudi_departnameshow")
        ->setText(item->name() + QStringLiteral("(%1/%2)").arg(item->onlineCount()).arg(item->memberCount()));
}

// Works like showDepartmentInfo on the root item, but takes name and logo from the session values
// and not from the item.
void MsgUnitDetailInfo::showCompanyInfo() {
    Im_UserListManager* hub = Im_UserListManager::instance();
    Im_DirItem* item = hub ? hub->companyRootItem() : nullptr;
    if (!item)
        return;
    setFlags({FlagCompany});
    m_unitItem = item;
    setUnitKind(8);
    fillUnitHead(getCompanyLogo(), getCompanyName());
    label("mudi_departnameshow")
        ->setText(getCompanyName() +
                  QStringLiteral("(%1/%2)").arg(item->onlineCount()).arg(item->memberCount()));
}

// Uses the id from the last successful answer, not the id last picked; while a new fetch runs, the
// button still leads to the person on display.
void MsgUnitDetailInfo::slotSendPerMsg() {
    announceLastChatMessage(1, m_userId, USER_CHAT_WIDGET);
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        emit hub->sigChatTo(USER_CHAT_WIDGET, m_userId);
}

void MsgUnitDetailInfo::slotSendGroupMsg() {
    announceLastChatMessage(2, m_groupInfo.id, GROUP_CHAT_WIDGET);
    if (Im_UserListManager* hub = Im_UserListManager::instance())
        emit hub->sigChatTo(GROUP_CHAT_WIDGET, m_groupInfo.id);
}

// The company conversation is open to everyone, a department's only to its own members. Others get
// a notice and no signal is sent.
void MsgUnitDetailInfo::slotDepartChat() {
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub || !m_unitItem)
        return;
    const QString id = m_unitItem->id();
    if (m_unitItem->kind() == IM_KIND_COMPANY ||
        (m_unitItem->kind() == IM_KIND_DIR && hub->isUserInDept(id, getUserId()))) {
        announceLastChatMessage(2, id, DEPT_CHAT_WIDGET);
        emit hub->sigChatTo(DEPT_CHAT_WIDGET, id);
    } else if (m_unitItem->kind() == IM_KIND_DIR) {
        execOneButtonBox(nullptr, tr("提示"), tr("目前只能跟本部门聊天"), tr("确定"), 1);
    }
}

// Builds a group named after the unit from the people in it and leaves the creation to a
// GroupManager. Company and department ids are collected by different calls of the user list.
void MsgUnitDetailInfo::slotStartDiscuss() {
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (!hub || !m_unitItem)
        return;
    QStringList ids;
    if (m_unitItem->kind() == IM_KIND_COMPANY)
        hub->collectDeptUserIdsFallback(m_unitItem->id(), ids);
    else if (m_unitItem->kind() == IM_KIND_DIR)
        hub->collectDeptUserIds(m_unitItem->id(), ids);
    GroupDetailInfo group;
    group.name = m_unitItem->name();
    group.type = 1;
    QList<GroupMemberInfo> members;
    // A person can be listed under more than one department; the set reduces u1, u2, u1 to two
    // members. It also gives up the order of the ids.
    const QSet<QString> distinct(ids.cbegin(), ids.cend());
    const QString me = getUserId();
    for (const QString& id : distinct) {
        GroupMemberInfo m;
        m.userId = id;
        // The current user gets role 0, all others role 2.
        m.role = id == me ? 0 : 2;
        members.append(m);
    }
    auto* manager = new GroupManager(group, members, 0, false, nullptr);
    // Connected before start(), so a result reported during the start is not lost. The page keeps
    // no pointer to the manager; slotDealStartDiscuss reaches it through sender() and disposes of
    // it.
    connect(manager, &GroupManager::sig_groupOperateFinished, this, &MsgUnitDetailInfo::slotDealStartDiscuss);
    manager->start();
}

// Passes on the group and members of the last answer. The third argument is 1 here and 0 where a
// discussion is started.
void MsgUnitDetailInfo::slotManageGroup() {
    auto* manager = new GroupManager(m_groupInfo, m_groupMembers, 1, false, nullptr);
    connect(manager, &GroupManager::sig_groupOperateFinished, this, &MsgUnitDetailInfo::slotDealManageGroup);
    manager->start();
}

void MsgUnitDetailInfo::slotDealManageGroup(bool, QString grpId) {
    // sender() is the manager only when the slot runs from its signal; on a direct call the cast
    // gives null and there is nothing to dispose of. deleteLater is used because the manager is
    // still emitting.
    if (auto* manager = qobject_cast<GroupManager*>(sender()))
        manager->deleteLater();
    // Loads the group again whatever the outcome, so the rows show its present members. A fetch of
    // the same group still under way makes this call do nothing.
    showGroupInfo(grpId);
}

void MsgUnitDetailInfo::slotDealStartDiscuss(bool, QString) {
    if (auto* manager = qobject_cast<GroupManager*>(sender()))
        manager->deleteLater();
}

// The engine maker is built on the first call, is shared by all pages and lives until the program
// ends. A maker given to the constructor takes precedence.
GroupOpMaker& MsgUnitDetailInfo::groupOps() {
    static EngineGroupOpMaker engine;
    return m_groupOps ? *m_groupOps : engine;
}

void MsgUnitDetailInfo::slotDismissGroup() {
    // Dissolving cannot be undone: ask first, as the member list does.
    if (askYesNoBox(this, tr("提示"), tr("您即将解散这个群"), tr("确定"), tr("取消"), 3))
        return;
    // No member holds the operation: slotDealDismissGroup receives it as the sender and disposes
    // of it after the result.
    auto* op = new DeleteGroup(m_groupInfo.id, groupOps().makeDelete());
    connect(op, &DeleteGroup::sig_release, this, &MsgUnitDetailInfo::slotDealDismissGroup);
}

void MsgUnitDetailInfo::slotDealDismissGroup(QString GrpId, bool success) {
    auto* op = qobject_cast<DeleteGroup*>(sender());
    // Without a sending operation, as on a direct call, neither the box nor the group change
    // signal appears.
    if (!op)
        return;
    execOneButtonBox(nullptr, tr("提示"), success ? tr("解散群成功") : tr("解散群失败"), tr("确定"), 1);
    // The change is announced only after success; a failed dissolve leaves the listeners as they
    // were.
    if (success)
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigGroupChange(1, GrpId);
    op->deleteLater();
}

// Mirrors slotDismissGroup, including the meaning of the box's answer, but the operation is also
// told the conversation type.
void MsgUnitDetailInfo::slotExitGroup() {
    if (askYesNoBox(this, tr("提示"), tr("您即将退出这个群"), tr("确定"), tr("取消"), 3))
        return;
    auto* op = new ExitGroup(m_groupInfo.id, GROUP_CHAT_WIDGET, groupOps().makeQuit());
    connect(op, &ExitGroup::sig_release, this, &MsgUnitDetailInfo::slotDealExitGroup);
}

// Reports, announces and disposes in the same order as slotDealDismissGroup, and sends the same
// change code 1 for a group left as for one dissolved.
void MsgUnitDetailInfo::slotDealExitGroup(QString GrpId, UserChatWidgetType, bool success) {
    auto* op = qobject_cast<ExitGroup*>(sender());
    if (!op)
        return;
    execOneButtonBox(nullptr, tr("提示"), success ? tr("退出群组成功") : tr("退出群组失败"), tr("确定"), 1);
    if (success)
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigGroupChange(1, GrpId);
    op->deleteLater();
}

// Moves the whole window when the strip is dragged with the left button. The base call returns
// false, so the strip still receives each event after this.
bool MsgUnitDetailInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_dragStrip)
        return QObject::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (me->button() == Qt::LeftButton) {
            m_dragging = true;
            m_dragPos = me->globalPos();
        }
        event->ignore();
        break;
    case QEvent::MouseButtonRelease:
        if (me->button() == Qt::LeftButton)
            m_dragging = false;
        event->ignore();
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            // The page sits inside a larger window, so the ancestor is the one to move; it is
            // moved only if it is a window itself and not an embedded native widget.
            QWidget* top = nativeParentWidget();
            if (top && top->isWindow())
                top->move(top->pos() + (me->globalPos() - m_dragPos));
            // Each step is measured from the last position. After a press at (100, 100), a move to
            // (110, 105) shifts the window by (10, 5); the next move counts from (110, 105).
            // Keeping the press position would add the earlier distance again.
            m_dragPos = me->globalPos();
        }
        event->ignore();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
