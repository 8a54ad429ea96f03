#pragma once
// A field in which people are entered as tokens: typing a name, pinyin, initials or short id
// offers the matching people of the installed user map; a pick becomes a token that keeps the
// user id. Edits (even layout indexes) and tokens (odd indexes) alternate in a flow layout that
// wraps inside a vertical scroll area, one edit first and last. In single-user mode a pick
// rewrites the one token instead of adding another.

#include <QMap>
#include <QScrollArea>
#include <QStringList>

class FlowLayout;
class Im_UserItemData;
class UserEdit;
class UserList;

// One person the box can complete.
struct UserCompletionInfo {
    QString id;
    QString simpleId;
    QString name;
    QString pinyin;
    QString pinyinInitials;
    QString email;
};

class UserListEditBox : public QScrollArea {
    Q_OBJECT
public:
    explicit UserListEditBox(QWidget* parent = nullptr);
    ~UserListEditBox() override;

    void setUserMap(const QMap<QString, Im_UserItemData*>& users);
    void setItemHeight(int height);
    void setSingleUser(bool on);
    void setPlaceholder(const QString& text);
    void focusLastEdit();

    void addUserIds(const QStringList& ids);
    void removeUserIds(const QStringList& ids);
    // Shows exactly these people; signals only the difference.
    void setUserIds(const QStringList& ids);
    // Appended, in token order; the lists are not cleared first.
    void getUserIds(QStringList& out) const;
    void getUserMails(QStringList& out) const;

    int tokenCount() const { return m_tokenCount; }
    int itemHeight() const { return m_itemHeight; }
    bool isSingleUser() const { return m_singleUser; }
    FlowLayout* flowLayout() const { return m_layout; }
    UserList* suggestionList() const { return m_list; }
    const QMap<QString, UserCompletionInfo>& userMap() const { return m_users; }

signals:
    void availableMailAdd(QString name, QString mail, QString id);
    void availableMailDelete(QString name, QString mail, QString id);
    void sigAcceptEscKeyPress();

public slots:
    void mailEditChangedHandle(QWidget* widget, QString text);
    void mailEditFinishedHandle(QWidget* widget, QString text);
    void deleteDispHandle(QWidget* widget);
    void mailListSelectHandle(QWidget* widget, QString name, QString mail, QString id);
    void focusLeftHandle(QWidget* widget);
    void focusRightHandle(QWidget* widget);
    void editDeletePreHandle(QWidget* widget);
    void editDeleteNextHandle(QWidget* widget);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    UserEdit* makeEdit();
    QWidget* widgetAt(int index) const;
    int indexOfWidget(QWidget* w) const;
    bool isShown(const QString& id) const;
    // Token and a new empty edit in front of it, both at `index`.
    void insertToken(int index, const QString& text, const QString& mail, const QString& id);
    void takeOut(int index);
    void tokenRemoved(const QString& text, const QString& mail, const QString& id);
    void updatePlaceholder();
    void scrollToWidget(QWidget* w);

    QWidget* m_content = nullptr;
    FlowLayout* m_layout = nullptr;
    UserList* m_list = nullptr;
    UserEdit* m_firstEdit = nullptr;
    QMap<QString, UserCompletionInfo> m_users;
    bool m_singleUser = false;
    QString m_placeholder;
    int m_tokenCount = 0;
    int m_itemHeight = 28;
};
