#pragma once
// The popup lists the editors and the quick search show under the field being typed in. The
// field is the list's focus proxy: Home, End, the arrows and the page keys move in the list,
// Return or Enter picks the current row, Escape goes back to the field, a press outside closes
// the list and goes on to what it was on, and any other key closes it and goes on in the field
// (whose change reopens it).
// PopupList holds that for any list view; SuggestionPopup is the one whose rows are list widget
// items.

#include <QHash>
#include <QListView>
#include <QListWidget>

#include <functional>

template <class View> class PopupList : public View {
public:
    explicit PopupList(QWidget* parent = nullptr);

    // Width of the widest row in the list's font, with frame and scroll bar.
    int fittingWidth() const;
    // Width of `text` in the list's font, measured once per text and font.
    int textWidth(const QString& text) const;
    // Changes whenever the list's font or style does: widths kept elsewhere are stale then.
    int metricsGeneration() const { return m_metricsGeneration; }
    // Height of up to `maxRows` rows and the frame.
    int heightForRows(int maxRows) const;
    // After the fill: hidden without rows, else the first row current, `height` high, opened
    // under the field whose global rectangle `field` gives (as wide as it at least, above it
    // where there is no room below, on the screen); the focus goes to the edit.
    void endFill(int height, const std::function<QRect()>& field);

protected:
    // Before the rows of a fill: serve `edit`, updates off.
    void startFill(QWidget* edit);
    int rowsShown() const;
    // Width of the widest row text in the list's font.
    virtual int widestRowText() const = 0;
    // Hides the list and reports the current row.
    virtual void pickCurrent() = 0;
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    static constexpr int kMaxKnownWidths = 50000;
    mutable QHash<QString, int> m_widths;
    int m_metricsGeneration = 0;
};

extern template class PopupList<QListWidget>;
extern template class PopupList<QListView>;

class SuggestionPopup : public PopupList<QListWidget> {
    Q_OBJECT
public:
    explicit SuggestionPopup(QWidget* parent = nullptr);

    // Hides the list and reports the row.
    virtual void pickRow(QListWidgetItem* item) = 0;
    // Before the rows of a fill: serve `edit`, updates off, no rows (unless `keepRows`, for a
    // list that replaces its rows itself).
    void beginFill(QWidget* edit, bool keepRows = false);

protected:
    int widestRowText() const override;
    void pickCurrent() override { pickRow(currentItem()); }
};
