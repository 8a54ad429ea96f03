/*
 * Shows the head of a conversation: picture, name, state and signature, and lets a group be
 * renamed in place. setHeadInfo() stores the whole record and arranges the widgets by chat type;
 * the later setters change single parts. The name edit may show a shortened text, so m_name holds
 * the full name and is what an edit is compared with. A rename runs from the end of editing
 * through commitGroupName() to onGroupRenamed(), with the edit disabled in between. Left-button
 * drags on the header move the whole window.
 */
#include "im/chatwin/MsgHeadInfoWidget.h"

#include "app/CommonUtils.h"
#include "app/CustomerService.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "im/chatwin/ChatWinRequests.h"
#include "im/sync/ZulInterfaceParams.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/RoundImageWidget.h"

#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
const char* const kNameUnderline =
    "QLineEdit#nameLineEdit{border: none;background: transparent;text-decoration:underline; color: #202020;}";
const char* const kNamePlain =
    "QLineEdit#nameLineEdit{border: none;background: transparent;text-decoration:none; color: #202020;}";
const char* const kNameEditHover =
    "QLineEdit#nameLineEdit{border: 1px solid #202020;background: transparent; color: #202020;}";
const char* const kNameEditPlain =
    "QLineEdit#nameLineEdit{border: none;background: transparent; color: #202020;}";
} // namespace

MsgHeadInfoWidget::MsgHeadInfoWidget(ChatWinRequests& requests, QWidget* parent)
    : ChatPageHead(parent), m_requests(requests) {
    // Comes first, since everything after it uses the widgets and the image layout made there.
    buildForm();
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/im.qss")));
    m_headImage =
        new RoundImageWidget(40, 40, QStringLiteral(":/defaultHeadImg/Man.png"), QStringLiteral("Default"));
    // The picture is made without a parent; adding it to the layout gives it to the image frame,
    // which then owns it.
    m_imageLayout->addWidget(m_headImage);
    m_frameStates->hide();
    m_adFrame->setVisible(!isMobileClientInstalled() && !getHeadInfoFlag());
    // Each header listens to this signal, so closing the hint in one of them hides it in the
    // others too.
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigUpdateCellphoneApplyApp, this,
                &MsgHeadInfoWidget::slotUpdateCellphoneApplyApp);
    connect(m_adClosePb, &QPushButton::clicked, this, &MsgHeadInfoWidget::slotADClosePbClicked);
    connect(m_nameLineEdit, &QLineEdit::textChanged, this, &MsgHeadInfoWidget::on_nameLineEdit_textChanged);
    connect(m_nameLineEdit, &QLineEdit::editingFinished, this,
            &MsgHeadInfoWidget::on_nameLineEdit_editingFinished);
}

// A rename may still be under way here; its callback holds a QPointer and does nothing once this
// widget is gone.
MsgHeadInfoWidget::~MsgHeadInfoWidget() { m_groupUpdate.release(); }

