#pragma once
// A field in which people are entered as tokens: typing a name, pinyin, initials or short id
// offers the matching people of the installed user map; a pick becomes a token that keeps the
// user id. In single-user mode a pick rewrites the one token instead of adding another.

#include "task/selectors/TokenEditBox.h"

#include <QMap>

class Im_UserItemData;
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

class UserListEditBox : public TokenEditBox {
    Q_OBJECT
public:
    explicit UserListEditBox(QWidget* parent = nullptr);

    void setUserMap(const QMap<QString, Im_UserItemData*>& users);
    // The people of a user map as the box completes them, by id.
    static QMap<QString, UserCompletionInfo> completionsOf(const QMap<QString, Im_UserItemData*>& users);
    void setSingleUser(bool on) { setSingleEntry(on); }

    void addUserIds(const QStringList& ids);
    void removeUserIds(const QStringList& ids);
    // Shows exactly these people; signals only the difference.
    void setUserIds(const QStringList& ids);
    // Appended, in token order; the lists are not cleared first.
    void getUserIds(QStringList& out) const;
    void getUserMails(QStringList& out) const;

    // Text typed and not picked from the list, as each window takes it before it submits: every
    // part of a field (between ";" or ",") that names exactly one person becomes that person's
    // token as a pick would, with its signal; the rest stays typed. Returns what to tell the
    // user about the rest, empty when nothing is left.
    QString finishTypedNames();
    // The same; what is left is told in a box titled `title`, and its field takes the focus.
    // False then: the submit stops.
    bool settleTypedNames(const QString& title);
    // The people `text` names (PersonNames::idsNamedBy).
    QStringList idsNamedBy(const QString& text) const;

    bool isSingleUser() const { return isSingleEntry(); }
    UserList* suggestionList() const;
    const QMap<QString, UserCompletionInfo>& userMap() const { return m_users; }

signals:
    void availableMailDelete(QString name, QString mail, QString id);
    void sigAcceptEscKeyPress();

public slots:
    void mailEditFinishedHandle(QWidget* widget, QString text) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    TokenSuggestionList* newSuggestionList() override;
    TokenEdit* newEdit() override;
    TokenDisp* newEntryToken(const QString& name, const QString& mail, const QString& id) override;
    void showEntry(TokenDisp* token, const QString& name, const QString& mail, const QString& id) override;
    void addSuggestions(const QString& text) override;
    void clearPickedField(TokenEdit* field) override;
    void tokenRemoved(TokenDisp* token) override;

private:
    QMap<QString, UserCompletionInfo> m_users;
};
