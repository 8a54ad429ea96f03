#pragma once
// The page of the history window: a title line over a transcript view. Every block goes to the
// end of the page.

#include "web/WebViewDeps.h"

#include <QWidget>

class ChatMenuOps;
class DirectoryLookup;
class MsgContentWebView;
class MsgImageDownloadQueue;
class QLabel;
struct MsgInformation;

class Message_show : public QWidget {
    Q_OBJECT
public:
    // Its transcript is given `deps`; its menu reads names from `directory`, which outlives it;
    // its pictures are fetched through `pictures` and its menu's and bridge's steps go to
    // `menuOps`, which outlive it too.
    Message_show(const WebViewDeps& deps, DirectoryLookup& directory, MsgImageDownloadQueue& pictures,
                 ChatMenuOps* menuOps, QWidget* parent = nullptr);

    void clearContent();
    void setTitleText(const QString& text);
    QString titleText() const;
    // plain: one line per message with the full date and time; else the bubble layouts.
    void appendOwnMsg(const MsgInformation& msg, bool plain);
    void appendPeerMsg(const MsgInformation& msg, bool plain);
    void appendSysNotice(const MsgInformation& msg);
    void appendCenterNotice(const MsgInformation& msg);
    void appendSysTip(const MsgInformation& msg);
    void showNoRecords();

    MsgContentWebView* view() const { return m_view; }

signals:
    void sigMsgContentWebLoaded(bool ok);

public slots:
    void getContentWebLoaded(bool value);

private:
    QLabel* m_title = nullptr;
    MsgContentWebView* m_view = nullptr;
};
