/*
 * Builds the selector window and routes picks from its sources into one chosen-people panel. The
 * pages report a kind and an id straight to the panel's slotEmployeeChoose, while search results
 * pass through slotAvailableMailAdd, which turns a result type into a kind first. The tab bar only
 * decides which page is visible, so switching tabs leaves the picks alone. OK settles text still
 * in the search edit and then emits the panel's content; closing the window emits sigRelease. The
 * last tab is read in the constructor and written in the destructor under a key chosen by mode.
 */
#include "task/selectors/ES_EmployeeSelect.h"

#include "app/CommonUtils.h"
#include "app/UserPaths.h"
#include "contacts/Im_UserListManager.h"
#include "contacts/PersonNames.h"
#include "task/selectors/ES_AlreadyChosen.h"
#include "task/selectors/ES_EmployeeTab.h"
#include "task/selectors/ES_ExternalContact.h"
#include "task/selectors/ES_Group.h"
#include "task/selectors/ES_LatestContacts.h"
#include "task/selectors/ES_OrganizationStructure.h"
#include "task/selectors/ES_UserdefinedRoll.h"
#include "task/selectors/SearchWidget.h"
#include "task/selectors/UserSearchEdit.h"
#include "ui/frame/InteractionHelpers.h"
#include "ui_ES_EmployeeSelect.h"

#include <QCloseEvent>
#include <QSettings>

