/*
 * Gives the window class typed access to its widgets while their creation stays in one separate
 * place. The struct is used in two steps: setupUi fills the pointers, and after that the owner
 * reads and changes the widgets through them. It holds no settings or profile data itself; what
 * the user has entered lives in the widgets until the owner reads it.
 */
#pragma once
// The form of the personal information window: the left column with the head image and the
// four page buttons, the profile page and the three settings pages, and the bottom bar.

class ImageFrame;
// Forward declarations are enough for pointers, so code that uses a widget through the form has to
// include that widget's Qt header itself.
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QVBoxLayout;
class QWidget;

// The pointers do not own the widgets: the Qt parent given to setupUi does, and once it is
// destroyed they dangle. PersonalInformation::form() returns this struct as const, which protects
// the pointers only; a caller can still change the widgets behind them.
struct PersonalInformationForm {
    QFrame* leftFrame = nullptr;
    ImageFrame* image_frame = nullptr;
    // Kept, unlike the other layouts, because setupUi leaves it empty for the owner to fill.
    QVBoxLayout* imageVerticalLayout = nullptr;
    QLabel* m_pShowNameLabel = nullptr;
    QLabel* m_pShowSignatureLabel = nullptr;
    QPushButton* m_pPersonalMsgPBtn = nullptr;
    QPushButton* m_pGeneralPBtn = nullptr;
    QPushButton* m_pConversationPBtn = nullptr;
    QPushButton* m_pNoticePBtn = nullptr;
    QFrame* m_pPersonLine = nullptr;
    QFrame* m_pGeneralLine = nullptr;
    QFrame* m_pConverLine = nullptr;
    QFrame* m_pMainLine = nullptr;
    QFrame* m_pUserMsgSplitLine = nullptr;
    // Its page indices follow the order of the addTab calls in setupUi, not the order of the page
    // pointers below.
    QTabWidget* tabWidget = nullptr;
    QWidget* m_pPersonalMsgTabWidget = nullptr;
    QWidget* tab_general = nullptr;
    QWidget* tab_conversation = nullptr;
    QWidget* tab_notice = nullptr;
    QFrame* personalinfo_low_background_frame = nullptr;
    QPushButton* m_pSubmitPBtn = nullptr;
    QPushButton* m_pCancelPBtn = nullptr;

    // Profile page. The caption labels keep the text from setupUi, while the value labels beside
    // them start blank and wait for the user's data.
    QLabel* m_pHintLoginIdLabel = nullptr;
    QLabel* m_pLoginIdLabel = nullptr;
    QPushButton* m_pModifyLoginPassedPBtn = nullptr;
    QLabel* m_pLoginNamePromptLabel = nullptr;
    QLabel* m_pLoginNameLabel = nullptr;
    QPushButton* m_pModifyLoginNamePBtn = nullptr;
    QLabel* m_pHintNameLabel = nullptr;
    QLabel* m_pNmaeLabel = nullptr;
    QPushButton* m_pSexPBtn = nullptr;
    QLabel* m_pHintJobNumberLabel = nullptr;
    QLabel* m_pJobNumberLabel = nullptr;
    QLabel* m_pHintJobNameLabel = nullptr;
    QLabel* m_pJobNameLabel = nullptr;
    QLabel* m_pHintLeaderLabel = nullptr;
    QLabel* m_pLeaderLabel = nullptr;
    QLabel* m_pHintDepartmentLabel = nullptr;
    QLabel* m_pDepartmentLabel = nullptr;
    QLabel* m_pHintDatasEmployedLabel = nullptr;
    QLabel* m_pDatasEmployedLabel = nullptr;
    QLabel* m_pHintPermissionsLabel = nullptr;
    QPushButton* m_pPermissionsPBtn = nullptr;
    QLabel* m_pHintCellPhoneLabel = nullptr;
    QLabel* m_pCellPhoneLabel = nullptr;
    QPushButton* m_pBindingCellPhonePBtn = nullptr;
    QLabel* m_pBindingCellPhonePromptLabel = nullptr;
    QLabel* m_pHintMailBoxLabel = nullptr;
    QLabel* m_pMailBoxLabel = nullptr;
    QPushButton* m_pBindingMailBoxPBtn = nullptr;
    QLabel* m_pBindingMailBoxPromptLabel = nullptr;
    QLabel* m_pHintTelePhoneLabel = nullptr;
    // This line edit and the two text edits below are the only fields of the profile page that can
    // be typed in.
    QLineEdit* m_pTelePhoneLEdit = nullptr;
    QLabel* m_pHintSignatureLabel = nullptr;
    QTextEdit* m_pSignatureTEdit = nullptr;
    QLabel* m_pHintSummaryLabel = nullptr;
    QTextEdit* m_pSummaryTEdit = nullptr;

