#pragma once
// A wrapping list of attachment lines that upload themselves; it tells its owner how many lines
// it holds, whether an upload still runs, and which uploaded file ids can go with the task.

#include <QStringList>
#include <QWidget>

class AttachItem;
class FlowLayout;

class AttachBox : public QWidget {
    Q_OBJECT
public:
    explicit AttachBox(QWidget* parent = nullptr);

    void addAttachments(const QStringList& paths);
    bool hasUnfinishedUpload() const;
    // Appends the ids of the uploaded lines, in list order.
    void uploadedFileIds(QStringList& ids) const;
    int count() const;
    QList<AttachItem*> items() const;

signals:
    void itemCountChanged(int count);

public slots:
    void itemDeleted(AttachItem* item);

private:
    FlowLayout* m_layout;
};
