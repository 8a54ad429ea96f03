#pragma once
// "添加标签": the user ticks built-in tags, types new names (several at once, separated by
// commas), renames or removes the tags put aside, and confirms. The result keeps the tags that
// still carry their identifier apart from the plain names. Its owner deletes it after sigClosed.

#include <QList>
#include <QMap>
#include <QStringList>

#include "ui/frame/ComWinWidget.h"

class MyFlowWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ResultPbStyle;
class TagExist;
class TagToAdd;

struct AddTagsForm {
    QLabel* existTags_icon = nullptr;
    QLabel* existTags_label = nullptr;
    QWidget* existTag_widget = nullptr;
    QVBoxLayout* existTags_layout = nullptr;
    QLineEdit* tags_lineEdit = nullptr;
    QLabel* tagsEditTip_label = nullptr;
    QLabel* toAddTags_label = nullptr;
    QVBoxLayout* toAddTags_layout = nullptr;
    QWidget* btn_widget = nullptr;
    QPushButton* confirm_btn = nullptr;
    QPushButton* cancel_btn = nullptr;
    void setupUi(QWidget* content);
};

class AddTags : public ComWidget {
    Q_OBJECT
public:
    AddTags(const QMap<QString, QString>& tagsWithId, const QStringList& tagsWithoutId,
            QWidget* parent = nullptr);
    ~AddTags() override;

    const AddTagsForm& form() const { return *m_ui; }
    const QList<TagExist*>& existTags() const { return m_existTags; }
    const QList<TagToAdd*>& tagsToAdd() const { return m_tagsToAdd; }

signals:
    void sigAddTagsConfirm(QMap<QString, QString> tagsWithId, QStringList tagsWithoutId);
    void sigClosed();

public slots:
    void slotExistTagSelected(bool isSelected, QString tagId, QString tagName);
    void slotTagToAddEditFinished(QString curTagName, QString preTagId, QString preTagName);
    void slotTagToAddDel();
    void on_tags_lineEdit_returnPressed();
    void on_confirm_btn_clicked();
    void on_cancel_btn_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initExistTags();
    void addPending(const QString& id, const QString& name);
    void removePending(TagToAdd* tag);
    void checkExist(const QString& name, bool checked);

    AddTagsForm* m_ui;
    MyFlowWidget* m_existFlow;
    MyFlowWidget* m_toAddFlow;
    QList<TagExist*> m_existTags;
    QList<TagToAdd*> m_tagsToAdd;
    ResultPbStyle* m_resultPbStyle = nullptr;
};
