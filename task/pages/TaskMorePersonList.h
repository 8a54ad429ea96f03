#pragma once
// The popup from which the user picks whose tasks to view: the people below him in the
// organisation and those who authorised him, searchable by name, pinyin and short id, and a row
// for his own tasks. Reports the choice and does nothing else with it.

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class Im_UserItemData;

class TaskMorePersonList : public QWidget {
    Q_OBJECT
public:
    struct Person {
        QString id;
        QString simpleId;
        QString name;
        QString pinyin;
        QString initials;
    };

    // `authorising`: the users who granted the signed-in user authority over their tasks, as
    // the owner reads them from the authorities.
    explicit TaskMorePersonList(QWidget* parent = nullptr,
                                const QList<Im_UserItemData*>& authorising = QList<Im_UserItemData*>());
    ~TaskMorePersonList() override;

    // The candidates: subordinates, then authorising persons; one row per person.
    static QMap<QString, Person> collectPersons(const QList<Im_UserItemData*>& subordinates,
                                                const QList<Im_UserItemData*>& authorising);
    void setPersons(const QMap<QString, Person>& persons);
    QListWidget* listWidget() const { return m_list; }
    QLineEdit* searchEdit() const { return m_search; }
    QFrame* returnFrame() const { return m_returnFrame; }
    static bool matches(const Person& p, const QString& text);

signals:
    void sigGetSubordinateSelect(QString name, QString uid);

public slots:
    void slotitemClicked(QListWidgetItem* item);
    void slotSearchTextChanged(QString inputStr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMap<QString, Person> m_persons;
    QListWidget* m_list = nullptr;
    QLineEdit* m_search = nullptr;
    QFrame* m_returnFrame = nullptr;
};