ES_EmployeeSelect::ES_EmployeeSelect(int mode, UserStoreSource& stores, QWidget* parent)
    : ComWidget(parent), m_mode(mode), m_stores(stores), ui(new Ui::ES_EmployeeSelect) {
    // Qt needs the enum types registered by name to carry them as arguments of queued signals.
    qRegisterMetaType<ES_EmployeeType>("ES_EmployeeType");
    qRegisterMetaType<ES_TabType>("ES_TabType");
    ui->setupUi(centralWidget());
    setMinimumSize(clampToScreen(1000, 600));
    if (mode == ES_ModeTransferObject)
        setWinTitle(tr("选择转发对象"));
    else if (mode == ES_ModeRelevantStaff || mode == ES_ModeECT)
        setWinTitle(tr("选择相关人员"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    // createTab goes before createExternal because both add to es_employeeTabLayout, in that
    // order. The pages must exist before the first slotEmployeeTabSwitch below, which can only
    // show or hide what pageOf finds.
    createTab();
    createExternal();
    createChosen();
    createPages();
    createSearch();

    // The mode's default holds unless a number was stored. In mode 2 a missing key or a text such
    // as "abc" leaves isNumber false and tab stays 1; a stored "4" opens the recent contacts.
    int tab = defaultTab(mode);
    const QString key = tabSettingsKey(mode);
    const QString path = userFilePath(1);
    if (!key.isEmpty() && !path.isEmpty()) {
        const QSettings settings(path, QSettings::IniFormat);
        // Text that is no number would read as 0, the external contacts page, which modes 1
        // and 2 hide; it counts as missing.
        bool isNumber = false;
        const int stored = settings.value(key).toInt(&isNumber);
        if (isNumber)
            tab = stored;
    }
    // Both calls are needed: setCurrentTab checks the button without a signal, so the page has to
    // be switched by hand.
    m_tab->setCurrentTab(ES_TabType(tab));
    slotEmployeeTabSwitch(ES_TabType(tab));

    m_pbStyle = new ResultPbStyle(ui->es_makeSurePb, ui->es_cancelPb, nullptr);
    connect(ui->es_makeSurePb, &QPushButton::clicked, this, &ES_EmployeeSelect::slotMakeSurePbClicked);
    connect(ui->es_cancelPb, &QPushButton::clicked, this, &ES_EmployeeSelect::slotCancelPbClicked);
}

ES_EmployeeSelect::~ES_EmployeeSelect() {
    const QString key = tabSettingsKey(m_mode);
    const QString path = userFilePath(1);
    // The tab bar is a child widget, destroyed only by the base destructor after this body, so its
    // checked button can still be read here. Modes without a key, or an empty path, store nothing.
    if (m_tab && !key.isEmpty() && !path.isEmpty()) {
        ensureUserSettingsFile();
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(key, int(m_tab->currentTab()));
    }
    // Deletion is left to the event loop, so the object outlives this destructor for a moment.
    if (m_pbStyle)
        m_pbStyle->deleteLater();
    delete ui;
}

// The constructor and destructor must use the same key, so both ask here. Separate keys keep a tab
// remembered in one mode from opening in another that hides it; an empty key turns remembering
// off. Changing a string loses the tab stored under it.
QString ES_EmployeeSelect::tabSettingsKey(int mode) {
    switch (mode) {
    case ES_ModeTransferObject:
        return QStringLiteral("ES_TransferObject");
    case ES_ModeRelevantStaff:
        return QStringLiteral("ES_RelevantStaff");
    case ES_ModeECT:
        return QStringLiteral("ES_ECT");
    default:
        return QString();
    }
}

int ES_EmployeeSelect::defaultTab(int mode) {
    return mode == ES_ModeECT ? ES_TabExternalContact : ES_TabOrganization;
}

void ES_EmployeeSelect::createTab() {
    if (m_tab)
        return;
    m_tab = new ES_EmployeeTab(m_mode, this);
    ui->es_employeeTabLayout->addWidget(m_tab);
    connect(m_tab, &ES_EmployeeTab::sigEmployeeTabSwitch, this, &ES_EmployeeSelect::slotEmployeeTabSwitch);
}

// This page sits in the layout of the tab bar, not with the four of createPages, yet is shown and
// hidden with them through pageOf.
void ES_EmployeeSelect::createExternal() {
    if (m_external)
        return;
    m_external = new ES_ExternalContact(m_stores, this);
    ui->es_employeeTabLayout->addWidget(m_external);
    connectPage(m_external);
}

void ES_EmployeeSelect::createChosen() {
    if (m_chosen)
        return;
    m_chosen = new ES_AlreadyChosen(m_mode, m_stores, this);
    ui->es_alreadyChosenLayout->addWidget(m_chosen);
}

// The panel is created here on demand because createExternal runs before createChosen in the
// constructor; without this the first connect would have a null receiver. The later createChosen
// call then finds m_chosen set and returns. A new page class needs its own branch here, or its
// picks go nowhere.
void ES_EmployeeSelect::connectPage(QObject* page) {
    createChosen();
    if (auto* p = qobject_cast<ES_ExternalContact*>(page))
        connect(p, &ES_ExternalContact::sigEmployeeChoose, m_chosen, &ES_AlreadyChosen::slotEmployeeChoose);
    else if (auto* p = qobject_cast<ES_OrganizationStructure*>(page))
        connect(p, &ES_OrganizationStructure::sigEmployeeChoose, m_chosen,
                &ES_AlreadyChosen::slotEmployeeChoose);
    else if (auto* p = qobject_cast<ES_UserdefinedRoll*>(page))
        connect(p, &ES_UserdefinedRoll::sigEmployeeChoose, m_chosen, &ES_AlreadyChosen::slotEmployeeChoose);
    else if (auto* p = qobject_cast<ES_Group*>(page))
        connect(p, &ES_Group::sigEmployeeChoose, m_chosen, &ES_AlreadyChosen::slotEmployeeChoose);
    else if (auto* p = qobject_cast<ES_LatestContacts*>(page))
        connect(p, &ES_LatestContacts::sigEmployeeChoose, m_chosen, &ES_AlreadyChosen::slotEmployeeChoose);
}

// All four pages share one layout and are built in every mode, also those whose tab button the
// mode hides. Each is connected to the panel as soon as it exists.
void ES_EmployeeSelect::createPages() {
    if (!m_org) {
        m_org = new ES_OrganizationStructure(m_mode, this);
        ui->es_totalemployeeLayout->addWidget(m_org);
        connectPage(m_org);
    }
    if (!m_userdefined) {
        m_userdefined = new ES_UserdefinedRoll(m_stores, this);
        ui->es_totalemployeeLayout->addWidget(m_userdefined);
        connectPage(m_userdefined);
    }
    if (!m_group) {
        m_group = new ES_Group(this);
        ui->es_totalemployeeLayout->addWidget(m_group);
        connectPage(m_group);
    }
    if (!m_latest) {
        m_latest = new ES_LatestContacts(this);
        ui->es_totalemployeeLayout->addWidget(m_latest);
        connectPage(m_latest);
    }
}

// The four sources asked for here correspond to the four cases of slotAvailableMailAdd; another
// source needs a case there too, since unknown result types are dropped.
void ES_EmployeeSelect::createSearch() {
    if (m_search)
        return;
    m_search =
        new SearchWidget(tr("搜索联系人或群……"),
                         SearchUsers | SearchGroups | SearchDepartments | SearchMyGroups, m_stores, this);
    m_search->setStyleType(1);
    ui->es_searchLayout->addWidget(m_search);
    connect(m_search, &SearchWidget::sigSearchSelected, this, &ES_EmployeeSelect::slotAvailableMailAdd);
}

// Maps a tab number to its page; null for an unknown number or a page not yet created, so callers
// must check.
QWidget* ES_EmployeeSelect::pageOf(int tab) const {
    switch (tab) {
    case ES_TabExternalContact:
        return m_external;
    case ES_TabOrganization:
        return m_org;
    case ES_TabGroup:
        return m_group;
    case ES_TabUserdefinedRoll:
        return m_userdefined;
    case ES_TabLatestContacts:
        return m_latest;
    default:
        return nullptr;
    }
}

// Walks the whole tab range so that exactly the requested page ends up visible: for tab 1 the
// organisation page is shown and those of 0, 2, 3 and 4 are hidden. A value outside the range
// returns early and leaves the pages as they are.
void ES_EmployeeSelect::slotEmployeeTabSwitch(ES_TabType esTabType) {
    if (esTabType < ES_TabExternalContact || esTabType > ES_TabLatestContacts)
        return;
    for (int tab = ES_TabExternalContact; tab <= ES_TabLatestContacts; ++tab)
        if (QWidget* page = pageOf(tab))
            page->setVisible(tab == esTabType);
}

// Search picks enter through the same panel slot as page picks, so the panel's rules for mode and
// duplicates apply to both.
void ES_EmployeeSelect::slotAvailableMailAdd(int type, QString id) {
    if (!m_chosen)
        return;
    switch (type) {
    case SearchResultUser:
        m_chosen->slotEmployeeChoose(ES_TypePerson, id);
        break;
    case SearchResultGroup:
        m_chosen->slotEmployeeChoose(ES_TypeGroup, id);
        break;
    case SearchResultDepartment:
        m_chosen->slotEmployeeChoose(ES_TypeDepartment, id);
        break;
    case SearchResultMyGroup:
        m_chosen->slotEmployeeChoose(ES_TypeUserdefinedRoll, id);
        break;
    default:
        break;
    }
}

// Replaces the panel's content instead of adding to it. Records whose kind does not fit the mode
// are skipped silently: in mode 2 a list of one person and one group loads only the person. Mode 3
// takes name and address from the record itself, while the other modes hand over just kind and id.
void ES_EmployeeSelect::setChosenEmployees(const QList<ES_EmployeeDataStr>& list) {
    createChosen();
    m_chosen->slotDelAllChosenItem();
    for (const ES_EmployeeDataStr& r : list) {
        if (m_mode == ES_ModeTransferObject && r.empType >= ES_TypePerson && r.empType <= ES_TypeCompany)
            m_chosen->slotEmployeeChoose(r.empType, r.id);
        else if (m_mode == ES_ModeRelevantStaff && r.empType == ES_TypePerson)
            m_chosen->slotEmployeeChoose(ES_TypePerson, r.id);
        else if (m_mode == ES_ModeECT && r.empType == ES_TypeExternalContact)
            m_chosen->addExternalContact(ES_TypeExternalContact, r.id, r.mail, r.name);
    }
}

// Text typed in the search and not picked: each part that names exactly one person is chosen as
// a pick of that person would be; any other stops the OK with a word of what to pick.
bool ES_EmployeeSelect::settleTypedNames() {
    // Stands in for the hub's users when there is no hub, so that no typed name finds a person.
    static const QMap<QString, Im_UserItemData*> noUsers;
    const Im_UserListManager* hub = Im_UserListManager::instance();
    UserSearchEdit* edit = m_search ? m_search->searchEdit() : nullptr;
    // The pick's own path, which empties the edit; the text left goes back after it.
    return PersonNames::settleField(
        edit, PersonNames::peopleOf(hub ? hub->allUserItems() : noUsers),
        [edit](const QString& id) { edit->slotSearchSelected(SearchResultUser, id); },
        edit ? edit->resultList() : nullptr, this);
}

// A name that cannot be settled stops here and keeps the window open with its picks. Settling
// comes before chosenList() is read, because it may add persons to the panel.
void ES_EmployeeSelect::slotMakeSurePbClicked() {
    if (!m_chosen) {
        close();
        return;
    }
    if (!settleTypedNames())
        return;
    // The signal takes a non-const reference, which needs a named list. That list lives only until
    // this slot returns, so a receiver has to copy what it keeps.
    QList<ES_EmployeeDataStr> list = m_chosen->chosenList();
    emit sigChosenEmployees(list);
}

void ES_EmployeeSelect::slotCancelPbClicked() { close(); }

// Cancel and any other close arrive here, so sigRelease covers them all. The base handler still
// runs on this object after the signal, so a receiver must delete the window with deleteLater, not
// directly.
void ES_EmployeeSelect::closeEvent(QCloseEvent* event) {
    emit sigRelease();
    ComWidget::closeEvent(event);
}
