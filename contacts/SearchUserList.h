#pragma once
// The popup of the member search: the matching people, opened right above the search field.

#include <QListWidget>

class SearchUserList : public QListWidget {
    Q_OBJECT
public:
    SearchUserList(const QString& windowId, QWidget* parent);

signals:
    void sigSelectFinished();

public slots:
    void itemClickedHandle(QListWidgetItem* item);

protected:
    bool event(QEvent* e) override;

private:
    QString m_windowId;
};
