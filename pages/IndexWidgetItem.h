#pragma once
// One entry of the operate panel's navigation lists: icon, name, extra text, unread dot, the
// viewed user's name, a loading mark while the module synchronises, the subordinate selector
// button, the expand button and the drop line shown while entries are dragged.

#include <QWidget>

class IconLoadWidget;
class NavigationRecord;
class NavigationView;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;

class IndexWidgetItem : public QWidget {
    Q_OBJECT
public:
    explicit IndexWidgetItem(NavigationRecord* record, QWidget* parent = nullptr);
    ~IndexWidgetItem() override;

    void setItemStyle(int type, int state);
    void setSubordinateTreeView(NavigationView* view);
    void expandItem();
    void setUnreadFlagVisible(bool visible);
    void setViewedUserName(const QString& id, int num);
    void setAppendText(const QString& text);
    void setSubordinatesButtonVisible(bool visible);
    void startLoadingIcon();
    void stopLoadingIcon();
    void setLineVisible(bool visible);

    IconLoadWidget* loadingIcon() const { return m_loading; }
    QFrame* itemFrame() const { return m_frame; }
    QPushButton* expandButton() const { return m_expand; }
    QPushButton* subordinatesButton() const { return m_subordinates; }
    QLabel* iconLabel() const { return m_icon; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* appendLabel() const { return m_append; }
    QLabel* unreadLabel() const { return m_unread; }
    QLabel* viewedUserLabel() const { return m_viewed; }
    QLabel* dropLine() const { return m_line; }
    // The icon style of a module in the normal (1) or selected look; empty for other types.
    static QString iconStyle(int type, int state);
    // The look of the rows' parts that does not change, set once on the view that shows the rows
    // (a sheet on every part of every row was parsed and kept apart).
    static QString rowsStyleSheet();

public slots:
    void slotShowSubordinatesList();
    void on_expand_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NavigationRecord* m_record;
    NavigationView* m_view = nullptr;
    IconLoadWidget* m_loading = nullptr;
    QFrame* m_frame;
    QPushButton* m_expand;
    QLabel* m_icon;
    QLabel* m_name;
    QLabel* m_append;
    QLabel* m_unread;
    QLabel* m_viewed;
    QHBoxLayout* m_loadLayout;
    QPushButton* m_subordinates;
    QLabel* m_line;
};
