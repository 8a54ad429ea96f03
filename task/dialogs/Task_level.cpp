#include "task/dialogs/Task_level.h"

#include "app/CommonUtils.h"
#include "ui_Task_level.h"

#include <QEvent>

namespace {
struct Quadrant {
    const char* level;
    const char* content;
    const char* picture;
};
// By code 0 to 3.
const Quadrant kQuadrants[] = {
    {"优先级4：", "普通", "tasklevel4.png"},
    {"优先级3：", "紧急", "tasklevel3.png"},
    {"优先级2：", "重要", "tasklevel2.png"},
    {"优先级1：", "重要且紧急", "tasklevel1.png"},
};
} // namespace

Task_level::Task_level(int level, QWidget* parent) : ComDialog(parent), m_ui(new Ui::Task_level) {
    m_ui->setupUi(centralWidget());
    QMetaObject::connectSlotsByName(this);
    setFixedSize(horizontalFrameExtent() + 550, verticalFrameExtent() + 420);
    setWinTitle(QStringLiteral("设置优先级"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/createnewtask.qss")));
    setWindowFlags(windowFlags() ^ Qt::WindowContextHelpButtonHint);
    for (int code = 0; code < 4; ++code) {
        QPushButton* b = quadrant(code);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, &Task_level::slotQuadrantClicked);
        b->installEventFilter(this);
    }
    setLevel(level);
}

Task_level::~Task_level() { delete m_ui; }

QPushButton* Task_level::quadrant(int level) const {
    switch (level) {
    case 3:
        return m_ui->tl_level1_pushButton;
    case 2:
        return m_ui->tl_level2_pushButton;
    case 1:
        return m_ui->tl_level3_pushButton;
    case 0:
        return m_ui->tl_level4_pushButton;
    default:
        return nullptr;
    }
}

int Task_level::levelOf(QObject* button) const {
    for (int code = 0; code < 4; ++code)
        if (quadrant(code) == button)
            return code;
    return -1;
}

QString Task_level::levelTextOf(int level) {
    return level >= 0 && level < 4 ? QString::fromUtf8(kQuadrants[level].level) : QString();
}

QString Task_level::contentTextOf(int level) {
    return level >= 0 && level < 4 ? QString::fromUtf8(kQuadrants[level].content) : QString();
}

QString Task_level::pictureStyle() const { return m_ui->frame->styleSheet(); }

void Task_level::showPicture(const QString& name) {
    m_ui->frame->setStyleSheet(QStringLiteral("QFrame{border-image:url(:task/%1)}").arg(name));
}

void Task_level::setLevel(int level) {
    if (level >= 0 && level < 4) {
        m_levelText = levelTextOf(level);
        m_contentText = contentTextOf(level);
    }
    showPicture(QStringLiteral("taskunlevel.png"));
    m_level = level;
}

bool Task_level::eventFilter(QObject* watched, QEvent* event) {
    const int code = levelOf(watched);
    if (code >= 0 && event->type() == QEvent::Enter)
        showPicture(QString::fromLatin1(kQuadrants[code].picture));
    else if (code >= 0 && event->type() == QEvent::Leave)
        showPicture(QStringLiteral("taskunlevel.png"));
    return ComDialog::eventFilter(watched, event);
}

void Task_level::slotQuadrantClicked() {
    const int code = levelOf(sender());
    if (code >= 0) {
        m_level = code;
        m_levelText = levelTextOf(code);
        m_contentText = contentTextOf(code);
    }
    emit selectTaskLevel(m_level, m_levelText, m_contentText);
    close();
}
