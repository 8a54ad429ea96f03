/*
 * Shows one tag as a label that turns into a line edit when clicked and back when editing ends
 * with a name. m_tagName and m_tagId change only when editing finishes, and the result leaves
 * through sigTagEditFinished. sigDel asks for the tag's removal, which this widget does not carry
 * out itself.
 */
#include "tools/TagToAdd.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/CommonUtils.h"

TagToAdd::TagToAdd(const QString& tagId, const QString& tagName, QWidget* parent)
    : QWidget(parent), m_tagId(tagId), m_tagName(tagName.trimmed()) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TagToAdd"));
    setWindowTitle(QStringLiteral("Form"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/addtags.qss")));
    setMinimumHeight(28);
    setMaximumHeight(28);
    resize(134, 28);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_disp = new QLabel(m_tagName + QStringLiteral("；"), this);
    m_disp->setObjectName(QStringLiteral("disp_label"));
    m_edit = new QWidget(this);
    m_edit->setObjectName(QStringLiteral("eidt_widget"));
    m_edit->setAttribute(Qt::WA_StyledBackground);
    auto* editRow = new QHBoxLayout(m_edit);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->setSpacing(0);
    m_line = new QLineEdit(m_tagName, m_edit);
    m_line->setObjectName(QStringLiteral("lineEdit"));
    m_line->setFrame(false);
    m_del = new QLabel(m_edit);
    m_del->setObjectName(QStringLiteral("del_label"));
    m_del->setFixedSize(15, 14);
    editRow->addWidget(m_line);
    editRow->addWidget(m_del);
    row->addWidget(m_disp);
    row->addWidget(m_edit);
    m_edit->hide();
    // Sets the first width by hand, since the signal is connected only afterwards.
    on_lineEdit_textChanged(m_line->text());
    connect(m_line, &QLineEdit::editingFinished, this, &TagToAdd::on_lineEdit_editingFinished);
    connect(m_line, &QLineEdit::textChanged, this, &TagToAdd::on_lineEdit_textChanged);
    m_disp->installEventFilter(this);
    m_del->installEventFilter(this);
}

TagToAdd::~TagToAdd() = default;

bool TagToAdd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_disp && event->type() == QEvent::MouseButtonRelease) {
        m_disp->hide();
        m_edit->show();
        m_line->setFocus();
        return true;
    }
    // The base class call still follows, so a receiver must not delete this widget on the spot.
    if (watched == m_del && event->type() == QEvent::MouseButtonPress)
        emit sigDel();
    return QWidget::eventFilter(watched, event);
}

void TagToAdd::on_lineEdit_textChanged(QString arg1) {
    m_line->setFixedWidth(m_line->fontMetrics().horizontalAdvance(arg1) + 10);
}

void TagToAdd::on_lineEdit_editingFinished() {
    const QString preName = m_tagName;
    const QString preId = m_tagId;
    const QString name = m_line->text().trimmed();
    // The id belongs to the old name: a tag with id 7 and name work, edited to home, loses its id,
    // and the signal carries home, 7 and work. Spaces around the name are trimmed and do not count
    // as a change.
    if (name != preName)
        m_tagId.clear();
    m_tagName = name;
    if (!name.isEmpty()) {
        m_disp->setText(name + QStringLiteral("；"));
        m_disp->show();
        m_edit->hide();
        emit sigTagEditFinished(name, preId, preName);
        return;
    }
    // An emptied name is reported with the old id and name first, and only then is the removal
    // requested.
    emit sigTagEditFinished(name, preId, preName);
    emit sigDel();
}
