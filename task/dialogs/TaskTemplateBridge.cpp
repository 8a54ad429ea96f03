#include "task/dialogs/TaskTemplateBridge.h"

#include "app/CommonUtils.h"
#include "task/dialogs/TemplatesV1.h"
#include "ui_TaskTemplateBridge.h"

#include <QGridLayout>
#include <QHBoxLayout>

TaskTemplateBridge::TaskTemplateBridge(QWidget* parent)
    : ComWidget(parent), m_ui(new Ui::TaskTemplateBridge) {
    m_ui->setupUi(centralWidget());
    setWinTitle(QStringLiteral("新建任务-选择模版"));
    const QString sheet = readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss"));
    setMaxButtonVisible(false);
    setStyleSheet(sheet);
    setFixedSize(clampToScreen(1020, 730));
    createTiles();
}

TaskTemplateBridge::~TaskTemplateBridge() { delete m_ui; }

void TaskTemplateBridge::createTiles() {
    const struct {
        QUOR_TARGET_TYPE type;
        const char* title;
        const char* picture;
    } kinds[] = {
        {TARGET_SINGLE_PRINCIPAL, "单负责人任务： 任务由一个人负责完成", ":/task/singlePTasktemplateV1.png"},
        {TARGET_MULTI_PERSON, "多人任务： 一项任务由多人各自负责一部分", ":/task/mutitasktemplateV1.png"},
        {TARGET_PERIODIC, "周期任务：适用按周期重复运营类型任务，\n例如每月财务报表、每日业务监控",
         ":/task/repeatTasktemplateV1.png"},
        {TARGET_PROJECT_PLAN, "逐级分解的任务：将目标分解到个人，任务相互独立",
         ":/task/projecttemplateV1.png"},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(60);
    grid->setVerticalSpacing(20);
    grid->setContentsMargins(60, 30, 60, 50);
    int i = 0;
    for (const auto& k : kinds) {
        auto* tile = new TemplatesV1(k.type, this);
        tile->setTitle(QString::fromUtf8(k.title));
        tile->setPicture(QString::fromLatin1(k.picture));
        connect(tile, &TemplatesV1::sigTemplateSelected, this, &TaskTemplateBridge::slotTemplateSelected);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(tile);
        grid->addLayout(row, i / 2, i % 2);
        m_tiles.append(tile);
        ++i;
    }
    m_ui->verticalLayout->addLayout(grid);
}

void TaskTemplateBridge::slotTemplateSelected(QUOR_TARGET_TYPE type) {
    emit sigTemplateSelected(type);
    close();
}

// The frame's dragging, edge resizing and double-click maximising are off here.
void TaskTemplateBridge::mousePressEvent(QMouseEvent* event) { QWidget::mousePressEvent(event); }
void TaskTemplateBridge::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }
void TaskTemplateBridge::mouseDoubleClickEvent(QMouseEvent* event) { QWidget::mouseDoubleClickEvent(event); }
void TaskTemplateBridge::mouseMoveEvent(QMouseEvent* event) { QWidget::mouseMoveEvent(event); }
