/*
 * Builds the window's whole widget tree by hand and stores the pointers in the form, so the owner
 * can fill, read and connect the widgets later. A few local helpers create a widget, give it its
 * object name and return it in one expression. setupUi then works from the outside in: the outer
 * layout, the left column, the four tab pages and at last the bottom bar. It reads no settings and
 * no profile and connects no signals, so the texts and states it sets are starting values.
 * navigationBoxes gives the one ordered view of the navigation check boxes, and setupUi uses it
 * too when it lays them out.
 */
#include "personal/PersonalInformationForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "personal/ImageFrame.h"

namespace {
// Returns the pointer it was given with its static type kept, so a widget can be created, named
// and assigned in one expression. The name goes through fromLatin1, so keep it plain ASCII. The
// pointer is used unchecked and must not be null.
template <typename T> T* named(T* w, const char* name) {
    // For the widgets kept as members the name equals the member's name. PersonalInformation
    // declares slots such as on_m_pSubmitPBtn_clicked, the on_<object name>_<signal> pattern that
    // QMetaObject::connectSlotsByName looks for, so a renamed string no longer fits its slot under
    // that scheme.
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Without a text the label starts blank; that is how the value labels of the profile page are
// made, while their captions pass a text.
QLabel* pinfoLabel(QWidget* parent, const char* name, const QString& text = QString()) {
    return named(new QLabel(text, parent), name);
}

// A separator is a bare QFrame held to 1 pixel in one direction and free to grow in the other. No
// frame shape is set, so it paints no line of its own.
QFrame* pinfoLine(QWidget* parent, const char* name, bool vertical = false) {
    auto* f = named(new QFrame(parent), name);
    if (vertical)
        f->setFixedWidth(1);
    else
        f->setFixedHeight(1);
    return f;
}

// The box starts unchecked, since only the text is set; a stored state has to be applied after
// setupUi.
QCheckBox* pinfoCheck(QWidget* parent, const char* name, const QString& text) {
    return named(new QCheckBox(text, parent), name);
}
} // namespace

// Builds a new list from the member pointers on each call, so before setupUi it holds ten nulls.
// The position in the list is what ties a box to its navigation type, so a change of order here
// needs the same change in PersonalInformation::navigationTypes(), or a box would stand for
// another item's setting.
QList<QCheckBox*> PersonalInformationForm::navigationBoxes() const {
    return {m_pTaskCkBox,    m_pProjectCkBox,    m_pEmailBoxCkBox,       m_pWorkSummaryCkBox,
            m_pObjMngCkBox,  m_pDocuCenterCkBox, m_pWorkAttendanceCkBox, m_pReimburseCkBox,
            m_pPostBarCkBox, m_pCRMCkBox};
}

// Call it once, on a widget that has no layout yet: Qt does not replace an existing layout, so a
// second call would build a second set of widgets and leave the members pointing at that. Widgets
// end up as children of `content`, directly or through a frame or page, and are deleted with it.
void PersonalInformationForm::setupUi(QWidget* content) {
    content->setObjectName(QStringLiteral("PersonalInformation"));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    // `body` is created without a parent and gets its owner here. The stretch of 1 gives it the
    // spare height, so the bottom bar, added to the same layout at the end, keeps its natural
    // height.
    outer->addLayout(body, 1);

    // Left column.
    leftFrame = named(new QFrame(content), "leftFrame");
    // With the width fixed, a wider window gives its extra room to the tab widget alone.
    leftFrame->setFixedWidth(200);
    auto* left = new QVBoxLayout(leftFrame);
    left->setContentsMargins(0, 20, 0, 0);
    left->setSpacing(6);
    image_frame = named(new ImageFrame(leftFrame), "image_frame");
    image_frame->setFixedSize(94, 94);
    // This layout stays empty here and is kept as a member so that the owner can put the picture
    // in. The 2 pixel margins leave 94 - 2 - 2 = 90 pixels each way for it.
    imageVerticalLayout = new QVBoxLayout(image_frame);
    imageVerticalLayout->setObjectName(QStringLiteral("imageVerticalLayout"));
    imageVerticalLayout->setContentsMargins(2, 2, 2, 2);
    left->addWidget(image_frame, 0, Qt::AlignHCenter);
    m_pShowNameLabel = pinfoLabel(leftFrame, "m_pShowNameLabel");
    m_pShowNameLabel->setAlignment(Qt::AlignCenter);
    m_pShowSignatureLabel = pinfoLabel(leftFrame, "m_pShowSignatureLabel");
    m_pShowSignatureLabel->setAlignment(Qt::AlignCenter);
    left->addWidget(m_pShowNameLabel);
    left->addWidget(m_pShowSignatureLabel);
    m_pUserMsgSplitLine = pinfoLine(leftFrame, "m_pUserMsgSplitLine");
    left->addWidget(m_pUserMsgSplitLine);
    m_pPersonalMsgPBtn = named(new QPushButton(QStringLiteral("个人信息"), leftFrame), "m_pPersonalMsgPBtn");
    m_pPersonLine = pinfoLine(leftFrame, "m_pPersonLine");
    m_pGeneralPBtn = named(new QPushButton(QStringLiteral("常规"), leftFrame), "m_pGeneralPBtn");
    m_pGeneralLine = pinfoLine(leftFrame, "m_pGeneralLine");
    m_pConversationPBtn = named(new QPushButton(QStringLiteral("对话"), leftFrame), "m_pConversationPBtn");
    m_pConverLine = pinfoLine(leftFrame, "m_pConverLine");
    m_pNoticePBtn = named(new QPushButton(QStringLiteral("通知"), leftFrame), "m_pNoticePBtn");
    // The list order is the order on screen, each button followed by the line below it except the
    // last. The element type is spelled out because a braced list of QPushButton and QFrame
    // pointers has no common type to deduce.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pPersonalMsgPBtn, m_pPersonLine, m_pGeneralPBtn, m_pGeneralLine,
                                         m_pConversationPBtn, m_pConverLine, m_pNoticePBtn}) {
        // The cast gives null for the separator frames, so only the buttons become 40 pixels high
        // and the lines keep their 1 pixel.
        if (auto* b = qobject_cast<QPushButton*>(w))
            b->setFixedHeight(40);
        left->addWidget(w);
    }
    // Takes up the height left below the last button; without it the spare room would be spread
    // between the entries.
    left->addStretch(1);
    body->addWidget(leftFrame);
    // The one vertical separator, placed between the left column and the tabs; it hangs on
    // `content` because it belongs to neither.
    m_pMainLine = pinfoLine(content, "m_pMainLine", true);
    body->addWidget(m_pMainLine);

    // The pages are added below in the order of the left column's buttons, which gives them tab
    // indices 0 to 3. Moving an addTab call shifts these indices for whoever selects a page by
    // number.
    tabWidget = named(new QTabWidget(content), "tabWidget");
    body->addWidget(tabWidget, 1);

    // Profile page.
    m_pPersonalMsgTabWidget = named(new QWidget, "m_pPersonalMsgTabWidget");
    auto* grid = new QGridLayout(m_pPersonalMsgTabWidget);
    grid->setContentsMargins(30, 20, 30, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    // Next free grid row. addRow captures it by reference and moves it on, so the order of the
    // addRow calls alone decides the order on the page.
    int row = 0;
    // Puts one profile entry in the grid: caption in column 0, value in column 1, and up to two
    // extras in columns 2 and 3. A null extra leaves its cell empty. The value is a plain QWidget
    // so that a label, a button or an editor can take the place.
    const auto addRow = [&](QLabel* hint, QWidget* value, QWidget* extra = nullptr,
                            QWidget* extra2 = nullptr) {
        hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(hint, row, 0);
        grid->addWidget(value, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        if (extra2)
            grid->addWidget(extra2, row, 3);
        ++row;
    };
    QWidget* page = m_pPersonalMsgTabWidget;
    m_pHintLoginIdLabel = pinfoLabel(page, "m_pHintLoginIdLabel", QStringLiteral("阔文账号："));
    m_pLoginIdLabel = pinfoLabel(page, "m_pLoginIdLabel");
    m_pModifyLoginPassedPBtn =
        named(new QPushButton(QStringLiteral("修改密码"), page), "m_pModifyLoginPassedPBtn");
    addRow(m_pHintLoginIdLabel, m_pLoginIdLabel, m_pModifyLoginPassedPBtn);
    m_pLoginNamePromptLabel = pinfoLabel(page, "m_pLoginNamePromptLabel", QStringLiteral("登录账号："));
    m_pLoginNameLabel = pinfoLabel(page, "m_pLoginNameLabel");
    m_pModifyLoginNamePBtn =
        named(new QPushButton(QStringLiteral("修改登录账号"), page), "m_pModifyLoginNamePBtn");
    addRow(m_pLoginNamePromptLabel, m_pLoginNameLabel, m_pModifyLoginNamePBtn);
    m_pHintNameLabel = pinfoLabel(page, "m_pHintNameLabel", QStringLiteral("姓      名："));
    m_pNmaeLabel = pinfoLabel(page, "m_pNmaeLabel");
    // Sits beside the name as a small picture button: it gets neither text nor icon here, and
    // being flat it shows no raised button frame, so it looks empty until an icon is set.
    m_pSexPBtn = named(new QPushButton(page), "m_pSexPBtn");
    m_pSexPBtn->setFixedSize(16, 16);
    m_pSexPBtn->setFlat(true);
    addRow(m_pHintNameLabel, m_pNmaeLabel, m_pSexPBtn);
    m_pHintJobNumberLabel = pinfoLabel(page, "m_pHintJobNumberLabel", QStringLiteral("工      号："));
    m_pJobNumberLabel = pinfoLabel(page, "m_pJobNumberLabel");
    addRow(m_pHintJobNumberLabel, m_pJobNumberLabel);
    m_pHintJobNameLabel = pinfoLabel(page, "m_pHintJobNameLabel", QStringLiteral("职务名称："));
    m_pJobNameLabel = pinfoLabel(page, "m_pJobNameLabel");
    addRow(m_pHintJobNameLabel, m_pJobNameLabel);
    m_pHintLeaderLabel = pinfoLabel(page, "m_pHintLeaderLabel", QStringLiteral("上级领导："));
    m_pLeaderLabel = pinfoLabel(page, "m_pLeaderLabel");
    addRow(m_pHintLeaderLabel, m_pLeaderLabel);
    m_pHintDepartmentLabel = pinfoLabel(page, "m_pHintDepartmentLabel", QStringLiteral("归属部门："));
    m_pDepartmentLabel = pinfoLabel(page, "m_pDepartmentLabel");
    addRow(m_pHintDepartmentLabel, m_pDepartmentLabel);
    m_pHintDatasEmployedLabel = pinfoLabel(page, "m_pHintDatasEmployedLabel", QStringLiteral("入职日期："));
    m_pDatasEmployedLabel = pinfoLabel(page, "m_pDatasEmployedLabel");
    addRow(m_pHintDatasEmployedLabel, m_pDatasEmployedLabel);
    m_pHintPermissionsLabel = pinfoLabel(page, "m_pHintPermissionsLabel", QStringLiteral("角色权限："));
    // Here the button itself is the value, in column 1, so the row has no extra and the text set
    // here is only what it shows at first.
    m_pPermissionsPBtn = named(new QPushButton(QStringLiteral("普通权限"), page), "m_pPermissionsPBtn");
    addRow(m_pHintPermissionsLabel, m_pPermissionsPBtn);
    m_pHintCellPhoneLabel = pinfoLabel(page, "m_pHintCellPhoneLabel", QStringLiteral("手机："));
    m_pCellPhoneLabel = pinfoLabel(page, "m_pCellPhoneLabel");
    m_pBindingCellPhonePBtn =
        named(new QPushButton(QStringLiteral("立即绑定"), page), "m_pBindingCellPhonePBtn");
    m_pBindingCellPhonePromptLabel =
        pinfoLabel(page, "m_pBindingCellPhonePromptLabel", QStringLiteral("绑定后用于找回密码"));
    // The phone row and the mail row are the only ones that use column 3, for the hint beside the
    // binding button.
    addRow(m_pHintCellPhoneLabel, m_pCellPhoneLabel, m_pBindingCellPhonePBtn, m_pBindingCellPhonePromptLabel);
    m_pHintMailBoxLabel = pinfoLabel(page, "m_pHintMailBoxLabel", QStringLiteral("邮箱："));
    m_pMailBoxLabel = pinfoLabel(page, "m_pMailBoxLabel");
    m_pBindingMailBoxPBtn = named(new QPushButton(QStringLiteral("立即绑定"), page), "m_pBindingMailBoxPBtn");
    m_pBindingMailBoxPromptLabel =
        pinfoLabel(page, "m_pBindingMailBoxPromptLabel", QStringLiteral("绑定后用于找回密码"));
    addRow(m_pHintMailBoxLabel, m_pMailBoxLabel, m_pBindingMailBoxPBtn, m_pBindingMailBoxPromptLabel);
    m_pHintTelePhoneLabel = pinfoLabel(page, "m_pHintTelePhoneLabel", QStringLiteral("电话："));
    m_pTelePhoneLEdit = named(new QLineEdit(page), "m_pTelePhoneLEdit");
    addRow(m_pHintTelePhoneLabel, m_pTelePhoneLEdit);
    m_pHintSignatureLabel = pinfoLabel(page, "m_pHintSignatureLabel", QStringLiteral("签名："));
    m_pSignatureTEdit = named(new QTextEdit(page), "m_pSignatureTEdit");
    // QTextEdit wants to expand vertically, so without a fixed height it would take room from the
    // other rows. It also has no maximum length of its own: PersonalInformation::kSignatureLimit
    // (160) is not applied here and has to be kept by code that reacts to textChanged.
    m_pSignatureTEdit->setFixedHeight(44);
    addRow(m_pHintSignatureLabel, m_pSignatureTEdit);
    m_pHintSummaryLabel = pinfoLabel(page, "m_pHintSummaryLabel", QStringLiteral("简介："));
    m_pSummaryTEdit = named(new QTextEdit(page), "m_pSummaryTEdit");
    // Fixed for the same reason as the signature; the limit for this text is
    // PersonalInformation::kSummaryLimit (340), which the editor does not know either.
    m_pSummaryTEdit->setFixedHeight(56);
    addRow(m_pHintSummaryLabel, m_pSummaryTEdit);
    grid->setColumnStretch(1, 1);
    // `row` now names the row after the last one. Fourteen calls filled rows 0 to 13, so the empty
    // row 14 gets the spare height and the entries stay packed at the top.
    grid->setRowStretch(row, 1);
    tabWidget->addTab(m_pPersonalMsgTabWidget, QStringLiteral("个人信息"));

    // General page.
    tab_general = named(new QWidget, "tab_general");
    auto* gen = new QVBoxLayout(tab_general);
    gen->setContentsMargins(20, 10, 20, 10);
    personalinfo_onpowerset_groupBox =
        named(new QGroupBox(QStringLiteral("启动设置"), tab_general), "personalinfo_onpowerset_groupBox");
    auto* power = new QHBoxLayout(personalinfo_onpowerset_groupBox);
    poweroninitial_checkBox = pinfoCheck(personalinfo_onpowerset_groupBox, "poweroninitial_checkBox",
                                         QStringLiteral("开机时自动运行阔文"));
    power->addWidget(poweroninitial_checkBox);
    gen->addWidget(personalinfo_onpowerset_groupBox);
    personalinfo_hotkeyset_groupBox =
        named(new QGroupBox(QStringLiteral("热键设置"), tab_general), "personalinfo_hotkeyset_groupBox");
    auto* hot = new QHBoxLayout(personalinfo_hotkeyset_groupBox);
    label_4 = pinfoLabel(personalinfo_hotkeyset_groupBox, "label_4", QStringLiteral("截图工具："));
    // An empty holder of 160 by 24 pixels that reserves the place for the key field. Nothing is
    // put inside it here, and the fixed size keeps the row from changing when something is.
    cutscreenkeywidget = named(new QWidget(personalinfo_hotkeyset_groupBox), "cutscreenkeywidget");
    cutscreenkeywidget->setFixedSize(160, 24);
    cutScreenHintLabel = pinfoLabel(personalinfo_hotkeyset_groupBox, "cutScreenHintLabel",
                                    QStringLiteral("直接按键盘进行设置"));
    personalinfo_Screenshothotkey_label = pinfoLabel(
        personalinfo_hotkeyset_groupBox, "personalinfo_Screenshothotkey_label", QStringLiteral("正常"));
    hot->addWidget(label_4);
    hot->addWidget(cutscreenkeywidget);
    hot->addWidget(cutScreenHintLabel);
    // The stretch comes before the state label, so that label stands at the right edge, apart from
    // the hint.
    hot->addStretch(1);
    hot->addWidget(personalinfo_Screenshothotkey_label);
    gen->addWidget(personalinfo_hotkeyset_groupBox);
    personalinfo_idledisplay_groupBox =
        named(new QGroupBox(QStringLiteral("闲置处理"), tab_general), "personalinfo_idledisplay_groupBox");
    auto* idle = new QHBoxLayout(personalinfo_idledisplay_groupBox);
    idledisplay_checkBox =
        pinfoCheck(personalinfo_idledisplay_groupBox, "idledisplay_checkBox", QStringLiteral("如在"));
    idledisplay_spinBox = named(new QSpinBox(personalinfo_idledisplay_groupBox), "idledisplay_spinBox");
    // A new spin box holds 0, which this range lifts to 1. Later values are clamped as well:
    // setValue(0) gives 1 and setValue(120) gives 99, so a stored number outside the range is
    // shown changed, without an error.
    idledisplay_spinBox->setRange(1, 99);
    idledisplay_label = pinfoLabel(personalinfo_idledisplay_groupBox, "idledisplay_label",
                                   QStringLiteral("分钟内为闲置状态，则显示为离开"));
    idle->addWidget(idledisplay_checkBox);
    idle->addWidget(idledisplay_spinBox);
    idle->addWidget(idledisplay_label);
    idle->addStretch(1);
    gen->addWidget(personalinfo_idledisplay_groupBox);
    personalinfo_closeplate_groupBox =
        named(new QGroupBox(QStringLiteral("关闭面板时"), tab_general), "personalinfo_closeplate_groupBox");
    auto* closeBox = new QHBoxLayout(personalinfo_closeplate_groupBox);
    // Both radio buttons need the group box as their parent: Qt makes radio buttons exclusive
    // among siblings, so checking one clears the other without a QButtonGroup.
    offplatedisplay_radioButton =
        named(new QRadioButton(QStringLiteral("退出程序"), personalinfo_closeplate_groupBox),
              "offplatedisplay_radioButton");
    closeclickdisplay_radioButton = named(new QRadioButton(QStringLiteral("隐藏到任务栏通知区域，不退出程序"),
                                                           personalinfo_closeplate_groupBox),
                                          "closeclickdisplay_radioButton");
    // Gives the pair a definite start, so one choice is set even if nothing is loaded. To switch,
    // check the other button; unchecking the checked one of an exclusive pair has no effect.
    offplatedisplay_radioButton->setChecked(true);
    closeBox->addWidget(offplatedisplay_radioButton);
    closeBox->addWidget(closeclickdisplay_radioButton);
    closeBox->addStretch(1);
    gen->addWidget(personalinfo_closeplate_groupBox);
    m_pNavigationMgrGrpBox =
        named(new QGroupBox(QStringLiteral("主导航管理"), tab_general), "m_pNavigationMgrGrpBox");
    auto* nav = new QGridLayout(m_pNavigationMgrGrpBox);
    QWidget* g = m_pNavigationMgrGrpBox;
    m_pTaskCkBox = pinfoCheck(g, "m_pTaskCkBox", QStringLiteral("任务"));
    m_pProjectCkBox = pinfoCheck(g, "m_pProjectCkBox", QStringLiteral("项目"));
    m_pEmailBoxCkBox = pinfoCheck(g, "m_pEmailBoxCkBox", QStringLiteral("简邮[Beta]"));
    m_pWorkSummaryCkBox = pinfoCheck(g, "m_pWorkSummaryCkBox", QStringLiteral("工作总结"));
    m_pObjMngCkBox = pinfoCheck(g, "m_pObjMngCkBox", QStringLiteral("考核管理"));
    m_pDocuCenterCkBox = pinfoCheck(g, "m_pDocuCenterCkBox", QStringLiteral("文档中心"));
    m_pWorkAttendanceCkBox = pinfoCheck(g, "m_pWorkAttendanceCkBox", QStringLiteral("人事行政"));
    m_pReimburseCkBox = pinfoCheck(g, "m_pReimburseCkBox", QStringLiteral("财务审批"));
    m_pPostBarCkBox = pinfoCheck(g, "m_pPostBarCkBox", QStringLiteral("同事圈"));
    m_pCRMCkBox = pinfoCheck(g, "m_pCRMCkBox", QStringLiteral("CRM"));
    // Must come after the ten boxes are created, since the call copies the pointers as they are at
    // that moment.
    const QList<QCheckBox*> boxes = navigationBoxes();
    // Five boxes to a row, filled in list order: index 7, m_pReimburseCkBox, gets row 7 / 5 = 1
    // and column 7 % 5 = 2.
    for (int i = 0; i < boxes.size(); ++i)
        nav->addWidget(boxes.at(i), i / 5, i % 5);
    m_pPromptLabel = pinfoLabel(g, "m_pPromptLabel",
                                QStringLiteral("小提示：鼠标左键选中导航项，长按拖动，可改变导航顺序"));
    m_pTitlePromptLabel = pinfoLabel(
        g, "m_pTitlePromptLabel", QStringLiteral("您取消勾选的项将从左侧主导航中移除，如需使用可再次勾选"));
    // Ten boxes fill rows 0 and 1, so the two prompts take rows 2 and 3 across all five columns.
    // An eleventh box would get row 10 / 5 = 2 and land on this prompt, so the prompt rows must
    // then move down.
    nav->addWidget(m_pPromptLabel, 2, 0, 1, 5);
    nav->addWidget(m_pTitlePromptLabel, 3, 0, 1, 5);
    gen->addWidget(m_pNavigationMgrGrpBox);
    gen->addStretch(1);
    tabWidget->addTab(tab_general, QStringLiteral("常规"));

    // Conversation page.
    tab_conversation = named(new QWidget, "tab_conversation");
    auto* conv = new QVBoxLayout(tab_conversation);
    conv->setContentsMargins(20, 10, 20, 10);
    // This group box and the others of the conversation and notice pages are locals, not members.
    // Later code can reach them only through the widget tree, for example with findChild and the
    // object name.
    auto* files =
        named(new QGroupBox(QStringLiteral("文件传输"), tab_conversation), "personalinfo_filetrans_groupBox");
    auto* filesRow = new QHBoxLayout(files);
    filesRow->addWidget(pinfoLabel(files, "label_filepath", QStringLiteral("接收文件的文件夹")));
    personalinfo_filepath_lineEdit = named(new QLineEdit(files), "personalinfo_filepath_lineEdit");
    // The user can select and copy the path but not type one; a new path has to be set by code,
    // with the button beside it as the place to ask for it.
    personalinfo_filepath_lineEdit->setReadOnly(true);
    personalinfo_change_pushButton =
        named(new QPushButton(QStringLiteral("更改..."), files), "personalinfo_change_pushButton");
    filesRow->addWidget(personalinfo_filepath_lineEdit, 1);
    filesRow->addWidget(personalinfo_change_pushButton);
    conv->addWidget(files);
    auto* style = named(new QGroupBox(QStringLiteral("对话消息样式"), tab_conversation),
                        "personalinfo_msgstyle_groupBox");
    auto* styleRow = new QVBoxLayout(style);
    // Exclusive through their common parent, like the close choices on the general page, but
    // neither is checked here. Until the owner checks one, both read as unchecked.
    coversationmodel_radioButton =
        named(new QRadioButton(QStringLiteral("消息显示：会话模式"), style), "coversationmodel_radioButton");
    standardmodel_radioButton =
        named(new QRadioButton(QStringLiteral("消息显示：标准模式"), style), "standardmodel_radioButton");
    styleRow->addWidget(coversationmodel_radioButton);
    styleRow->addWidget(standardmodel_radioButton);
    conv->addWidget(style);
    auto* window =
        named(new QGroupBox(QStringLiteral("对话窗口"), tab_conversation), "personalinfo_chatwin_groupBox");
    auto* windowRow = new QVBoxLayout(window);
    conversationdialog_checkBox =
        pinfoCheck(window, "conversationdialog_checkBox", QStringLiteral("按Esc键关闭当前对话窗口"));
    windowRow->addWidget(conversationdialog_checkBox);
    conv->addWidget(window);
    conv->addStretch(1);
    tabWidget->addTab(tab_conversation, QStringLiteral("对话"));

    // Notice page.
    tab_notice = named(new QWidget, "tab_notice");
    auto* notice = new QVBoxLayout(tab_notice);
    notice->setContentsMargins(20, 10, 20, 10);
    auto* which =
        named(new QGroupBox(QStringLiteral("哪些要通知"), tab_notice), "personalinfo_which_groupBox");
    auto* whichRows = new QVBoxLayout(which);
    attnonlinenotice_checkBox =
        pinfoCheck(which, "attnonlinenotice_checkBox", QStringLiteral("当联系人上线时，显示通知窗口。"));
    getmessagenotice_checkBox =
        pinfoCheck(which, "getmessagenotice_checkBox", QStringLiteral("当收到即时消息时，显示通知窗口。"));
    endfiletransnotice_checkBox = pinfoCheck(which, "endfiletransnotice_checkBox",
                                             QStringLiteral("文件传输完成/对方取消时，显示通知窗口。"));
    getgroupsharefilenotice_checkBox = pinfoCheck(which, "getgroupsharefilenotice_checkBox",
                                                  QStringLiteral("当收到群共享文件通知时，显示通知窗口。"));
    taskupdatenotice_checkBox =
        pinfoCheck(which, "taskupdatenotice_checkBox", QStringLiteral("当任务有更新时，请通知我。"));
    // These are the boxes that choose which events are notified, shown in list order. The sound
    // switch is not among them and has its own group below.
    for (QWidget* w : std::initializer_list<QWidget*>{
             attnonlinenotice_checkBox, getmessagenotice_checkBox, endfiletransnotice_checkBox,
             getgroupsharefilenotice_checkBox, taskupdatenotice_checkBox})
        whichRows->addWidget(w);
    notice->addWidget(which);
    auto* task =
        named(new QGroupBox(QStringLiteral("任务通知"), tab_notice), "personalinfo_tasknotice_groupBox");
    auto* taskRow = new QHBoxLayout(task);
    appear_spinBox = named(new QSpinBox(task), "appear_spinBox");
    // The value starts at 1, the low end of the range, and a larger number than 5 is cut to 5.
    appear_spinBox->setRange(1, 5);
    taskRow->addWidget(pinfoLabel(task, "label_appear", QStringLiteral("出现")));
    taskRow->addWidget(appear_spinBox);
    taskRow->addWidget(pinfoLabel(task, "label_disappear", QStringLiteral("秒后，自动消失。")));
    taskRow->addStretch(1);
    notice->addWidget(task);
    auto* sound = named(new QGroupBox(QStringLiteral("声音    "), tab_notice), "personalinfo_sound_groupBox");
    auto* soundRow = new QVBoxLayout(sound);
    hintvoicenotice_checkBox = pinfoCheck(sound, "hintvoicenotice_checkBox",
                                          QStringLiteral("播放提示声音（如对话提示，上线通知等声音）。"));
    soundRow->addWidget(hintvoicenotice_checkBox);
    notice->addWidget(sound);
    notice->addStretch(1);
    tabWidget->addTab(tab_notice, QStringLiteral("通知"));

    // Bottom bar.
    personalinfo_low_background_frame = named(new QFrame(content), "personalinfo_low_background_frame");
    auto* bar = new QHBoxLayout(personalinfo_low_background_frame);
    bar->setContentsMargins(10, 8, 10, 8);
    // Placed before the buttons, the stretch pushes them to the right edge.
    bar->addStretch(1);
    m_pSubmitPBtn =
        named(new QPushButton(QStringLiteral("提交"), personalinfo_low_background_frame), "m_pSubmitPBtn");
    m_pCancelPBtn =
        named(new QPushButton(QStringLiteral("取消"), personalinfo_low_background_frame), "m_pCancelPBtn");
    for (QPushButton* b : {m_pSubmitPBtn, m_pCancelPBtn}) {
        b->setFixedSize(70, 26);
        bar->addWidget(b);
    }
    // Added after `body`, which puts the bar below it; the order of the two calls is the order on
    // screen.
    outer->addWidget(personalinfo_low_background_frame);
}
