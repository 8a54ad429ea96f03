/*
 * Creates four template tiles up front but places none of them; setupLayout, called once
 * afterwards, arranges them in a column or a row. A click on a tile reaches slotTemplateSelected,
 * which passes the type to all tiles and then on to the owner. The tile list keeps the order of
 * the constructor's table, and setupLayout relies on that order when it treats index 3 as the
 * empty template.
 */
#include "task/dialogs/EnterNewTaskTemplateSelect.h"

#include "app/CommonUtils.h"
#include "task/dialogs/Templates.h"
#include "ui_EnterNewTaskTemplateSelect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EnterNewTaskTemplateSelect::EnterNewTaskTemplateSelect(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::EnterNewTaskTemplateSelect) {
    m_ui->setupUi(this);
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    const struct {
        QUOR_TARGET_TYPE type;
        const char* title;
        const char* picture;
    } tiles[] = {
        {TARGET_ANNUAL_QUARTER_PLAN, "年度/季度计划", ":/task/quartertemplates.png"},
        {TARGET_PROJECT_PLAN, "项目计划", ":/task/projecttemplates.png"},
        {TARGET_COLLABORATION, "多人协作", ":/task/worktogethertemplates.png"},
        {TARGET_EMPTY, "空模版", ":/task/emptytemplates.png"},
    };
    for (const auto& t : tiles) {
        auto* tile = new Templates(t.type, this);
        // The titles are Chinese and need UTF-8 decoding; the picture paths are plain ASCII, so
        // Latin-1 is enough.
        tile->setTitle(QString::fromUtf8(t.title));
        tile->setPicture(QString::fromLatin1(t.picture));
        connect(tile, &Templates::sigTemplateSelected, this,
                &EnterNewTaskTemplateSelect::slotTemplateSelected);
        m_tiles.append(tile);
    }
}

EnterNewTaskTemplateSelect::~EnterNewTaskTemplateSelect() { delete m_ui; }

// The row is returned without a parent and the caller's addLayout takes it over; its label and
// button already belong to the panel.
QHBoxLayout* EnterNewTaskTemplateSelect::createTitleRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("从模版中选中并创建新项目"), this);
    label->setFont(QFont(QStringLiteral("Microsoft YaHei UI")));
    row->addWidget(label);
    auto* hide = new QPushButton(this);
    hide->setObjectName(QStringLiteral("entts_closepb"));
    hide->setFixedSize(16, 16);
    hide->setCursor(Qt::PointingHandCursor);
    hide->setToolTip(QStringLiteral("隐藏任务模版"));
    connect(hide, &QPushButton::clicked, this, &EnterNewTaskTemplateSelect::sigHideTemplateSelectWid);
    row->addWidget(hide);
    return row;
}

// withEmptyTemplate counts only for the column. An orientation other than 0 or 1 adds no layout.
void EnterNewTaskTemplateSelect::setupLayout(int orientation, bool withEmptyTemplate) {
    if (orientation == 0) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(9, 0, 9, 0);
        layout->setSpacing(12);
        layout->addLayout(createTitleRow());
        for (int i = 0; i < 3; ++i) {
            layout->addStretch();
            layout->addWidget(m_tiles[i]);
        }
        if (withEmptyTemplate) {
            layout->addStretch();
            layout->addWidget(m_tiles[3]);
        } else {
            // The tile is a child of the panel even outside the layout, so it would appear with
            // the panel unless hidden.
            m_tiles[3]->hide();
        }
    } else if (orientation == 1) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(9, 0, 9, 0);
        layout->setSpacing(12);
        // Stretches go between tiles only: i = 0 adds none, so four tiles get three.
        for (int i = 0; i < 4; ++i) {
            if (i)
                layout->addStretch();
            layout->addWidget(m_tiles[i]);
        }
    }
}

void EnterNewTaskTemplateSelect::slotTemplateSelected(QUOR_TARGET_TYPE type) {
    for (Templates* t : qAsConst(m_tiles))
        t->markSelected(type);
    emit sigTemplateSelected(type);
}
