// The chat window's smaller behaviours: the shake, the emoticon popup, the send-key mode, user
// information, and switching the left panel and the subject area.
#include "im/chatwin/MsgCarrierForm.h"

#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserListManager.h"
#include "im/chatwin/ChatPageLink.h"
#include "im/chatwin/ChatWindowOps.h"
#include "im/chatwin/MsgActionBarWidget.h"
#include "im/chatwin/MsgImPlatformWidget.h"
#include "im/chatwin/MsgUnitDetailInfo.h"
#include "im/chatwin/page/MsgEditorFaceWidget.h"
#include "ui/frame/PopupPlacement.h"

#include <QStackedWidget>
#include <QTimer>

// Call this once, before the first startShake(): without the connection nothing moves, and a
// second one would run slotShakeTimeout() twice per tick.
void MsgCarrierForm::initShakeTimer() {
    connect(m_shakeTimer, &QTimer::timeout, this, &MsgCarrierForm::slotShakeTimeout);
    m_shakeTimer->setInterval(30);
}

// Takes the window's present position as the place the shake returns to. The callers first check
// that m_shakeStep is above 11, since a start in mid-shake would take a displaced position as the
// origin.
void MsgCarrierForm::startShake() {
    m_shakeStep = 0;
    m_shakeOrigin = pos();
    m_shakeTimer->start();
}

void MsgCarrierForm::shakeCarrierWidget() {
    // Steps 0 to 11 mean a shake is still running; a request that comes then is dropped, not
    // queued.
    if (m_shakeStep <= 11)
        return;
    startShake();
}

// Makes one move per tick and starts the timer again itself. Steps 1 to 12 move the window, about
// 360 ms in all, and the tick after step 12 only leaves the timer stopped.
void MsgCarrierForm::slotShakeTimeout() {
    m_shakeTimer->stop();
    if (m_shakeStep > 11)
        return;
    ++m_shakeStep;
    static const QPoint offsets[4] = {QPoint(0, 0), QPoint(0, -5), QPoint(-5, -5), QPoint(-5, 0)};
    // The offset is taken from the saved origin, not from the current position, so moves don't add
    // up. Step 1 gives (0, -5), step 2 (-5, -5), step 3 (-5, 0), and the last one, 12 % 4 = 0,
    // puts the window back exactly where it was.
    move(m_shakeOrigin + offsets[m_shakeStep % 4]);
    m_shakeTimer->start();
}

QRect MsgCarrierForm::emoticonPopupRect() const {
    // Supplies the popup's size for the result, and the whole result when there is no current page
    // to place it by.
    QRect r = m_emoticonPopup ? m_emoticonPopup->geometry() : QRect();
    if (!m_currentEntry || !m_currentEntry->link || !m_currentEntry->page)
        return r;
    const QPoint g = m_currentEntry->page->mapToGlobal(m_currentEntry->link->input()->toolBarPos());
    // Right of the emoticon button, its bottom edge 49 pixels below the toolbar's point; moved
    // back onto the screen where that runs past an edge.
    return keepPopupInside(QRect(QPoint(g.x() + 182, g.y() - r.height() + 50), r.size()), popupScreenArea(g));
}

MsgEditorFaceWidget* MsgCarrierForm::makeEmoticonPopup() { return new MsgEditorFaceWidget; }

void MsgCarrierForm::handleEmoticonBtnClicked(bool) {
    if (m_emoticonPopup) {
        m_emoticonPopup->setGeometry(emoticonPopupRect());
        m_emoticonPopup->show();
        m_emoticonPopup->raise();
        return;
    }
    MsgEditorFaceWidget* popup = makeEmoticonPopup();
    // Stored before emoticonPopupRect() is called, because that reads the popup's size through the
    // member; with the member still null it would return an empty size.
    m_emoticonPopup = popup;
    popup->setGeometry(emoticonPopupRect());
    popup->setWindowFlags(Qt::FramelessWindowHint);
    connect(popup, &MsgEditorFaceWidget::focusOutSignal, this, &MsgCarrierForm::handleFocusOutSignal);
    connect(popup, &MsgEditorFaceWidget::oneFaceLabelPressed, this, &MsgCarrierForm::handleFaceLabelPressed);
    // Shown last: changing the window flags of a widget hides it in Qt.
    popup->show();
}

// The popup is the sender of this signal, so it is deleted later, from the event loop, and not
// while its own code is still running. The member is cleared at once, so the next click on the
// button makes a new popup.
void MsgCarrierForm::handleFocusOutSignal() {
    if (m_emoticonPopup)
        m_emoticonPopup->deleteLater();
    m_emoticonPopup = nullptr;
}

void MsgCarrierForm::handleFaceLabelPressed(QString iconPath) {
    if (m_currentEntry && m_currentEntry->link) {
        m_currentEntry->link->input()->insertEmoticon(iconPath);
        m_currentEntry->link->input()->setFocusReset();
    }
    // Tested again after the focus has moved to the input: if handleFocusOutSignal() has run in
    // between, the popup is already on its way out and the member is null.
    if (m_emoticonPopup)
        m_emoticonPopup->deleteLater();
    m_emoticonPopup = nullptr;
}

void MsgCarrierForm::msgChatSendKeyChange(int keyValue) {
    for (ChatPageLink* page : pageLinks())
        page->input()->setSendKeyMode(ESendShortcutKeyType(keyValue));
}

void MsgCarrierForm::showUserInfoWin(QString uid) {
    if (uid == getUserId())
        m_windowOps.showOwnProfile();
    else
        m_windowOps.showPersonCard(uid);
}

