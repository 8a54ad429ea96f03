#pragma once
// The task search window: the local page "search.html" for a keyword, answered page by page
// from the local task search.

#include "ui/frame/ComWinWidget.h"
#include "web/WebViewDeps.h"

class ActTaskSearchByKey;
class ContactPersons;
class QVBoxLayout;
class TaskWorkWebview;
class UserStoreSource;
struct ActTaskSearchByKeyRsp;
struct TaskSearchRecord;

class TaskWorkSearchPage : public ComWidget {
    Q_OBJECT
public:
    // The view is given `deps`; its superiors' walks read `people`, and the search and the view the
    // task store of `stores`; both outlive the window.
    TaskWorkSearchPage(const WebViewDeps& deps, ContactPersons& people, UserStoreSource& stores,
                       QWidget* parent = nullptr);
    ~TaskWorkSearchPage() override;

    void startSearch(const QString& keyword);
    TaskWorkWebview* webView() const { return m_view; }
    // The page's query for a keyword: "?keyword=" and the keyword percent-encoded.
    static QString keywordQuery(const QString& keyword);
    static QJsonObject makeSearchItemJson(const TaskSearchRecord& row);

signals:
    void sigClosePage();

public slots:
    void slotGetTaskSearch(int rules, int status, QString keyword, int pageindex);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static void searchDone(ActTaskSearchByKeyRsp* rsp, void* self);
    void onSearchResult(const ActTaskSearchByKeyRsp& rsp);

    ActTaskSearchByKey* m_search = nullptr;
    QVBoxLayout* m_layout = nullptr;
    TaskWorkWebview* m_view = nullptr;
};
