#pragma once
// Common face of the six item stores: a main map from id to item. A store owns the items of all
// its maps; removing never deletes (the caller decides).

#include <QString>

class Im_Item;

class Im_DataManagerInterface {
public:
    explicit Im_DataManagerInterface(int typeCode) : m_typeCode(typeCode) {}
    virtual ~Im_DataManagerInterface() = default;
    Im_DataManagerInterface(const Im_DataManagerInterface&) = delete;
    Im_DataManagerInterface& operator=(const Im_DataManagerInterface&) = delete;

    int typeCode() const { return m_typeCode; }

    virtual Im_Item* findItem(const QString& id) const = 0;
    virtual void removeItemById(const QString& id) = 0;
    virtual void removeItem(Im_Item* item) = 0;
    // Keeps the first item of an id; refuses items of another class.
    virtual void addItem(Im_Item* item) = 0;

private:
    int m_typeCode;
};
