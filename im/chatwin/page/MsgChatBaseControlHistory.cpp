// Older messages page by page, unread counts, the SMS prompt and voice marks of a page.
#include "im/chatwin/page/MsgChatBaseControl.h"

#include "app/ChatMessageHtml.h"
#include "app/CustomerService.h"
#include "app/SessionValues.h"
#include "im/actions/ActGetChatRecord.h"
#include "im/actions/ActIMGetUnreadNum.h"
#include "im/chatwin/page/ChatPageOps.h"
#include "im/chatwin/page/MsgContentWidget.h"
#include "ui/frame/MessageBoxes.h"

#include <QCoreApplication>
#include <algorithm>

void MsgChatBaseControl::historyLoadedCallback(const ActGetChatRecordRsp& rsp, void* context) {
    if (isLivePage(context))
        static_cast<MsgChatBaseControl*>(context)->showHistoryRecords(rsp);
}

void MsgChatBaseControl::slotLoadMoreMsg() {
    if (m_historyLoader)
        return;
    m_content->showPrompt(2);
    m_historyLoader = new ActGetChatRecord(m_stores);
    ActGetChatRecordReq req;
    req.chatObjectId = m_chatObjId;
    req.anchorMsgId = m_content->firstRecordId();
    req.version = m_content->firstRecordVersion();
    req.count = 10;
    req.sessionType = m_chatType;
    m_historyLoader->startAsync(req, &MsgChatBaseControl::historyLoadedCallback, this);
}

void MsgChatBaseControl::showHistoryRecords(const ActGetChatRecordRsp& rsp) {
    const bool hadScrollBar = m_content->hasVerticalScrollBar();
    const int oldMax = m_content->verticalScrollMaximum();
    if (rsp.success && rsp.isLocal) {
        if (rsp.localRecords.isEmpty()) {
            m_content->showPrompt(1);
        } else {
            m_content->showPrompt(0);
            m_content->beginPageOfRecords();
            for (int i = rsp.localRecords.size() - 1; i >= 0; --i) {
                MsgInformation m;
                if (storedRecordToMsgInformation(m_directory, rsp.localRecords.at(i), m_chatType, m))
                    showRecordByType(m);
            }
            m_content->endPageOfRecords();
            m_content->showPrompt(1);
        }
    } else if (rsp.success) {
        m_content->showPrompt(0);
        QList<ActRecordInfo> sorted = rsp.records;
        std::stable_sort(sorted.begin(), sorted.end(), [](const ActRecordInfo& a, const ActRecordInfo& b) {
            return a.version < b.version;
        });
        m_content->beginPageOfRecords();
        for (const ActRecordInfo& r : sorted) {
            MsgInformation m;
            if (recordToMsgInformation(m_directory, r, m_chatType, m))
                showRecordByType(m);
        }
        m_content->endPageOfRecords();
        if (rsp.records.size() == 10)
            m_content->showPrompt(1);
    } else {
        m_content->showPrompt(1);
        askOneButtonBox(this, QStringLiteral("获取历史记录"), QStringLiteral("失败：") + rsp.msg,
                        QStringLiteral("确定"), 0);
    }
    if (hadScrollBar) {
        QCoreApplication::processEvents();
        m_content->setVerticalScrollPosition(std::max(0, m_content->verticalScrollMaximum() - oldMax));
    }
    if (m_historyLoader) {
        m_historyLoader->deleteLater();
        m_historyLoader = nullptr;
    }
}

void MsgChatBaseControl::refreshUnreadNum() {
    // The counts are drawn into the transcript, whose load asks for them when it ends.
    if (!m_contentLoaded)
        return;
    // One request at a time: breaking off the running one only repeats it. What changed while it
    // runs may not be in its answer, so it is asked once more after it.
    if (m_unreadAction) {
        m_unreadAskedAgain = true;
        return;
    }
    m_unreadAction = new ActIMGetUnreadNum(m_stores);
    connect(m_unreadAction, &ActIMGetUnreadNum::sigGetHttpResult, this,
            &MsgChatBaseControl::slotActIMGetUnreadNumHandle);
    m_unreadAction->setParam(m_chatObjId, m_chatType);
    m_unreadAction->start();
}

bool MsgChatBaseControl::smsPromptWanted() const {
    return m_chatType == USER_CHAT_WIDGET && m_chatObjId != CustomerService::customerServiceChatId() &&
           getShowSmsPrompt();
}

void MsgChatBaseControl::slotActIMGetUnreadNumHandle(ActIMGetUnreadNumRsp) {
    m_content->applyUnreadNums(0);
    if (m_unreadAction) {
        m_unreadAction->deleteLater();
        m_unreadAction = nullptr;
    }
    if (m_unreadAskedAgain) {
        m_unreadAskedAgain = false;
        refreshUnreadNum();
    }
    if (!smsPromptWanted())
        return;
    if (m_content->hasUnreadOwnMessage()) {
        if (!m_smsPromptTimer.isActive())
            m_content->showSmsPrompt(true);
    } else if (m_smsPromptTimer.isActive()) {
        m_smsPromptTimer.stop();
    }
}

void MsgChatBaseControl::showSendAck(const MsgInformation& msg) {
    m_content->addOwnMessage(msg, 0, 4);
    if (smsPromptWanted() && msg.unreadNum > 0 && !m_smsPromptTimer.isActive())
        m_smsPromptTimer.start();
}

void MsgChatBaseControl::slotShowSmsPromptTimeout() {
    const bool current = m_ops.isCurrentWhisperWith(m_chatObjId, m_chatType);
    if (current && getShowSmsPrompt() && m_content->hasUnreadOwnMessage())
        m_content->showSmsPrompt(true);
}

void MsgChatBaseControl::slotSoundPlayStart(QString chatObjId, UserChatWidgetType winType, QString msgId) {
    if (chatObjId == m_chatObjId && winType == m_chatType && m_contentLoaded)
        m_content->soundPlayStart(QStringLiteral("img_") + msgId);
}

void MsgChatBaseControl::slotSoundPlayEnd(QString chatObjId, UserChatWidgetType winType, QString msgId) {
    if (chatObjId == m_chatObjId && winType == m_chatType && m_contentLoaded)
        m_content->soundPlayEnd(QStringLiteral("img_") + msgId);
}

void MsgChatBaseControl::slotOpenMsgMngr() { m_ops.showMessageManager(m_chatObjId, m_chatType); }

void MsgChatBaseControl::handleRecordBtnClicked() { slotOpenMsgMngr(); }
