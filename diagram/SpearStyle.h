#pragma once
// How a spear's text and border look in each of its four display states, with its JSON form
// (inside a node's object and in the global style file) and the process-wide global style.
#include <QColor>
#include <memory>

#include "diagram/qquorcore_export.h"

class QFont;
class QJsonObject;
class QPen;
class QString;

class QQUORCORE_EXPORT SpearStyle {
public:
    enum SpearState { ssNormal = 0, ssSelected = 1, ssHovered = 2, ssLinked = 3 };

    SpearStyle();
    ~SpearStyle();
    SpearStyle(const SpearStyle&) = delete;
    SpearStyle& operator=(const SpearStyle&) = delete;

    // Null when the state has no font (callers then use QFont()).
    const QFont* textFont(SpearState state) const;
    void setTextFont(SpearState state, const QFont& font);
    QColor textColor(SpearState state) const;
    void setTextColor(SpearState state, const QColor& color);
    QColor textBkColor(SpearState state) const;
    void setTextBkColor(SpearState state, const QColor& color);
    // Null when the state has no pen (callers then use QPen()).
    const QPen* broderPen(SpearState state) const;
    void setBroderPen(SpearState state, const QPen& pen);
    // Unsets the font, both colours and the pen of a state.
    void clearState(SpearState state);
    int textCount() const;
    void setTextCount(int count);
    bool inheritanceParent() const;
    void setInheritanceParent(bool inherit);

    // Merges a style object: only what it names changes.
    void read(const QJsonObject& object);
    // Replaces the object with this style's JSON form.
    void write(QJsonObject& object) const;

    static QString spearStyleFilePath();
    // The global style, loaded from the style file on the first call that finds it readable.
    static SpearStyle* global();
    // Writes the global style back, only once it has been loaded from the file.
    static void saveGlobal();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
