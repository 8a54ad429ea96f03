#pragma once
// A small window from which the user picks exactly one colleague: every user of the
// organisation as a radio button, in pinyin order, without the ones the opener leaves out, and a
// search box above that jumps to a person. It never closes itself on a choice: the opener reads
// getSelectedUserId on sigSelectPersonChange and deletes it.

#include <QList>
#include <QStringList>
#include <QVariant>

#include "ui/frame/ComWinWidget.h"

class PersonSingle_RadioButton;
class QButtonGroup;
class ResultPbStyle;
class UserListEditBox;
namespace Ui {
class TaskPersonSingleSelectWin;
}

class TaskPersonSingleSelectWin : public ComWidget {
    Q_OBJECT
public:
    struct Entry {
        PersonSingle_RadioButton* button = nullptr;
        QString userId;
        int index = 0;
    };

    explicit TaskPersonSingleSelectWin(QWidget* parent = nullptr);
    ~TaskPersonSingleSelectWin() override;

    // Adds one entry per user of the hub except the given ids; a second call adds them again.
    void setExcludedUsers(const QStringList& excludedIds);
    QString getSelectedUserId() const;
    void setSelectedUserId(const QString& userId);
    void setUserData(const QVariant& data) { m_userData = data; }
    QVariant userData() const { return m_userData; }

    const QList<Entry>& entries() const { return m_entries; }
    UserListEditBox* searchBox() const { return m_search; }

signals:
    void sigSelectPersonChange();
    void sigClosePersonSingleSelectWin();

public slots:
    void setSelectAttn(QString name, QString mail, QString user_id);
    void on_tpssw_makesure_pushButton_clicked();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Ui::TaskPersonSingleSelectWin* ui;
    UserListEditBox* m_search = nullptr;
    QButtonGroup* m_group = nullptr;
    QList<Entry> m_entries;
    QVariant m_userData;
    ResultPbStyle* m_pbStyle = nullptr;
};
