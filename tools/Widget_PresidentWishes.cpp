#include "tools/Widget_PresidentWishes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "tools/TextLimit.h"
#include "ui/frame/InteractionHelpers.h"

void PresidentWishesForm::setupUi(QWidget* content) {
    content->setStyleSheet(QStringLiteral("background: white;"));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(20, 14, 20, 14);
    v->setSpacing(8);
    auto* top = new QHBoxLayout;
    label = new QLabel(QStringLiteral("文化寄语 内容："), content);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(QFont(QStringLiteral("Microsoft YaHei UI"), 10));
    pw_wnumbers_label = new QLabel(QStringLiteral("0/30字"), content);
    pw_wnumbers_label->setObjectName(QStringLiteral("pw_wnumbers_label"));
    pw_wnumbers_label->setFont(QFont(QStringLiteral("Microsoft YaHei UI")));
    top->addWidget(label);
    top->addStretch(1);
    top->addWidget(pw_wnumbers_label);
    v->addLayout(top);
    pw_pwcontent_textEdit = new QTextEdit(content);
    pw_pwcontent_textEdit->setObjectName(QStringLiteral("pw_pwcontent_textEdit"));
    pw_pwcontent_textEdit->setMaximumHeight(40);
    v->addWidget(pw_pwcontent_textEdit);
    label_3 = new QLabel(QStringLiteral("寄语签名档："), content);
    label_3->setObjectName(QStringLiteral("label_3"));
    v->addWidget(label_3);
    auto* grid = new QGridLayout;
    pw_showname_checkBox = new QCheckBox(QStringLiteral("显示姓名     "), content);
    pw_showname_checkBox->setObjectName(QStringLiteral("pw_showname_checkBox"));
    name_label = new QLabel(QStringLiteral("姓名："), content);
    name_label->setObjectName(QStringLiteral("name_label"));
    pw_showname_lineEdit = new QLineEdit(content);
    pw_showname_lineEdit->setObjectName(QStringLiteral("pw_showname_lineEdit"));
    pw_showname_lineEdit->setMinimumSize(60, 20);
    pw_showduty_checkBox = new QCheckBox(QStringLiteral("显示职务     "), content);
    pw_showduty_checkBox->setObjectName(QStringLiteral("pw_showduty_checkBox"));
    duty_label = new QLabel(QStringLiteral("职务："), content);
    duty_label->setObjectName(QStringLiteral("duty_label"));
    pw_showduty_lineEdit = new QLineEdit(content);
    pw_showduty_lineEdit->setObjectName(QStringLiteral("pw_showduty_lineEdit"));
    grid->addWidget(pw_showname_checkBox, 0, 0);
    grid->addWidget(name_label, 0, 1);
    grid->addWidget(pw_showname_lineEdit, 0, 2);
    grid->addWidget(pw_showduty_checkBox, 1, 0);
    grid->addWidget(duty_label, 1, 1);
    grid->addWidget(pw_showduty_lineEdit, 1, 2);
    v->addLayout(grid);
    pw_explain_label = new QLabel(QStringLiteral("文化寄语的内容将突出显示在阔文软件的显要位置，旨在让员工随"
                                                 "时了解企业发展方向、重要业绩目标及总裁寄语。"
                                                 "您还可以在系统设置中，随时进行内容修改，限30字内。"),
                                  content);
    pw_explain_label->setObjectName(QStringLiteral("pw_explain_label"));
    pw_explain_label->setWordWrap(true);
    pw_explain_label->setStyleSheet(QStringLiteral("color: gray;"));
    v->addWidget(pw_explain_label);
    auto* bottom = new QHBoxLayout;
    pw_remind_checkBox = new QCheckBox(QStringLiteral("以后登录时不再显示"), content);
    pw_remind_checkBox->setObjectName(QStringLiteral("pw_remind_checkBox"));
    pw_submit_pushButton = new QPushButton(QStringLiteral("提交"), content);
    pw_submit_pushButton->setObjectName(QStringLiteral("pw_submit_pushButton"));
    pw_submit_pushButton->setFixedSize(70, 24);
    pw_submit_pushButton->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(pw_remind_checkBox);
    bottom->addStretch(1);
    bottom->addWidget(pw_submit_pushButton);
    v->addLayout(bottom);
}

