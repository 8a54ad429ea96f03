// The general, conversation and notice pages of the personal information window: loading them
// from the user's settings file, the screenshot hot key, and the Submit that writes what
// changed and announces it.
#include "personal/PersonalInformation.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>

#include "app/CommonHelpers.h"
#include "app/CommonTypes.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "personal/HotKeyEdit.h"
#include "personal/HotKeyManager.h"
#include "personal/PersonalInformationForm.h"
#include "platform/AutoStart.h"
#include "tools/DialogPrompts.h"

const QList<int>& PersonalInformation::navigationTypes() {
    static const QList<int> types{
        CheckTask,       CheckProject,        CheckEmailBox,  CheckWorkSummary, CheckExaminationManage,
        CheckDocuCenter, CheckWorkAttendance, CheckReimburse, CheckPostBar,     CheckCRM};
    return types;
}

bool PersonalInformation::stored(const char* key, bool def) const {
    return m_settings->value(QString::fromLatin1(key), def).toBool();
}

void PersonalInformation::write(const char* key, const QVariant& value) {
    m_settings->setValue(QString::fromLatin1(key), value);
}

bool PersonalInformation::navigationSetting(int type, bool def) const {
    return m_settings->value(appTypeName(CheckType(type)), def).toBool();
}

void PersonalInformation::setNavigationSetting(int type, bool value) {
    m_settings->setValue(appTypeName(CheckType(type)), value);
}

void PersonalInformation::loadGeneralSettings() {
    PersonalInformationForm& f = *m_ui;
    f.poweroninitial_checkBox->setChecked(isAutoStart());
    f.idledisplay_checkBox->setChecked(stored("idledisplay", true));
    f.idledisplay_spinBox->setValue(m_settings->value(QStringLiteral("idleminutes"), 5).toInt());
    // Radio buttons of a group are set in order: a later true wins, a false never unchecks.
    if (stored("offplatedisplay", false))
        f.offplatedisplay_radioButton->setChecked(true);
    if (stored("closeclickdisplay", true))
        f.closeclickdisplay_radioButton->setChecked(true);
    const QList<QCheckBox*> boxes = f.navigationBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setChecked(navigationSetting(navigationTypes().at(i), true));
    f.m_pPromptLabel->setEnabled(false);
    f.m_pTitlePromptLabel->setEnabled(false);
}

void PersonalInformation::loadConversationSettings() {
    PersonalInformationForm& f = *m_ui;
    f.personalinfo_filepath_lineEdit->setText(getTransferSavePath());
    f.personalinfo_filepath_lineEdit->setCursorPosition(0);
    if (stored("coversationmodel", true))
        f.coversationmodel_radioButton->setChecked(true);
    if (stored("standardmodel", false))
        f.standardmodel_radioButton->setChecked(true);
    f.conversationdialog_checkBox->setChecked(stored("conversationdialog", true));
}

void PersonalInformation::loadNoticeSettings() {
    PersonalInformationForm& f = *m_ui;
    f.attnonlinenotice_checkBox->setChecked(getAttnOnlineNotice());
    f.getmessagenotice_checkBox->setChecked(getGetMessageNotice());
    f.endfiletransnotice_checkBox->setChecked(stored("endfiletransnotice", true));
    f.getgroupsharefilenotice_checkBox->setChecked(stored("getgroupsharefilenotice", false));
    f.taskupdatenotice_checkBox->setChecked(getTaskUpdateNotice());
    f.appear_spinBox->setValue(getDisappearSecs());
    showHintVoiceState();
}

void PersonalInformation::showHintVoiceState() {
    m_ui->hintvoicenotice_checkBox->setChecked(getHintVoiceNotice());
}