void MsgHeadInfoWidget::buildForm() {
    setObjectName(QStringLiteral("MsgHeadinfoWidget"));
    resize(506, 50);
    setFixedHeight(50);
    // Tracking delivers moves without a pressed button as well, which is why mouseMoveEvent()
    // tests m_dragging.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_styleFrame = new QFrame(this);
    m_styleFrame->setObjectName(QStringLiteral("mhiw_style_frame"));
    m_styleFrame->setMouseTracking(true);
    outer->addWidget(m_styleFrame);

    auto* row = new QHBoxLayout(m_styleFrame);
    row->setSpacing(3);
    row->setContentsMargins(10, 0, 6, 0);

    m_frameStates = new QFrame(m_styleFrame);
    m_frameStates->setObjectName(QStringLiteral("frame_states"));
    m_frameStates->setMinimumSize(40, 40);
    auto* imageFrame = new QFrame(m_frameStates);
    imageFrame->setObjectName(QStringLiteral("image_frame"));
    imageFrame->setGeometry(0, 0, 40, 40);
    m_imageLayout = new QVBoxLayout(imageFrame);
    m_imageLayout->setContentsMargins(0, 0, 0, 0);
    // Covers the same 40 by 40 pixels as the image frame and is made after it, so the state icons
    // lie above the picture: the state at the lower right, the phone at the lower left.
    auto* overlay = new QFrame(m_frameStates);
    overlay->setObjectName(QStringLiteral("frame1"));
    overlay->setGeometry(0, 0, 40, 40);
    m_statesLabel = new QLabel(overlay);
    m_statesLabel->setObjectName(QStringLiteral("statesLabel"));
    m_statesLabel->setGeometry(20, 20, 20, 20);
    m_phoneStatus = new QLabel(overlay);
    m_phoneStatus->setObjectName(QStringLiteral("phoneStatus"));
    m_phoneStatus->setGeometry(0, 27, 11, 11);
    m_phoneStatus->setPixmap(QPixmap(QStringLiteral(":/public/phone_online.png")));
    row->addWidget(m_frameStates);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setContentsMargins(6, 0, 0, 0);
    auto* nameRow = new QHBoxLayout;
    m_nameLineEdit = new QLineEdit(m_styleFrame);
    // The style strings at the top of the file select the edit by this name; if the two differ,
    // the hover looks have no effect.
    m_nameLineEdit->setObjectName(QStringLiteral("nameLineEdit"));
    m_nameLineEdit->setFixedHeight(19);
    QFont nameFont(QStringLiteral("Microsoft YaHei UI"));
    nameFont.setPointSize(12);
    m_nameLineEdit->setFont(nameFont);
    m_nameLineEdit->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    nameRow->addWidget(m_nameLineEdit);
    m_stateTextLabel = new QLabel(m_styleFrame);
    m_stateTextLabel->setObjectName(QStringLiteral("stateTextlabel"));
    m_stateTextLabel->setFixedHeight(18);
    m_stateTextLabel->setFont(QFont(QStringLiteral("Microsoft YaHei UI")));
    nameRow->addWidget(m_stateTextLabel);
    nameRow->addItem(new QSpacerItem(40, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    texts->addLayout(nameRow);
    m_signLabel = new QLabel(QStringLiteral("TextLabel"), m_styleFrame);
    m_signLabel->setObjectName(QStringLiteral("signlabel"));
    QFont signFont(QStringLiteral("Microsoft YaHei UI"));
    signFont.setPointSize(8);
    m_signLabel->setFont(signFont);
    texts->addWidget(m_signLabel);
    texts->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    row->addLayout(texts);
    row->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto* adColumn = new QVBoxLayout;
    adColumn->setContentsMargins(0, 0, 65, 0);
    adColumn->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_adFrame = new QFrame(m_styleFrame);
    m_adFrame->setObjectName(QStringLiteral("mhiw_AD_frame"));
    m_adFrame->setFixedSize(130, 42);
    auto* adStyle = new QFrame(m_adFrame);
    adStyle->setObjectName(QStringLiteral("mhiw_ADstyle_frame"));
    adStyle->setGeometry(0, 8, 120, 28);
    auto* adRow = new QHBoxLayout(adStyle);
    // Narrower side margins than 9: the text in the fallback CJK face is wider than 100 pixels.
    adRow->setContentsMargins(6, 4, 6, 4);
    auto* adLabel = new QLabel(tr("请您安装手机阔文"), adStyle);
    adLabel->setObjectName(QStringLiteral("mhiw_AD_label"));
    adLabel->setAlignment(Qt::AlignCenter);
    adRow->addWidget(adLabel);
    m_adClosePb = new QPushButton(m_adFrame);
    m_adClosePb->setObjectName(QStringLiteral("mhiw_ADClosePb"));
    m_adClosePb->setFixedSize(20, 20);
    // A child of the outer frame, not of the styled one, so it can overlap the hint's corner: 109
    // + 20 = 129 stays within the 130 pixels.
    m_adClosePb->move(109, -1);
    adColumn->addWidget(m_adFrame);
    row->addLayout(adColumn);
}

int MsgHeadInfoWidget::textWidth(const QString& text) const {
    return m_nameLineEdit->fontMetrics().horizontalAdvance(text);
}

QString MsgHeadInfoWidget::nameText() const { return m_nameLineEdit->text(); }

// Sets the edit's width from the name and shortens the name if it doesn't fit. In a header 506
// wide, a name of 300 pixels gets an edit of 306, while one of 500 is elided to 416. m_name is
// left alone.
void MsgHeadInfoWidget::fitName(const QString& name) {
    // Only typing resizes through the text-change slot; a placed name keeps the fitted width.
    const QScopedValueRollback<bool> placing(m_placingName, true);
    const int w = width();
    const int t = textWidth(name);
    if (t + 6 < w - 89) {
        m_nameLineEdit->setFixedWidth(t + 6);
        m_nameLineEdit->setText(name);
    } else {
        const int room = qMax(0, w - 90);
        m_nameLineEdit->setFixedWidth(room);
        m_nameLineEdit->setText(m_nameLineEdit->fontMetrics().elidedText(name, Qt::ElideRight, room));
    }
    // Setting a text leaves the cursor at its end, which would scroll a long name so that its
    // beginning is hidden.
    m_nameLineEdit->setCursorPosition(0);
}

// Puts m_name back after an edit, shortened to the width the edit has now; fitName() is the one
// that changes the width.
void MsgHeadInfoWidget::showNameFitted() {
    const QScopedValueRollback<bool> placing(m_placingName, true);
    const int room = m_nameLineEdit->width();
    const QFontMetrics fm = m_nameLineEdit->fontMetrics();
    m_nameLineEdit->setText(fm.horizontalAdvance(m_name) > room ? fm.elidedText(m_name, Qt::ElideRight, room)
                                                                : m_name);
    m_nameLineEdit->setCursorPosition(0);
}

void MsgHeadInfoWidget::setChatName(const QString& name) {
    m_name = name;
    // While the edit has the focus it gets the full name, because commitGroupName() would take an
    // elided text for a new name. The text-change slot sets the width in this case.
    if (m_nameLineEdit->hasFocus()) {
        m_nameLineEdit->clear();
        m_nameLineEdit->setText(name);
        return;
    }
    fitName(name);
    m_nameLineEdit->setToolTip(name);
}

void MsgHeadInfoWidget::setSignText(const QString& text) {
    if (text.isEmpty()) {
        m_signLabel->hide();
        return;
    }
    m_signLabel->show();
    QString clean = text;
    clean.remove(QLatin1Char('\n'));
    // Kept in full, without line breaks or runs of spaces, so that resizeEvent() can elide it
    // afresh for each new width.
    m_signText = clean.simplified();
    // With a header 506 wide and a picture frame of 40, this leaves 456 pixels.
    const int room = width() - m_frameStates->width() - 10;
    m_signLabel->setText(m_signLabel->fontMetrics().elidedText(m_signText, Qt::ElideRight, qMax(0, room)));
}

// Sets the picture's opacity, the state text and the state icon together. It reads m_phoneOnline,
// so that has to be set beforehand, as setHeadInfo() does. A state without a case clears both text
// and icon.
void MsgHeadInfoWidget::setOnlineState(int state, int device) {
    applyHeadImage(m_headImagePath, state);
    m_phoneStatus->setVisible(m_phoneOnline);
    QString icon;
    QString text;
    const bool ownOnline = getUserStatus() != OFFLINE;
    switch (state) {
    case 0:
        // While the user is offline, state 0 is shown without text or icon.
        if (ownOnline) {
            icon = QStringLiteral(":/public/PCOffline12.png");
            text = m_phoneOnline ? tr("(手机在线)") : tr("(离线)");
        }
        break;
    case 1:
    case 5:
        if (device == 3)
            text = tr("(安卓手机在线)");
        else if (device == 4)
            text = tr("(iPhone手机在线)");
        else
            text = tr("(在线)");
        break;
    case 3:
        icon = QStringLiteral(":/public/Busy20.png");
        text = tr("(忙碌)");
        break;
    case 4:
        icon = QStringLiteral(":/public/Leave20.png");
        text = tr("(离开)");
        break;
    default:
        break;
    }
    m_stateTextLabel->setText(text);
    m_statesIcon = icon;
    if (icon.isEmpty()) {
        m_statesLabel->hide();
    } else {
        m_statesLabel->setPixmap(QPixmap::fromImage(QImage(icon)));
        m_statesLabel->show();
    }
    m_onlineState = state;
    m_deviceType = device;
}

// Changes the picture but leaves its opacity as it was; updateHeadImage() works the opacity out
// again.
void MsgHeadInfoWidget::setHeadImagePath(const QString& path) {
    m_headImagePath = path;
    m_headImage->setImage(path, m_name);
}

void MsgHeadInfoWidget::updateHeadImage(const QString& path) {
    m_headImagePath = path;
    applyHeadImage(path, m_onlineState);
}

void MsgHeadInfoWidget::applyHeadImage(const QString& path, int state) {
    m_headImage->setImage(path, m_name);
    // Full opacity needs the user to be online and the other side reachable. State 0 with the
    // phone online gives 1.0; the same state without the phone gives 0.5, and so does any state
    // while the user is offline.
    const bool full = getUserStatus() != OFFLINE && (state != 0 || m_phoneOnline);
    m_headImage->setOpacity(full ? 1.0 : 0.5);
}

// Stores every field before touching the widgets, because the setters called below read members
// such as m_name and m_phoneOnline.
void MsgHeadInfoWidget::setHeadInfo(const MsgHeadInfo& info) {
    m_name = info.name;
    m_id = info.id;
    m_chatType = info.chatType;
    m_headImagePath = info.headImage;
    m_onlineState = info.onlineState;
    m_deviceType = info.deviceType;
    m_signText = info.signText;
    // Kept apart from m_signText, which setSignText() rewrites, for type 20001 even with the
    // creator's line. A rename sends this original text.
    m_summary = info.signText;
    m_createTime = info.createTime;
    m_creatorName = info.creatorName;
    m_canRename = info.canRename;
    m_groupHeader = info.groupHeader;
    m_phoneOnline = info.phoneOnline;

    m_nameLineEdit->setToolTip(info.name);
    m_nameLineEdit->setFixedWidth(textWidth(info.name) + 6);
    {
        // Keeps the text-change slot from replacing the width set just above; the guard ends with
        // the block.
        const QScopedValueRollback<bool> placing(m_placingName, true);
        m_nameLineEdit->setText(info.name);
    }
    m_nameLineEdit->setCursorPosition(0);
    m_nameLineEdit->setCursor(Qt::ArrowCursor);

    switch (info.chatType) {
    case 10001:
        setSignText(info.signText);
        setOnlineState(info.onlineState, info.deviceType);
        applyHeadImage(info.headImage, info.onlineState);
        m_frameStates->setCursor(Qt::PointingHandCursor);
        m_statesLabel->setCursor(Qt::PointingHandCursor);
        // Filling the same header again does no harm here: Qt keeps one entry per filter object
        // and only moves it.
        m_nameLineEdit->installEventFilter(this);
        m_frameStates->installEventFilter(this);
        m_nameLineEdit->setFocusPolicy(Qt::NoFocus);
        m_nameLineEdit->setReadOnly(true);
        break;
    case 20001:
        // The signature line of this type shows the creator and the creation time in place of the
        // text in the record.
        setSignText(info.creatorName + tr(" 创建于 ") +
                    info.createTime.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
        m_nameLineEdit->setReadOnly(!info.canRename);
        m_nameLineEdit->installEventFilter(this);
        m_stateTextLabel->hide();
        m_statesLabel->hide();
        m_phoneStatus->hide();
        m_headImage->setImage(info.headImage, info.name);
        break;
    case 20002:
        m_nameLineEdit->installEventFilter(this);
        m_stateTextLabel->hide();
        m_statesLabel->hide();
        m_phoneStatus->hide();
        m_headImage->setImage(info.headImage, info.name);
        break;
    default:
        break;
    }
    m_nameLineEdit->adjustSize();
    m_stateTextLabel->adjustSize();
}

// Handles the name and the picture frame. In a header that is not a group's, the name acts as a
// link to the user's information, except for the customer service conversation. In a group header
// it is an edit field. Events are then passed on, so the edit still works as usual.
bool MsgHeadInfoWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_nameLineEdit) {
        const QEvent::Type t = event->type();
        if (!m_groupHeader) {
            if (m_id != CustomerService::customerServiceChatId()) {
                if (t == QEvent::Enter)
                    m_nameLineEdit->setStyleSheet(QLatin1String(kNameUnderline));
                else if (t == QEvent::Leave)
                    m_nameLineEdit->setStyleSheet(QLatin1String(kNamePlain));
                else if (t == QEvent::MouseButtonRelease)
                    emit sigUserItemClicked(m_id);
            }
        } else {
            if (m_chatType == 20001 && m_canRename) {
                if (t == QEvent::Enter)
                    m_nameLineEdit->setStyleSheet(QLatin1String(kNameEditHover));
                else if (t == QEvent::Leave)
                    m_nameLineEdit->setStyleSheet(QLatin1String(kNameEditPlain));
            }
            // The first press swaps a possibly elided text for the full name before editing. Later
            // presses must not do so, or they would wipe out what has been typed; the count
            // returns to 0 when the edit is finished.
            if (t == QEvent::MouseButtonPress && m_nameClickCount == 0) {
                m_nameLineEdit->setText(m_name);
                ++m_nameClickCount;
            }
        }
    } else if (watched == m_frameStates && event->type() == QEvent::MouseButtonRelease) {
        emit sigUserItemClicked(m_id);
    }
    return ChatPageHead::eventFilter(watched, event);
}

void MsgHeadInfoWidget::on_nameLineEdit_textChanged(const QString& arg1) {
    if (m_placingName)
        return;
    const int w = width();
    const int t = textWidth(arg1);
    // Has the same limit as fitName(): at a width of 506, a text of 410 pixels gives 416, and any
    // longer one stays at 416.
    m_nameLineEdit->setFixedWidth(t + 5 < w - 90 ? t + 6 : qMax(0, w - 90));
}

void MsgHeadInfoWidget::on_nameLineEdit_editingFinished() { commitGroupName(); }

// Ends an edit of the name. Where renaming is not allowed, or the text is unchanged, the stored
// name is simply shown again; otherwise the rename request is started.
void MsgHeadInfoWidget::commitGroupName() {
    if (m_chatType != 20001 || !m_canRename) {
        showNameFitted();
        m_nameClickCount = 0;
        return;
    }
    if (m_nameLineEdit->text() == m_name) {
        m_nameClickCount = 0;
        showNameFitted();
        return;
    }
    m_nameLineEdit->setEnabled(false);
    // Tested after the edit is disabled, because disabling a focused edit moves the focus and can
    // emit editingFinished, which enters this method again. The inner call may already have
    // started the request, and a second one must not follow.
    if (renameRunning())
        return;
    GroupUpdateParam param;
    param.groupId = m_id;
    param.name = m_nameLineEdit->text();
    // The picture and summary go along with their stored values; only the name is new.
    param.ico = m_headImagePath;
    param.summary = m_summary;
    param.type = 1;
    QPointer<MsgHeadInfoWidget> self(this);
    // Set before the request starts, since the callback may run before startGroupRename() returns.
    // onGroupRenamed() clears it, and the test below then releases the finished request where it
    // would otherwise store it.
    m_renameWaiting = true;
    RunningRequest act = m_requests.startGroupRename(param, [self](bool ok, const QString&) {
        if (self)
            self->onGroupRenamed(ok);
    });
    if (m_renameWaiting)
        m_groupUpdate = act;
    else
        act.release();
}

void MsgHeadInfoWidget::onGroupRenamed(bool ok) {
    m_renameWaiting = false;
    m_nameLineEdit->setEnabled(true);
    if (ok) {
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigGroupChangeToUserListMgr(m_id);
        // Read before showNameFitted(), which may put a shortened text into the edit.
        m_name = m_nameLineEdit->text();
        showNameFitted();
    } else {
        execOneButtonBox(this, tr("提示"), tr("修改群组名称失败!!"), tr("确定"), 1);
        // m_name was not changed, so this brings the old name back.
        showNameFitted();
    }
    m_groupUpdate.release();
    m_nameClickCount = 0;
}

void MsgHeadInfoWidget::slotUpdateCellphoneApplyApp(bool value) {
    // Once the hint has been closed, the flag keeps it hidden even if the signal asks for it.
    m_adFrame->setVisible(value && !getHeadInfoFlag());
}

void MsgHeadInfoWidget::slotADClosePbClicked() {
    m_adFrame->hide();
    // Set before the signal is sent, so the headers that receive it already find the hint marked
    // as closed.
    setHeadInfoFlag(true);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigUpdateCellphoneApplyApp(false);
}

void MsgHeadInfoWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragOrigin = event->globalPos();
        m_lastInside = event->globalPos();
        m_dragging = true;
    }
    // Ignored so that the event also reaches the parent widget.
    event->ignore();
}

void MsgHeadInfoWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        const QPoint p = event->globalPos();
        QScreen* screen = QGuiApplication::primaryScreen();
        // The window follows only while the pointer is inside the primary screen's available area.
        // Beyond it the cursor is put back at the last point inside, so the window stops there.
        if (screen && screen->availableGeometry().contains(p)) {
            m_lastInside = p;
            QWidget* top = window();
            top->move(top->pos() + (p - m_dragOrigin));
            // Moving the origin along makes each step relative: from (500, 300) to (510, 305) the
            // window moves by (10, 5), and the next step counts from (510, 305).
            m_dragOrigin = p;
        } else {
            QCursor::setPos(m_lastInside);
        }
    }
    event->ignore();
}

void MsgHeadInfoWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    event->ignore();
}

void MsgHeadInfoWidget::resizeEvent(QResizeEvent* event) {
    ChatPageHead::resizeEvent(event);
    setSignText(m_signText);
    // During an edit only the width changes; fitName() would replace the typed text with the
    // stored name.
    if (m_nameLineEdit->hasFocus())
        m_nameLineEdit->setFixedWidth(qMax(0, width() - 90));
    else
        fitName(m_name);
}