Widget_PresidentWishes::Widget_PresidentWishes(const PreWishesAttr& attr, QWidget* parent)
    : ComWidget(parent), m_ui(new PresidentWishesForm), m_attr(attr) {
    m_ui->setupUi(centralWidget());
    connect(m_ui->pw_submit_pushButton, &QPushButton::clicked, this,
            &Widget_PresidentWishes::on_pw_submit_pushButton_clicked);
    connect(m_ui->pw_pwcontent_textEdit, &QTextEdit::textChanged, this,
            &Widget_PresidentWishes::on_pw_pwcontent_textEdit_textChanged);
    connect(m_ui->pw_showname_checkBox, &QCheckBox::clicked, this,
            &Widget_PresidentWishes::on_pw_showname_checkBox_clicked);
    connect(m_ui->pw_showduty_checkBox, &QCheckBox::clicked, this,
            &Widget_PresidentWishes::on_pw_showduty_checkBox_clicked);
    setMinimumSize(clampToScreen(417, 302));
    setWinTitle(QStringLiteral("文化寄语"));
    const QString indicator =
        QStringLiteral("QCheckBox::indicator:unchecked{image: url(:/public/multitermselect1.png);}"
                       "QCheckBox::indicator:checked{image: url(:/public/multitermselect4.png);}");
    m_ui->pw_showname_checkBox->setStyleSheet(indicator);
    m_ui->pw_showduty_checkBox->setStyleSheet(indicator);
    m_ui->pw_pwcontent_textEdit->setPlainText(m_attr.content);
    m_ui->pw_showname_checkBox->setChecked(m_attr.showName);
    m_ui->pw_showname_lineEdit->setText(m_attr.name);
    m_ui->pw_showduty_checkBox->setChecked(m_attr.showDuty);
    m_ui->pw_showduty_lineEdit->setText(m_attr.duty);
    on_pw_showname_checkBox_clicked(m_ui->pw_showname_checkBox->isChecked());
    on_pw_showduty_checkBox_clicked(m_ui->pw_showduty_checkBox->isChecked());
    m_resultPbStyle = new ResultPbStyle(m_ui->pw_submit_pushButton, nullptr);
    m_ui->pw_remind_checkBox->hide();
}

Widget_PresidentWishes::~Widget_PresidentWishes() {
    delete m_resultPbStyle;
    delete m_ui;
}

void Widget_PresidentWishes::setSubmitEnabled(bool enabled) {
    m_ui->pw_submit_pushButton->setEnabled(enabled);
}

void Widget_PresidentWishes::on_pw_pwcontent_textEdit_textChanged() {
    QTextEdit* edit = m_ui->pw_pwcontent_textEdit;
    const int n = edit->toPlainText().size();
    m_ui->pw_wnumbers_label->setText(QStringLiteral("%1/30字").arg(n));
    if (n > kMaxLength && limitTextEdit(edit, kMaxLength))
        return; // setting the text back ran this handling again
    const bool any = n > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->pw_showname_checkBox, m_ui->pw_showname_lineEdit,
                                                      m_ui->pw_showduty_checkBox, m_ui->pw_showduty_lineEdit})
        w->setEnabled(any);
}

void Widget_PresidentWishes::on_pw_showname_checkBox_clicked(bool checked) {
    m_ui->name_label->setVisible(checked);
    m_ui->pw_showname_lineEdit->setVisible(checked);
}

void Widget_PresidentWishes::on_pw_showduty_checkBox_clicked(bool checked) {
    m_ui->duty_label->setVisible(checked);
    m_ui->pw_showduty_lineEdit->setVisible(checked);
}

void Widget_PresidentWishes::on_pw_submit_pushButton_clicked() {
    m_attr.content = m_ui->pw_pwcontent_textEdit->toPlainText();
    m_attr.showName = m_ui->pw_showname_checkBox->isChecked();
    m_attr.name = m_ui->pw_showname_lineEdit->text();
    m_attr.showDuty = m_ui->pw_showduty_checkBox->isChecked();
    m_attr.duty = m_ui->pw_showduty_lineEdit->text();
    if (!m_ui->pw_showname_checkBox->isChecked() || !m_ui->pw_showname_checkBox->isEnabled())
        m_attr.name.clear();
    if (!m_ui->pw_showduty_checkBox->isChecked() || !m_ui->pw_showduty_checkBox->isEnabled())
        m_attr.duty.clear();
    emit sig_submit(m_attr);
}

void Widget_PresidentWishes::closeEvent(QCloseEvent* event) {
    emit sig_close();
    QWidget::closeEvent(event);
}
