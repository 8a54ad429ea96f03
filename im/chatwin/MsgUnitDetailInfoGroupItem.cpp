#include "im/chatwin/MsgUnitDetailInfoGroupItem.h"

#include "ui/frame/RoundImageWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {
QLabel* rowLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(QFont(QStringLiteral("Microsoft YaHei UI")));
    return label;
}
} // namespace

MsgUnitDetailInfoGroupItem::MsgUnitDetailInfoGroupItem(QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mudifi_style_frame"));
    frame->setFrameShape(QFrame::NoFrame);
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(9, 1, 9, 1);
    auto* headFrame = new QFrame(frame);
    headFrame->setObjectName(QStringLiteral("mudigi_headframe"));
    headFrame->setFixedSize(24, 24);
    m_headLayout = new QHBoxLayout(headFrame);
    m_headLayout->setObjectName(QStringLiteral("headlayout"));
    m_headLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(headFrame);
    m_name = rowLabel("mudigi_namelabel", frame);
    m_sex = rowLabel("mudigi_sexlabel", frame);
    m_departments = rowLabel("mudigi_departmentlabel", frame);
    m_job = rowLabel("mudigi_jobslabel", frame);
    row->addWidget(m_name, 2);
    row->addWidget(m_sex, 1);
    row->addWidget(m_departments, 3);
    row->addWidget(m_job, 2);
}

MsgUnitDetailInfoGroupItem::~MsgUnitDetailInfoGroupItem() = default;

void MsgUnitDetailInfoGroupItem::setMemberInfo(const QString& headImage, const QString& name,
                                               const QString& sex, const QString& departments,
                                               const QString& job) {
    m_headLayout->addWidget(new RoundImageWidget(24, 24, headImage, name, this));
    m_name->setText(name);
    m_sex->setText(sex);
    m_departments->setText(departments);
    m_job->setText(job);
}

QString MsgUnitDetailInfoGroupItem::nameText() const { return m_name->text(); }
QString MsgUnitDetailInfoGroupItem::sexText() const { return m_sex->text(); }
QString MsgUnitDetailInfoGroupItem::departmentText() const { return m_departments->text(); }
QString MsgUnitDetailInfoGroupItem::jobText() const { return m_job->text(); }
