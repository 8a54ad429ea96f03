#pragma once
// The member search field of the discussion editor: every keystroke lists the people whose name,
// name pinyin, pinyin initials or e-mail address contain the text.

#include <QLineEdit>
#include <QList>
#include <QMap>

class Im_UserItemData;
class SearchUserList;

class SearchUserEdit : public QLineEdit {
    Q_OBJECT
public:
    SearchUserEdit(const QString& windowId, const QString& placeholder, int searchMode, QWidget* parent);

    SearchUserList* popup() const { return m_popup; }
    // Name and e-mail as typed, pinyin and initials in lower case; in id order.
    static QList<Im_UserItemData*> matchUsers(const QMap<QString, Im_UserItemData*>& users,
                                              const QString& text);

public slots:
    void textChangedHandle(const QString& text);
    void slotSelectFinished();

private:
    QString m_windowId;
    int m_searchMode;
    SearchUserList* m_popup;
};
