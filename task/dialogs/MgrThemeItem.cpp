/*
 * Shows one principal's name, an editable subject and a time button, and turns clicks into signals
 * for the owner. The line doesn't edit its own time: both time buttons emit sig_senModifyTime, and
 * the owner answers with setFinishTime and then showFinishTime, since the setter leaves the button
 * text alone.
 */
#include "task/dialogs/MgrThemeItem.h"

#include "app/CommonUtils.h"
#include "task/dialogs/TaskTextCut.h"
#include "ui/frame/MessageBoxes.h"
#include "ui_MgrThemeItem.h"

#include <QFontMetrics>
#include <QSpacerItem>

MgrThemeItem::MgrThemeItem(const QString& name, const QString& mail, const QString& id, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::MgrThemeItem), m_mail(mail), m_id(id) {
    m_ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    m_ui->horizontalSpacer->changeSize(0, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ui->horizontalSpacer_2->changeSize(0, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QFontMetrics metrics(QFont(QStringLiteral("Microsoft YaHei"), 12));
    // The name is cut in the middle to 80 pixels, and shownName and the delete signal read this
    // shortened text back from the label.
    m_ui->name_label->setText(metrics.elidedText(name, Qt::ElideMiddle, 80));
    m_ui->name_label->setToolTip(mail);
}

MgrThemeItem::~MgrThemeItem() { delete m_ui; }

QString MgrThemeItem::subjectText() const { return m_ui->lineEdit->text(); }
void MgrThemeItem::setSubjectText(const QString& text) { m_ui->lineEdit->setText(text); }
void MgrThemeItem::setSubjectPlaceholder(const QString& text) { m_ui->lineEdit->setPlaceholderText(text); }
QString MgrThemeItem::subjectPlaceholder() const { return m_ui->lineEdit->placeholderText(); }
QString MgrThemeItem::shownName() const { return m_ui->name_label->text(); }
QString MgrThemeItem::finishButtonText() const { return m_ui->m_pShowFinishPBtn->text(); }

void MgrThemeItem::showFinishTime() {
    m_ui->m_pShowFinishPBtn->setText(
        tr("%1").arg(m_finishTime.endTime.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
}

void MgrThemeItem::resetFinishTimeText() { m_ui->m_pShowFinishPBtn->setText(tr("截止时间")); }

// The limit is in bytes, not characters: 85 Chinese characters of 3 bytes make 255 and pass, 86
// make 258 and are cut. setText raises this slot again, which ends once the text fits.
void MgrThemeItem::on_lineEdit_textChanged(QString text) {
    if (text.toUtf8().size() > kSubjectBytes)
        m_ui->lineEdit->setText(TaskTextCut::leftUtf8(text, kSubjectBytes));
}

void MgrThemeItem::on_themeitempushbuttonmodify_clicked() { emit sig_senModifyTime(); }
void MgrThemeItem::on_m_pShowFinishPBtn_clicked() { emit sig_senModifyTime(); }

// A result of 0 from the box counts as consent.
void MgrThemeItem::on_themeitempushbuttondelete_clicked() {
    if (!askYesNoBox(this, QStringLiteral("提示"), QStringLiteral("确定要删除该负责人吗"),
                     QStringLiteral("确定"), QStringLiteral("取消"), 3))
        emit sig_SentThemeDeleteinfo(m_ui->name_label->text(), m_mail, m_id);
}
