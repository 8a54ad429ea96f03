#include "task/selectors/UserSearchEdit.h"

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_OAItem.h"
#include "contacts/Im_UserItemData.h"
#include "contacts/Im_UserItemWrapper.h"
#include "contacts/Im_UserListManager.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"
#include "task/selectors/SearchWidget.h"
#include "task/selectors/UserSearchList.h"
#include "ui/frame/PopupPlacement.h"

#include <QSet>
#include <QStyleFactory>

namespace {

template <class Item> bool nameMatches(const Item* item, const QString& typed, const QString& lower) {
    return item->name().contains(typed) || item->namePinyin().contains(lower) ||
           item->nameInitials().contains(lower);
}

// Every directory that holds the user, at any depth, through each place the user is listed.
QSet<const Im_Item*> departmentsOf(const Im_UserListManager* hub, const QString& userId) {
    QSet<const Im_Item*> dirs;
    Im_UserItemData* user = hub->findUserItem(userId);
    if (!user)
        return dirs;
    QList<const Im_Item*> places{user};
    for (const Im_UserItemWrapper* w : user->wrappers())
        places << w;
    for (const Im_Item* place : qAsConst(places))
        for (const Im_Item* p = place->parentItem(0); p && !dirs.contains(p); p = p->parentItem(0))
            dirs.insert(p);
    return dirs;
}

} // namespace

UserSearchEdit::UserSearchEdit(const QString& placeholder, int kinds, UserStoreSource& stores,
                               QWidget* parent)
    : QLineEdit(parent), m_stores(stores), m_kinds(kinds) {
    setObjectName(QStringLiteral("UserSearchEdit"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/publiccontrol.qss")));
    setFrame(false);
    setPlaceholderText(placeholder);
    m_list = new UserSearchList(parent);
    connect(m_list, &UserSearchList::searchSelected, this, &UserSearchEdit::slotSearchSelected);
    connect(this, &QLineEdit::textChanged, this, &UserSearchEdit::textChangedHandle);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        fusion->setParent(this);
        setStyle(fusion);
    }
}

void UserSearchEdit::addRow(const QString& display, const QString& name, const QString& id, int type) {
    const Shown& shown = elided(display);
    m_rows.append(UserSearchList::Row{shown.text, name, id, type, shown.width});
}

UserSearchEdit::Shown UserSearchEdit::shownText(const QString& full) const {
    // Eliding shapes the text, and so does measuring it for the popup's width: both once.
    Shown s;
    s.text = fontMetrics().elidedText(full, Qt::ElideRight, m_elideWidth);
    s.width = m_list->textWidth(s.text);
    return s;
}

const UserSearchEdit::Shown& UserSearchEdit::elided(const QString& display) const {
    auto known = m_elided.constFind(display);
    if (known != m_elided.constEnd())
        return *known;
    if (m_elided.size() >= kMaxElided)
        m_elided.clear();
    return *m_elided.insert(display, shownText(display));
}

const UserSearchEdit::Shown& UserSearchEdit::personText(PersonText& kept, const Im_UserItemData* user,
                                                        const QString& name) const {
    // Checked against the person, name and short id, which the hub may have changed since.
    const QString simpleId = user->simpleId();
    if (kept.user == user && kept.name == name && kept.simpleId == simpleId)
        return kept.shown;
    kept.user = user;
    kept.name = name;
    kept.simpleId = simpleId;
    kept.shown = shownText(name + QLatin1Char('<') + simpleId + QLatin1Char('>'));
    return kept.shown;
}

void UserSearchEdit::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        m_elided.clear();
        for (QVector<PersonText>& kept : m_personTexts)
            kept.clear();
    }
    QLineEdit::changeEvent(e);
}

