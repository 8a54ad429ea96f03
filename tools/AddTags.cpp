/*
 * Keeps two sets of widgets in step: built-in tags to tick and pending tags to hand over on
 * confirm. They are linked by name alone: ticking a built-in tag adds a pending one, while typing,
 * renaming or deleting a pending tag updates the tick of a built-in tag with that name. Pending
 * tags enter through addPending and leave through removePending, which change m_tagsToAdd and the
 * flow widget together. Confirming sorts m_tagsToAdd by whether a tag has an identifier, emits the
 * result and closes.
 */
#include "tools/AddTags.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "tools/TagExist.h"
#include "tools/TagToAdd.h"
#include "ui/frame/FlowLayout.h"
#include "ui/frame/InteractionHelpers.h"

void AddTagsForm::setupUi(QWidget* content) {
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(15, 10, 15, 10);
    v->setSpacing(6);
    auto* head = new QHBoxLayout;
    existTags_icon = new QLabel(content);
    existTags_icon->setObjectName(QStringLiteral("existTags_icon"));
    existTags_icon->setPixmap(QPixmap(QStringLiteral(":/task/addLabel.png")));
    existTags_label = new QLabel(QStringLiteral("标签："), content);
    existTags_label->setObjectName(QStringLiteral("existTags_label"));
    head->addWidget(existTags_icon);
    head->addWidget(existTags_label);
    head->addStretch(1);
    v->addLayout(head);
    existTag_widget = new QWidget(content);
    existTag_widget->setObjectName(QStringLiteral("existTag_widget"));
    existTags_layout = new QVBoxLayout(existTag_widget);
    existTags_layout->setObjectName(QStringLiteral("existTags_layout"));
    existTags_layout->setContentsMargins(0, 0, 0, 0);
    v->addWidget(existTag_widget);
    tags_lineEdit = new QLineEdit(content);
    tags_lineEdit->setObjectName(QStringLiteral("tags_lineEdit"));
    tags_lineEdit->setFixedHeight(30);
    v->addWidget(tags_lineEdit);
    tagsEditTip_label = new QLabel(QStringLiteral("说明：可以一次性添加多个标签，用逗号“，”分隔。"), content);
    tagsEditTip_label->setObjectName(QStringLiteral("tagsEditTip_label"));
    tagsEditTip_label->setStyleSheet(QStringLiteral("color: gray;"));
    v->addWidget(tagsEditTip_label);
    toAddTags_label = new QLabel(QStringLiteral("已添加："), content);
    toAddTags_label->setObjectName(QStringLiteral("toAddTags_label"));
    v->addWidget(toAddTags_label);
    toAddTags_layout = new QVBoxLayout;
    toAddTags_layout->setObjectName(QStringLiteral("toAddTags_layout"));
    v->addLayout(toAddTags_layout, 1);
    btn_widget = new QWidget(content);
    btn_widget->setObjectName(QStringLiteral("btn_widget"));
    auto* buttons = new QHBoxLayout(btn_widget);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    confirm_btn = new QPushButton(QStringLiteral("确定"), btn_widget);
    confirm_btn->setObjectName(QStringLiteral("confirm_btn"));
    confirm_btn->setFixedSize(70, 24);
    cancel_btn = new QPushButton(QStringLiteral("取消"), btn_widget);
    cancel_btn->setObjectName(QStringLiteral("cancel_btn"));
    cancel_btn->setFixedSize(70, 24);
    buttons->addWidget(confirm_btn);
    buttons->addWidget(cancel_btn);
    v->addWidget(btn_widget);
}

AddTags::AddTags(const QMap<QString, QString>& tagsWithId, const QStringList& tagsWithoutId, QWidget* parent)
    : ComWidget(parent), m_ui(new AddTagsForm), m_existFlow(new MyFlowWidget), m_toAddFlow(new MyFlowWidget) {
    m_ui->setupUi(centralWidget());
    // Connected by hand; calling connectSlotsByName as well would run these slots twice, since
    // their names match the object names set in setupUi.
    connect(m_ui->tags_lineEdit, &QLineEdit::returnPressed, this, &AddTags::on_tags_lineEdit_returnPressed);
    connect(m_ui->confirm_btn, &QPushButton::clicked, this, &AddTags::on_confirm_btn_clicked);
    connect(m_ui->cancel_btn, &QPushButton::clicked, this, &AddTags::on_cancel_btn_clicked);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/addtags.qss")));
    resize(clampToScreen(422, 282));
    setWinTitle(QStringLiteral("添加标签"));
    m_existFlow->setFrameShape(QFrame::NoFrame);
    m_toAddFlow->setFrameShape(QFrame::NoFrame);
    m_ui->existTags_layout->addWidget(m_existFlow);
    m_ui->toAddTags_layout->addWidget(m_toAddFlow);
    // Has to come before the loops below, since checkExist can only tick what m_existTags already
    // holds.
    initExistTags();
    for (auto it = tagsWithId.cbegin(); it != tagsWithId.cend(); ++it) {
        // The pending tag is added before the built-in one is ticked: if the tick raises
        // sigSelected, slotExistTagSelected finds the name and adds no second tag.
        addPending(it.key(), it.value());
        checkExist(it.value().trimmed(), true);
    }
    for (const QString& name : tagsWithoutId) {
        if (name.trimmed().isEmpty())
            continue;
        addPending(QString(), name);
        checkExist(name.trimmed(), true);
    }
    m_ui->tags_lineEdit->setFocus();
    m_resultPbStyle = new ResultPbStyle(m_ui->confirm_btn, m_ui->cancel_btn, nullptr);
}

