#pragma once
// A store with one id map of one item class; owns the items.

#include "contacts/Im_DataManagerInterface.h"
#include "contacts/Im_Item.h"

#include <QMap>

template <class T> class Im_MapStore : public Im_DataManagerInterface {
public:
    explicit Im_MapStore(int typeCode) : Im_DataManagerInterface(typeCode) {}
    ~Im_MapStore() override { qDeleteAll(m_items); }

    Im_Item* findItem(const QString& id) const override { return m_items.value(id); }
    void removeItemById(const QString& id) override {
        if (!id.isEmpty())
            m_items.remove(id);
    }
    void removeItem(Im_Item* item) override {
        if (item && m_items.value(item->id()) == item)
            m_items.remove(item->id());
    }
    void addItem(Im_Item* item) override {
        T* typed = dynamic_cast<T*>(item);
        if (typed && !m_items.contains(typed->id()))
            m_items.insert(typed->id(), typed);
    }

    const QMap<QString, T*>& items() const { return m_items; }
    T* find(const QString& id) const { return m_items.value(id); }

private:
    QMap<QString, T*> m_items;
};
