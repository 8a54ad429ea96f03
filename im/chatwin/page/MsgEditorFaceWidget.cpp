#include "im/chatwin/page/MsgEditorFaceWidget.h"

#include "im/chatwin/page/FaceLabel.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QSignalMapper>
#include <QVBoxLayout>

QString MsgEditorFaceWidget::faceFileName(int index) {
    QString text;
    if (index < 10)
        text = QStringLiteral("00") + QString::number(index);
    else if (index < 100)
        text = QStringLiteral("0") + QString::number(index);
    else
        text = QString::number(index);
    return QStringLiteral("[") + text + QStringLiteral("].gif");
}

MsgEditorFaceWidget::MsgEditorFaceWidget(QWidget* parent, const QString& folder) : QWidget(parent) {
    resize(565, 300);
    setMinimumSize(565, 300);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_contents->setGeometry(0, 0, 562, 297);
    m_contents->setMaximumSize(16777215, 16777215);
    m_scrollArea->setWidget(m_contents);
    layout->addWidget(m_scrollArea);
    m_faceMapper = new QSignalMapper(this);

    m_grid = new QGridLayout;
    m_grid->setSpacing(0);
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const int n = int(QDir(base).entryList(QDir::Files).size());
    int i = 0;
    for (int row = 0; n > 0; ++row) {
        m_grid->setRowStretch(row, 1);
        for (int col = 0; col < kColumns; ++col) {
            m_grid->setColumnStretch(col, 1);
            auto* label = new FaceLabel;
            connect(label, &FaceLabel::faceLabelPressed, m_faceMapper, qOverload<>(&QSignalMapper::map));
            m_faceMapper->setMapping(label, label);
            if (i < n)
                label->setFacePath(base + faceFileName(i));
            m_grid->addWidget(label, row, col, Qt::AlignCenter);
            ++i;
        }
        if (i >= n)
            break;
    }
    connect(m_faceMapper, &QSignalMapper::mappedWidget, this, &MsgEditorFaceWidget::onFaceMapped);
    m_contents->setLayout(m_grid);
}

MsgEditorFaceWidget::~MsgEditorFaceWidget() = default;

void MsgEditorFaceWidget::onFaceMapped(QWidget* widget) {
    auto* label = qobject_cast<FaceLabel*>(widget);
    if (!label || label->facePath().isEmpty())
        return;
    emit oneFaceLabelPressed(label->facePath());
}

bool MsgEditorFaceWidget::event(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && QApplication::activeWindow() != this) {
        emit focusOutSignal();
        return true;
    }
    return QWidget::event(event);
}