void PersonalInformation::initHotKeyEdit() {
    m_hotKeyEdit = new HotKeyEdit(m_ui->cutscreenkeywidget);
    m_hotKeyEdit->setEnabled(false);
    m_hotKeyEdit->show();
    m_hotKeyEdit->resize(m_ui->cutscreenkeywidget->size());
    m_hotKeyEdit->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_ui->tab_general, m_ui->personalinfo_hotkeyset_groupBox, m_ui->personalinfo_closeplate_groupBox,
             m_ui->personalinfo_idledisplay_groupBox, m_ui->personalinfo_onpowerset_groupBox,
             m_ui->m_pNavigationMgrGrpBox})
        w->installEventFilter(this);
    const uint mods = m_settings->value(QStringLiteral("hotkey_cutscreen_modifiers"), 0x0C000000u).toUInt();
    const int key = m_settings->value(QStringLiteral("hotkey_cutscreen_key"), 65).toInt();
    m_hotKeyEdit->setHotKey(Qt::KeyboardModifiers(mods), key);
    m_ui->cutScreenHintLabel->hide();
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigHotkeyChangeResult, this,
                &PersonalInformation::slotHotkeyChangeResult);
    HotKeyManager* keys = HotKeyManager::instance();
    showHotKeyState(keys && keys->isCutScreenRegisterFailed());
}

void PersonalInformation::showHotKeyState(bool conflict) {
    m_ui->personalinfo_Screenshothotkey_label->setText(conflict ? QStringLiteral("冲突")
                                                                : QStringLiteral("正常"));
}

void PersonalInformation::slotHotkeyChangeResult(int iKeyType) {
    if (iKeyType != 0)
        return;
    HotKeyManager* keys = HotKeyManager::instance();
    showHotKeyState(keys && keys->isCutScreenRegisterFailed());
}

bool PersonalInformation::eventFilter(QObject* watched, QEvent* event) {
    if (m_hotKeyEdit && watched == m_hotKeyEdit) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_hotKeyEdit->setEnabled(true);
            m_hotKeyEdit->setFocus(Qt::OtherFocusReason);
            m_ui->cutScreenHintLabel->show();
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            m_hotKeyEdit->focusOutEvent(static_cast<QFocusEvent*>(event));
            m_ui->cutScreenHintLabel->hide();
            if (m_hotKeyEdit->isChanged()) {
                HotKeyManager* keys = HotKeyManager::instance();
                showHotKeyState(keys && keys->isHotKeyTaken(m_hotKeyEdit->currentModifiers(),
                                                            m_hotKeyEdit->currentKey(),
                                                            m_hotKeyEdit->currentVirtualKey()));
            }
            return true;
        }
        return ComWidget::eventFilter(watched, event);
    }
    if (m_hotKeyEdit && event->type() == QEvent::MouseButtonPress) {
        m_hotKeyEdit->setEnabled(false);
        m_ui->cutScreenHintLabel->hide();
    }
    return ComWidget::eventFilter(watched, event);
}

bool PersonalInformation::isAnyNavigationChecked() const {
    for (QCheckBox* b : m_ui->navigationBoxes())
        if (b->isChecked())
            return true;
    return false;
}

bool PersonalInformation::isNavigationChanged() const {
    const QList<QCheckBox*> boxes = m_ui->navigationBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes.at(i)->isChecked() != navigationSetting(navigationTypes().at(i), true))
            return true;
    return false;
}

bool PersonalInformation::saveNavigationSettings() {
    if (!isAnyNavigationChecked()) {
        on_m_pGeneralPBtn_clicked();
        DialogPrompts::show(DialogPrompts::OkBoxForObject, this, tr("提示"), tr("主导航管理至少选择一项"));
        return false;
    }
    if (isNavigationChanged()) {
        const QList<QCheckBox*> boxes = m_ui->navigationBoxes();
        for (int i = 0; i < boxes.size(); ++i)
            setNavigationSetting(navigationTypes().at(i), boxes.at(i)->isChecked());
        m_settings->sync();
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigUpdateMainNavigationManage();
    }
    return true;
}

void PersonalInformation::saveCutScreenHotKey(uint modifiers, int key, uint virtualKey) {
    write("hotkey_cutscreen_modifiers", modifiers);
    write("hotkey_cutscreen_key", key);
    write("hotkey_cutscreen_virtualkey", virtualKey);
    m_settings->sync();
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigHotkeyChange(0, Qt::KeyboardModifiers(modifiers), key, virtualKey);
}