void MsgCarrierForm::groupMemberListItemDoubleClicked(QString uid) {
    announceLastChatMessage(1, uid, USER_CHAT_WIDGET);
    selectChat(10001, uid);
}

// Clears the first conversation in stack order whose id matches; the chat type is not compared. A
// page with a link has its transcript cleared, while one not made yet loses only its waiting
// records.
void MsgCarrierForm::clearAppointWinChatRecord(QString uid) {
    for (int i = 0; i < m_pageStack->count(); ++i) {
        QWidget* w = m_pageStack->widget(i);
        if (ChatPageLink* page = ChatPageLink::of(w)) {
            if (page->chatObjId() == uid) {
                page->transcript()->clearChatRecord();
                return;
            }
            continue;
        }
        // The records waiting for a page not made yet go the way a drawn transcript goes.
        for (MsgChatEntry* e : qAsConst(m_entries))
            if (!e->made && e->page == w && e->chatId == uid) {
                e->waiting.clear();
                return;
            }
    }
}

// Unlike slotImChatObjInfoUpd(), this brings the information page to the front whatever is shown
// now.
void MsgCarrierForm::slotImChatObjInfo(QString id, ImChatUnitInfoOperType type) {
    m_subjectStack->setCurrentWidget(m_objInfoPage);
    detailInfo()->showUnitInfo(id, type);
}

void MsgCarrierForm::slotImChatObjInfoUpd(QString id, ImChatUnitInfoOperType type) {
    switch (type) {
    case IM_UNIT_GROUP_CHANGED:
        detailInfo()->showUnitInfo(id, IM_UNIT_GROUP);
        break;
    case IM_UNIT_NO_GROUP_LEFT:
        detailInfo()->showNoGroup();
        break;
    case IM_UNIT_NO_RECENT_CHAT_LEFT:
        // The empty notice replaces the subject area only while the chat page is showing; a user
        // looking at another panel is not pulled away from it.
        if (isChatPageShown()) {
            detailInfo()->showNullPage(tr("目前无最近联系人"));
            m_subjectStack->setCurrentWidget(m_objInfoPage);
        }
        break;
    default:
        break;
    }
}

// Switches the left panel first, then picks what the subject area shows beside it. A detail page
// that already holds something of the right kind is switched back to; otherwise a default is
// loaded and selected in the list. The hub may be null, and each case allows for that.
void MsgCarrierForm::slotMsgActBarSwitch(ImChat_ActBarType type) {
    m_platform->actBarSwitch(type);
    Im_UserListManager* hub = Im_UserListManager::instance();
    switch (type) {
    case ACTBAR_CONTACTS:
        detailInfo()->showNullPage(tr("目前无外部联系人"));
        m_subjectStack->setCurrentWidget(m_objInfoPage);
        break;
    case ACTBAR_GROUPS:
        if (detailInfo()->testAnyFlag({MsgUnitDetailInfo::FlagGroup})) {
            detailInfo()->switchPage(IM_UNIT_GROUP);
        } else if (Im_GroupItem* first = hub ? hub->firstGroupItem() : nullptr) {
            const QString id = first->id();
            detailInfo()->showUnitInfo(id, IM_UNIT_GROUP);
            hub->selectGroup(id);
        } else {
            detailInfo()->showNullPage(tr("目前无群组"));
        }
        m_subjectStack->setCurrentWidget(m_objInfoPage);
        break;
    case ACTBAR_LATELY:
        if (!hub || hub->latelyCount() == 0) {
            detailInfo()->showNullPage(tr("目前无最近联系人"));
            m_subjectStack->setCurrentWidget(m_objInfoPage);
            break;
        }
        // With no current conversation the first recent one is opened, and added if it is not open
        // yet. An existing current conversation is kept.
        if (!m_currentEntry) {
            QString id;
            int chatType = 0;
            if (hub->firstLatelyEntry(id, chatType)) {
                int i = 0;
                MsgChatEntry* e = nullptr;
                if (indexOfChat(i, chatType, id)) {
                    e = m_entries.at(i);
                } else {
                    addNewUserChatWinItem(chatType, id);
                    // Looked up again by id and type, since the result of adding is not handed
                    // back; a null here leaves the current entry unset.
                    e = findChat(id, chatType);
                }
                if (e) {
                    m_currentEntry = e;
                    showEntry(e);
                    m_keepCurrent = true;
                    hub->selectLatelyEntry(id, chatType);
                }
            }
        }
        m_subjectStack->setCurrentWidget(m_chatPage);
        if (m_currentEntry) {
            // A blank page has no link, so it gets no focus, but its conversation is still
            // announced as read below.
            if (m_currentEntry->link)
                m_currentEntry->link->input()->setFocusReset();
            if (Qv_PublicSignal* signalHub = Qv_PublicSignal::instance())
                emit signalHub->sigChatObjMsgReaded(UserChatWidgetType(m_currentEntry->chatType),
                                                    m_currentEntry->chatId);
        }
        break;
    case ACTBAR_ORG:
        if (detailInfo()->testAnyFlag({MsgUnitDetailInfo::FlagPerson, MsgUnitDetailInfo::FlagDept,
                                       MsgUnitDetailInfo::FlagCompany})) {
            detailInfo()->switchPage(IM_UNIT_LAST_ORG_PICK);
        } else {
            detailInfo()->showUnitInfo(QString(), IM_UNIT_COMPANY);
            if (hub)
                hub->selectUserOrDept(getCompanyId(), 3);
        }
        m_subjectStack->setCurrentWidget(m_objInfoPage);
        break;
    }
}
