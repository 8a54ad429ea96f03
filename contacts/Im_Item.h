#pragma once
// Base of every directory entry the client shows: users, groups, directories, OA and app
// channels. Plain objects on the main thread, owned by the hub's stores; views and other parts
// keep plain pointers and look items up again by id.
//
// View slots: 0 organisation tree (and the discussion member picker), 1 contact list, 2 group
// list. Users keep a parent and a row per slot; the other kinds keep one of each.

#include <QString>

enum Im_ItemKind : int {
    IM_KIND_USER = 0,
    IM_KIND_GROUP = 1,
    IM_KIND_DIR = 2,
    IM_KIND_COMPANY = 3,
    IM_KIND_OA = 4,
    IM_KIND_APP = 5,
};

// Conversation type code of an item kind; anything unknown chats as a user.
int chatTypeOfKind(int kind);

class Im_Item {
public:
    explicit Im_Item(int kind) : m_kind(kind) {}
    virtual ~Im_Item() = default;
    Im_Item(const Im_Item&) = delete;
    Im_Item& operator=(const Im_Item&) = delete;

    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen) { m_chosen = chosen; }

    virtual void setParentItem(int view, Im_Item* parent) = 0;
    virtual Im_Item* parentItem(int view) const = 0;
    virtual void setRow(int row, int view) = 0;
    virtual int row(int view) const = 0;
    virtual QString sortKey() const = 0;
    virtual void setId(const QString& id) = 0;
    virtual QString id() const = 0;
    virtual void setName(const QString& name) = 0;
    virtual QString name() const = 0;
    virtual void setNamePinyin(const QString& pinyin) = 0;
    virtual QString namePinyin() const = 0;
    virtual QString nameInitials() const = 0;
    virtual void setNameInitials(const QString& initials) = 0;
    virtual void setNoDisturb(bool on) = 0;
    virtual bool isNoDisturb() const = 0;

private:
    int m_kind;
    bool m_chosen = false;
};