AddTags::~AddTags() {
    qDeleteAll(m_tagsToAdd);
    qDeleteAll(m_existTags);
    if (m_resultPbStyle)
        m_resultPbStyle->deleteLater();
    // Frees only the struct of pointers; the widgets it points to belong to their Qt parents and
    // go with the window.
    delete m_ui;
}

void AddTags::initExistTags() {
    for (const QString& name : {QStringLiteral("产品设计"), QStringLiteral("IOS研发"),
                                QStringLiteral("安卓研发"), QStringLiteral("产品运营")}) {
        auto* tag = new TagExist(QString(), name);
        connect(tag, &TagExist::sigSelected, this, &AddTags::slotExistTagSelected);
        m_existTags << tag;
        m_existFlow->addWidget(tag);
    }
    m_existFlow->setFixedHeight(25);
}

// Does not look for duplicates; the slots for typing and ticking check the name first. An empty id
// marks a plain name, which confirming puts in the list instead of the map.
void AddTags::addPending(const QString& id, const QString& name) {
    auto* tag = new TagToAdd(id, name);
    connect(tag, &TagToAdd::sigDel, this, &AddTags::slotTagToAddDel);
    connect(tag, &TagToAdd::sigTagEditFinished, this, &AddTags::slotTagToAddEditFinished);
    m_tagsToAdd << tag;
    m_toAddFlow->addWidget(tag);
}

void AddTags::removePending(TagToAdd* tag) {
    delete m_toAddFlow->removeWidget(tag);
    m_tagsToAdd.removeOne(tag);
    // This can run inside the tag's own sigDel, so deletion waits for the event loop; hiding takes
    // the tag off the screen until then.
    tag->hide();
    tag->deleteLater();
}

void AddTags::checkExist(const QString& name, bool checked) {
    for (TagExist* e : qAsConst(m_existTags))
        if (e->tagName() == name) {
            e->setChecked(checked);
            return;
        }
}

void AddTags::on_tags_lineEdit_returnPressed() {
    QString text = m_ui->tags_lineEdit->text();
    m_ui->tags_lineEdit->clear();
    // Both kinds of comma separate names. "a, b,a,," splits into "a", " b", "a" and two empty
    // pieces; the distinct ones are "a", " b" and "", and the blank is skipped, leaving a and b.
    text.replace(QLatin1Char(','), QStringLiteral("，"));
    const QStringList pieces = text.split(QStringLiteral("，"), Qt::KeepEmptyParts);
    // Distinct pieces, in the order they were typed.
    QStringList distinct;
    for (const QString& p : pieces)
        if (!distinct.contains(p))
            distinct << p;
    for (const QString& piece : qAsConst(distinct)) {
        const QString name = piece.trimmed();
        if (name.isEmpty())
            continue;
        bool exists = false;
        // Searched anew for each piece, so tags added earlier in this loop count too. That matters
        // for "a, a", whose pieces differ until they are trimmed.
        for (TagToAdd* t : qAsConst(m_tagsToAdd))
            exists = exists || t->tagName() == name;
        if (exists)
            continue;
        addPending(QString(), name);
        checkExist(name, true);
    }
}

void AddTags::slotExistTagSelected(bool isSelected, QString, QString tagName) {
    TagToAdd* found = nullptr;
    for (TagToAdd* t : qAsConst(m_tagsToAdd))
        if (t->tagName() == tagName) {
            found = t;
            break;
        }
    // Acts only when the tick and the pending list disagree, so a signal caused by checkExist
    // after the list was already updated changes nothing.
    if (found && !isSelected)
        removePending(found);
    else if (!found && isSelected)
        addPending(QString(), tagName);
}

void AddTags::slotTagToAddEditFinished(QString curTagName, QString, QString preTagName) {
    // Visits all the tags without stopping, because a rename can touch two: the one with the new
    // name is ticked, the one with the old name unticked. An unchanged name stays ticked.
    for (TagExist* e : qAsConst(m_existTags)) {
        if (e->tagName() == curTagName)
            e->setChecked(true);
        else if (e->tagName() == preTagName)
            e->setChecked(false);
    }
}

void AddTags::slotTagToAddDel() {
    auto* tag = qobject_cast<TagToAdd*>(sender());
    // A removed tag lives on until its deferred deletion, so a repeated sigDel is stopped by the
    // list check.
    if (!tag || !m_tagsToAdd.contains(tag))
        return;
    const QString name = tag->tagName();
    // Removed before the built-in tag is unticked, so slotExistTagSelected would find nothing left
    // to remove.
    removePending(tag);
    checkExist(name, false);
}

void AddTags::on_confirm_btn_clicked() {
    QMap<QString, QString> withId;
    QStringList withoutId;
    for (TagToAdd* t : qAsConst(m_tagsToAdd)) {
        if (!t->tagId().isEmpty())
            withId.insert(t->tagId(), t->tagName());
        else
            withoutId << t->tagName();
    }
    // Emitted before close(), so the result goes out ahead of sigClosed, after which the owner
    // deletes the window.
    emit sigAddTagsConfirm(withId, withoutId);
    close();
}

void AddTags::on_cancel_btn_clicked() { close(); }

void AddTags::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit sigClosed();
}
