#pragma once
// The account input of the login window: a box with a person icon, the account line edit and a
// drop-down arrow, and the frame that owns the popup list of remembered accounts and turns
// clicks, deletions and typing into the chosen account.

#include <QLineEdit>
#include <QWidget>

#include "storage/DBUsers.h"

class QFrame;
class QPushButton;
class QVBoxLayout;
class UserWidgetList;

class UserName_LineEidt : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    int pressCount() const { return m_pressCount; }
signals:
    void sig_simulationPbtClicked();
    void focusOut();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int m_pressCount = 0;
};

class Selectuserdisplay : public QWidget {
    Q_OBJECT
public:
    explicit Selectuserdisplay(QWidget* parent = nullptr);

    void setAccountText(const QString& text);
    QString accountText() const { return m_accountText; }
    void setUserId(const QString& id) { m_userId = id; }
    QString userId() const { return m_userId; }
    void showDownArrow();
    void showUpArrow();
    bool opensOnNextPress() const { return m_openOnNextPress; }

    UserName_LineEidt* lineEdit() const { return m_edit; }
    QPushButton* arrowButton() const { return m_arrow; }

public slots:
    void slotSetDownArrow();
    void on_simulationPbtClickedSig();
    void on_sud_lineEdit_textChanged(const QString& text);
    void on_sud_lineEdit_textEdited(const QString& text);

signals:
    void openUserList(bool open);
    void sigtextEdited(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_accountText;
    QString m_userId;
    bool m_openOnNextPress = true;
    UserName_LineEidt* m_edit = nullptr;
    QPushButton* m_arrow = nullptr;
};

class Userframe : public QWidget {
    Q_OBJECT
public:
    explicit Userframe(QWidget* parent = nullptr);

    void addUser(const DBUserInfo& info);
    void clearUsers();
    void setAccountText(const QString& text);
    void setUserId(const QString& id);
    QString accountText() const;
    void setDownArrow();

    Selectuserdisplay* box() const { return m_box; }
    UserWidgetList* list() const { return m_list; }

public slots:
    void slotOpenUserList(bool value);
    void slotUserWidgetClicked(DBUserInfo info);
    void slotUserWidgetDelete(DBUserInfo& delInfo, DBUserInfo& firstInfo);
    void slotUserAllDeleted(DBUserInfo info);

signals:
    void sigSwitchoverUser(DBUserInfo info);
    void sigUserSelectChange(DBUserInfo info);

private:
    Selectuserdisplay* m_box = nullptr;
    UserWidgetList* m_list = nullptr;
};
