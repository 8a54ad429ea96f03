#pragma once
// Opens one file a task page refers to: from the copy cached in the user's temporary folder,
// else after downloading it there. The address comes from a page, so only the service's own
// hosts over http or https are fetched, and only a picture or a document is handed to the
// desktop; other types show their folder (the shared SourceImageOpener). Ends with
// sigTaskAttOperEnd() on every path; its owner deletes it then.

#include <QObject>
#include <QString>

class SourceImageOpener;

class TaskAttachmentOperation : public QObject {
    Q_OBJECT
public:
    explicit TaskAttachmentOperation(QObject* parent = nullptr);
    ~TaskAttachmentOperation() override;

    void openResource(const QString& url);

signals:
    void sigTaskAttOperEnd();

private:
    SourceImageOpener* m_opener = nullptr;
};
