#pragma once
// The left pane of the history window: "联系人" and "群组" with the user's recent conversations
// below them. Built once from the contacts hub; a click asks for a conversation's history, a
// double click for its chat window.

#include "im/history/ItemDataPack.h"

#include <QMap>
#include <QModelIndex>
#include <QWidget>

class QStandardItem;
class QStandardItemModel;
class QTreeView;

class Messager_list : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPackRole = Qt::UserRole + 1;

    explicit Messager_list(QWidget* parent = nullptr);

    bool selectConversation(const QString& id);
    QTreeView* treeView() const { return m_view; }
    QStandardItemModel* model() const { return m_model; }
    static ItemDataPack packOf(const QModelIndex& index);

signals:
    void messagerChange(QString id, UserChatWidgetType type, QString name);
    void showChatWindow(UserChatWidgetType type, QString id);

public slots:
    void getItemClicked(QModelIndex value);
    void getItemDoubleClicked(QModelIndex value);

private:
    void addTopItems();
    void fillConversations();
    void addConversationItem(const QString& name, const QString& id, const QString& headImage,
                             UserChatWidgetType type);

    QTreeView* m_view = nullptr;
    QStandardItemModel* m_model = nullptr;
    QMap<int, QStandardItem*> m_topItems;
};
