#pragma once
// The page of the history window: a title line over a transcript view. Every block goes to the
// end of the page.

#include <QWidget>

class MsgContentWebView;
class QLabel;
struct ChatViewContext;
struct MsgInformation;

class Message_show : public QWidget {
    Q_OBJECT
public:
    // Its transcript is made with `context`.
    explicit Message_show(const ChatViewContext& context, QWidget* parent = nullptr);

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
