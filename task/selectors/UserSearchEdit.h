#pragma once
// The line edit of the contact quick search: every change of the text lists the people, chat
// groups, departments, custom lists and OA items (as the kinds bit set given at construction
// selects) whose name contains the text as typed or whose pinyin or initials contain it lower
// cased. A pick empties the edit and reports the row's result type and id.

#include "org/MyGroupRecords.h"
#include "task/selectors/UserSearchList.h"

#include <QHash>
#include <QLineEdit>
#include <QPoint>
#include <QVector>

class Im_UserItemData;
class UserStoreSource;

enum UserSearchKind : int {
    SearchUsers = 0x01,
    SearchResignedUsers = 0x02,
    SearchOtherUsers = 0x04,
    SearchGroups = 0x08,
    SearchFormerGroups = 0x10,
    SearchDepartments = 0x20,
    SearchMyGroups = 0x40,
    SearchOAItems = 0x80,
};

enum UserSearchResultType : int {
    SearchResultUser = 0,
    SearchResultGroup = 1,
    SearchResultDepartment = 2,
    SearchResultMyGroup = 3,
    SearchResultOA = 4,
};

class UserSearchEdit : public QLineEdit {
    Q_OBJECT
public:
    // The custom lists are read from the org store of `stores`, which outlive the edit.
    UserSearchEdit(const QString& placeholder, int kinds, UserStoreSource& stores, QWidget* parent = nullptr);

    int searchKinds() const { return m_kinds; }
    UserSearchList* resultList() const { return m_list; }
    // What the result list opens under: the framed search field holding the edit, or the edit.
    const QWidget* searchField() const;

signals:
    void sigSearchSelected(int type, QString uid);

protected:
    void changeEvent(QEvent* e) override;

public slots:
    void textChangedHandle(const QString& text);
    void slotSearchSelected(int type, QString uid);

private:
    // A row text as shown: elided in the edit's font, with its width in the list's font.
    struct Shown {
        QString text;
        int width = 0;
    };
    // A person's row as last made, kept by the person's place in the hub's set: the next
    // keystroke walks the set in the same order, so the look-up is the next slot, not a hash.
    struct PersonText {
        const Im_UserItemData* user = nullptr;
        QString name;
        QString simpleId;
        Shown shown;
    };

    void addRow(const QString& display, const QString& name, const QString& id, int type);
    void fillRows(const QString& text);
    Shown shownText(const QString& full) const;
    const Shown& elided(const QString& display) const;
    // "name<short id>" of a person, elided; `kept` is the person's slot.
    const Shown& personText(PersonText& kept, const Im_UserItemData* user, const QString& name) const;

    static constexpr int kMaxElided = 50000;

    UserStoreSource& m_stores;
    UserSearchList* m_list = nullptr;
    int m_kinds = 0;
    int m_elideWidth = 240;
    QVector<UserSearchList::Row> m_rows;
    int m_mostRows = 0;
    // Both kept per text and font: names are the same from one keystroke to the next.
    mutable QHash<QString, Shown> m_elided;
    // One slot list per person set (people, resigned people, other people).
    QVector<PersonText> m_personTexts[3];
    int m_listMetrics = -1; // the list's metrics generation the kept widths belong to
    // The custom lists as last read, kept while the store has seen no write since.
    const void* m_listsStore = nullptr;
    quint64 m_listsGeneration = 0;
    QList<MyGroupInfo> m_lists;
};