void UserSearchEdit::fillRows(const QString& text) {
    const Im_UserListManager* hub = Im_UserListManager::instance();
    const QString lower = text.toLower();
    if (hub && (m_kinds & (SearchUsers | SearchResignedUsers | SearchOtherUsers))) {
        const QMap<QString, Im_UserItemData*>* sets[] = {
            (m_kinds & SearchUsers) ? &hub->allUserItems() : nullptr,
            (m_kinds & SearchResignedUsers) ? &hub->userSearchKeys() : nullptr,
            (m_kinds & SearchOtherUsers) ? &hub->userSearchKeys2() : nullptr,
        };
        for (int s = 0; s < 3; ++s) {
            const auto* set = sets[s];
            if (!set)
                continue;
            QVector<PersonText>& kept = m_personTexts[s];
            if (kept.size() != set->size())
                kept.resize(set->size());
            PersonText* slot = kept.data();
            for (const Im_UserItemData* u : *set) {
                if (u && nameMatches(u, text, lower)) {
                    QString name = u->name();
                    const Shown& shown = personText(*slot, u, name);
                    m_rows.append(UserSearchList::Row{shown.text, std::move(name), u->id(), SearchResultUser,
                                                      shown.width});
                }
                ++slot;
            }
        }
    }
    if (hub && (m_kinds & (SearchGroups | SearchFormerGroups))) {
        const QMap<QString, Im_GroupItem*>* sets[] = {
            (m_kinds & SearchGroups) ? &hub->allGroupItems() : nullptr,
            (m_kinds & SearchFormerGroups) ? &hub->retiredGroupItems() : nullptr,
        };
        for (const auto* set : sets) {
            if (!set)
                continue;
            for (const Im_GroupItem* g : *set)
                if (g && g->groupType() == 1 && nameMatches(g, text, lower))
                    addRow(g->name(), g->name(), g->id(), SearchResultGroup);
        }
    }
    if (hub && (m_kinds & SearchDepartments)) {
        // Membership of the signed-in user, found once by walking up from where the user is listed.
        const QSet<const Im_Item*> mine = departmentsOf(hub, getUserId());
        QList<const Im_DirItem*> dirs;
        if (const Im_DirItem* company = hub->companyRootItem())
            dirs << company;
        for (const Im_DirItem* d : hub->allDeptItems())
            dirs << d;
        for (const Im_DirItem* d : qAsConst(dirs))
            if (d && mine.contains(d) && nameMatches(d, text, lower))
                addRow(d->name(), d->name(), d->id(), SearchResultDepartment);
    }
    if (m_kinds & SearchMyGroups) {
        DBOrg* store = m_stores.orgDb();
        // Read once, not at every key: the copy stays good until the store is written.
        if (store && (store != m_listsStore || store->writeGeneration() != m_listsGeneration)) {
            const quint64 generation = store->writeGeneration();
            QList<MyGroupInfo> lists;
            if (store->getMyGroups(lists)) {
                m_lists = lists;
                m_listsStore = store;
                m_listsGeneration = generation;
            } else {
                m_lists.clear();
                m_listsStore = nullptr;
            }
        }
        if (store && m_listsStore == store) {
            const QString company = getCompanyId();
            const QString me = getUserId();
            for (const MyGroupInfo& g : qAsConst(m_lists))
                if (g.compId == company && g.createId == me && g.name.contains(text))
                    addRow(g.name, g.name, g.id, SearchResultMyGroup);
        }
    }
    if (hub && (m_kinds & SearchOAItems)) {
        const QMap<QString, Im_OAItem*> oa = hub->allOAItems();
        for (const Im_OAItem* o : oa)
            if (o && nameMatches(o, text, lower))
                addRow(o->name(), o->name(), o->id(), SearchResultOA);
    }
}

void UserSearchEdit::textChangedHandle(const QString& text) {
    if (m_list->metricsGeneration() != m_listMetrics) {
        // The list's font changed: the widths kept with the texts are stale.
        m_elided.clear();
        for (QVector<PersonText>& kept : m_personTexts)
            kept.clear();
        m_listMetrics = m_list->metricsGeneration();
    }
    m_list->beginFill(this);
    m_rows = QVector<UserSearchList::Row>();
    // As many as the most a keystroke listed so far: a broad key after a narrow one would
    // otherwise grow the vector step by step.
    m_rows.reserve(m_mostRows + 8);
    if (!text.isEmpty())
        fillRows(text);
    m_mostRows = qMax(m_mostRows, m_rows.size());
    m_list->setRows(std::move(m_rows));
    const int rows = m_list->count();
    const int height = rows > 7 ? 203 : 29 * rows;
    if (rows > 0)
        m_list->setFixedHeight(height);
    m_list->endFill(height, [this] { return globalRect(searchField()); });
}

const QWidget* UserSearchEdit::searchField() const {
    // Inside a framed search field the list goes under the whole frame, not under the text.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const SearchWidget*>(w))
            return w;
    return this;
}

void UserSearchEdit::slotSearchSelected(int type, QString uid) {
    clear();
    emit sigSearchSelected(type, uid);
}