void PersonalInformation::saveSettings() {
    PersonalInformationForm& f = *m_ui;
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (f.poweroninitial_checkBox->isChecked() != isAutoStart())
        setAutoStart(f.poweroninitial_checkBox->isChecked());
    if (m_hotKeyEdit->isChanged())
        saveCutScreenHotKey(uint(m_hotKeyEdit->currentModifiers()), m_hotKeyEdit->currentKey(),
                            m_hotKeyEdit->currentVirtualKey());

    const bool idle = f.idledisplay_checkBox->isChecked();
    if (idle != stored("idledisplay", true)) {
        write("idledisplay", idle);
        emit sigIdleTimeOnoff(idle);
    }
    if (idle)
        emit sigIdleTimeCountValue(f.idledisplay_spinBox->value());
    if (f.idledisplay_spinBox->value() != m_settings->value(QStringLiteral("idleminutes"), 5).toInt())
        write("idleminutes", f.idledisplay_spinBox->value());

    write("offplatedisplay", f.offplatedisplay_radioButton->isChecked());
    write("closeclickdisplay", f.closeclickdisplay_radioButton->isChecked());

    if (f.personalinfo_filepath_lineEdit->text() != getTransferSavePath()) {
        write("transfersavepath", f.personalinfo_filepath_lineEdit->text());
        setTransferSavePath(f.personalinfo_filepath_lineEdit->text());
    }

    write("coversationmodel", f.coversationmodel_radioButton->isChecked());
    if (hub)
        hub->on_getChatModelChangeSig(f.coversationmodel_radioButton->isChecked() ? ChatModelType(0)
                                                                                  : ChatModelType(1));
    write("standardmodel", f.standardmodel_radioButton->isChecked());
    write("conversationdialog", f.conversationdialog_checkBox->isChecked());
    if (hub)
        hub->on_getConversationDialogChangeSig(f.conversationdialog_checkBox->isChecked());

    if (f.attnonlinenotice_checkBox->isChecked() != getAttnOnlineNotice()) {
        write("attnonlinenotice", f.attnonlinenotice_checkBox->isChecked());
        setAttnOnlineNotice(f.attnonlinenotice_checkBox->isChecked());
    }
    if (f.getmessagenotice_checkBox->isChecked() != getGetMessageNotice()) {
        write("getmessagenotice", f.getmessagenotice_checkBox->isChecked());
        setGetMessageNotice(f.getmessagenotice_checkBox->isChecked());
        emit sigChangeTrayToolTipContents(2, f.getmessagenotice_checkBox->isChecked());
    }
    write("endfiletransnotice", f.endfiletransnotice_checkBox->isChecked());
    write("getgroupsharefilenotice", f.getgroupsharefilenotice_checkBox->isChecked());
    if (f.taskupdatenotice_checkBox->isChecked() != getTaskUpdateNotice()) {
        write("taskupdatenotice", f.taskupdatenotice_checkBox->isChecked());
        setTaskUpdateNotice(f.taskupdatenotice_checkBox->isChecked());
    }
    if (f.appear_spinBox->value() != getDisappearSecs()) {
        write("disappearsecs", f.appear_spinBox->value());
        setDisappearSecs(f.appear_spinBox->value());
    }
    if (f.hintvoicenotice_checkBox->isChecked() != getHintVoiceNotice()) {
        write("hintvoicenotice", f.hintvoicenotice_checkBox->isChecked());
        setHintVoiceNotice(f.hintvoicenotice_checkBox->isChecked());
        emit sigChangeTrayToolTipContents(1, f.hintvoicenotice_checkBox->isChecked());
        if (hub)
            emit hub->sigVoiceNoticeChange();
    }
    m_settings->sync();
}

void PersonalInformation::on_personalinfo_change_pushButton_clicked() {
    const QString dir = DialogPrompts::current().existingDirectory(
        this, tr("Open Directory"), getTransferSavePath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!dir.isEmpty())
        m_ui->personalinfo_filepath_lineEdit->setText(dir);
}

void PersonalInformation::slotCloseHintVoice() {
    showHintVoiceState();
    write("hintvoicenotice", getHintVoiceNotice());
    m_settings->sync();
}
