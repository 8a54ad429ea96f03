/*
 * Keeps one level in m_level and shows it as an icon, a text and two toggles that stand for its
 * bits. A toggle click flips one bit through changeTo, while icon, text and help button open a
 * Task_level dialog whose answer comes back through getSelectTaskLevel. Those paths and setLevel
 * end in sigLevelSelected, so listeners hear of a level set by code as well as one picked by the
 * user.
 */
#include "task/dialogs/PrioritySelectWid.h"

#include "task/dialogs/Task_level.h"
#include "ui_PrioritySelectWid.h"

namespace {
bool inRange(int level) { return level >= 0 && level <= 3; }
// The picture numbers run the other way: level 3 is the first.
QString iconOf(int level) {
    // Level 3 gives tasklevel1show.png and level 0 gives tasklevel4show.png; callers check the
    // range first.
    return QStringLiteral("QPushButton#psw_levellabel{border-image: url(:task/tasklevel%1show.png);}")
        .arg(4 - level);
}
} // namespace

QString PrioritySelectWid::textOf(int level) {
    return inRange(level) ? Task_level::levelTextOf(level) + Task_level::contentTextOf(level) : QString();
}

PrioritySelectWid::PrioritySelectWid(int level, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PrioritySelectWid), m_level(level) {
    m_ui->setupUi(this);
    m_ui->psw_help_pb->hide();
    if (inRange(level)) {
        showLevel(level);
        syncToggles(level);
    }
}

PrioritySelectWid::~PrioritySelectWid() { delete m_ui; }

QString PrioritySelectWid::levelText() const { return m_ui->psw_tasklevelselect_pb->text(); }
QString PrioritySelectWid::iconStyle() const { return m_ui->psw_levellabel->styleSheet(); }
bool PrioritySelectWid::isImportantChecked() const { return m_ui->psw_import_pb->isChecked(); }
bool PrioritySelectWid::isUrgentChecked() const { return m_ui->psw_urgency_pb->isChecked(); }

void PrioritySelectWid::showLevel(int level) {
    m_ui->psw_levellabel->setStyleSheet(iconOf(level));
    m_ui->psw_tasklevelselect_pb->setText(textOf(level));
}

void PrioritySelectWid::syncToggles(int level) {
    if (!inRange(level))
        return;
    // setChecked does not emit clicked, so moving the toggles here cannot re-enter the two toggle
    // slots.
    m_ui->psw_import_pb->setChecked(level & 2);
    m_ui->psw_urgency_pb->setChecked(level & 1);
}

void PrioritySelectWid::changeTo(int level) {
    m_level = level;
    if (inRange(level))
        showLevel(level);
    syncToggles(level);
    emit sigLevelSelected(level);
}

// The new level comes from m_level, not from the button: 1 ^ 2 gives 3, and changeTo then sets
// both toggles to match.
void PrioritySelectWid::on_psw_import_pb_clicked() { changeTo(inRange(m_level) ? m_level ^ 2 : m_level); }
void PrioritySelectWid::on_psw_urgency_pb_clicked() { changeTo(inRange(m_level) ? m_level ^ 1 : m_level); }

void PrioritySelectWid::setLevel(int level) {
    m_level = level;
    if (inRange(level))
        m_ui->psw_levellabel->setStyleSheet(iconOf(level));
    syncToggles(level);
    // An out-of-range level empties the text but leaves the icon, while changeTo leaves both.
    m_ui->psw_tasklevelselect_pb->setText(textOf(level));
    emit sigLevelSelected(level);
}

void PrioritySelectWid::openDialog() {
    auto* dialog = new Task_level(m_level, nullptr);
    // The dialog has no parent to delete it, so closing it must.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &Task_level::selectTaskLevel, this, &PrioritySelectWid::getSelectTaskLevel);
    dialog->open();
    dialog->setLevel(m_level);
}

void PrioritySelectWid::on_psw_tasklevelselect_pb_clicked() { openDialog(); }
void PrioritySelectWid::on_psw_levellabel_clicked() { openDialog(); }
void PrioritySelectWid::on_psw_help_pb_clicked() { openDialog(); }

void PrioritySelectWid::getSelectTaskLevel(int id, QString level, QString levelcontent) {
    if (inRange(id))
        m_ui->psw_levellabel->setStyleSheet(iconOf(id));
    syncToggles(id);
    m_ui->psw_tasklevelselect_pb->setText(level + levelcontent);
    m_level = id;
    emit sigLevelSelected(id);
}