    // General page.
    QGroupBox* personalinfo_onpowerset_groupBox = nullptr;
    QCheckBox* poweroninitial_checkBox = nullptr;
    QGroupBox* personalinfo_hotkeyset_groupBox = nullptr;
    QLabel* label_4 = nullptr;
    QWidget* cutscreenkeywidget = nullptr;
    QLabel* cutScreenHintLabel = nullptr;
    QLabel* personalinfo_Screenshothotkey_label = nullptr;
    QGroupBox* personalinfo_idledisplay_groupBox = nullptr;
    QCheckBox* idledisplay_checkBox = nullptr;
    QSpinBox* idledisplay_spinBox = nullptr;
    QLabel* idledisplay_label = nullptr;
    QGroupBox* personalinfo_closeplate_groupBox = nullptr;
    QRadioButton* offplatedisplay_radioButton = nullptr;
    QRadioButton* closeclickdisplay_radioButton = nullptr;
    QGroupBox* m_pNavigationMgrGrpBox = nullptr;
    // The order of these ten fields carries no meaning; navigationBoxes() sets it. A new box needs
    // a field here, its creation in setupUi, an entry in navigationBoxes() and the matching type
    // at the same position in navigationTypes().
    QCheckBox* m_pTaskCkBox = nullptr;
    QCheckBox* m_pProjectCkBox = nullptr;
    QCheckBox* m_pEmailBoxCkBox = nullptr;
    QCheckBox* m_pWorkSummaryCkBox = nullptr;
    QCheckBox* m_pObjMngCkBox = nullptr;
    QCheckBox* m_pDocuCenterCkBox = nullptr;
    QCheckBox* m_pWorkAttendanceCkBox = nullptr;
    QCheckBox* m_pReimburseCkBox = nullptr;
    QCheckBox* m_pPostBarCkBox = nullptr;
    QCheckBox* m_pCRMCkBox = nullptr;
    QLabel* m_pPromptLabel = nullptr;
    QLabel* m_pTitlePromptLabel = nullptr;

    // Conversation page.
    QLineEdit* personalinfo_filepath_lineEdit = nullptr;
    QPushButton* personalinfo_change_pushButton = nullptr;
    // This button and the next exclude each other, and setupUi checks neither.
    QRadioButton* coversationmodel_radioButton = nullptr;
    QRadioButton* standardmodel_radioButton = nullptr;
    QCheckBox* conversationdialog_checkBox = nullptr;

    // Notice page.
    QCheckBox* attnonlinenotice_checkBox = nullptr;
    QCheckBox* getmessagenotice_checkBox = nullptr;
    QCheckBox* endfiletransnotice_checkBox = nullptr;
    QCheckBox* getgroupsharefilenotice_checkBox = nullptr;
    QCheckBox* taskupdatenotice_checkBox = nullptr;
    QSpinBox* appear_spinBox = nullptr;
    QCheckBox* hintvoicenotice_checkBox = nullptr;

    // Has to run before any pointer is used, since they are all null until then.
    void setupUi(QWidget* content);
    // The navigation check boxes in the order of PersonalInformation::navigationTypes().
    QList<QCheckBox*> navigationBoxes() const;
};
