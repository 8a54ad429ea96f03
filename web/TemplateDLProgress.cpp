/*
 * Lays out a frame with a column of three centred rows: the animation, the percentage and a fixed
 * caption. After construction setProgress() is what changes the display, and the label itself is
 * the store of the percentage, which progressText() reads back.
 */
#include "web/TemplateDLProgress.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// Equal expanding spacers on both sides share the spare width and so keep the widget in the
// middle. The row is made without a parent; the caller's addLayout() takes it over.
QHBoxLayout* centredRow(const char* name, QWidget* widget) {
    auto* row = new QHBoxLayout;
    row->setObjectName(QString::fromLatin1(name));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(widget);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

QFont uiFont(int points) {
    QFont f(QStringLiteral("Microsoft YaHei UI"));
    f.setPointSize(points);
    return f;
}
} // namespace

TemplateDLProgress::TemplateDLProgress(QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TemplateDLProgress"));
    resize(267, 124);
    setWindowTitle(QCoreApplication::translate("TemplateDLProgress", "Form"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("tdlp_style_frame"));
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    // The 143 is a wished height, not a minimum: an Expanding spacer may shrink, so the column can
    // still fit the window's height of 124.
    column->addItem(new QSpacerItem(20, 143, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_loadingLabel = new QLabel(frame);
    m_loadingLabel->setObjectName(QStringLiteral("loading_label"));
    m_loadingLabel->setFixedSize(32, 32);
    column->addLayout(centredRow("horizontalLayout", m_loadingLabel));
    // This text stands until the first setProgress().
    m_progressLabel = new QLabel(QStringLiteral("18%"), frame);
    m_progressLabel->setObjectName(QStringLiteral("progress_label"));
    m_progressLabel->setFont(uiFont(13));
    column->addLayout(centredRow("horizontalLayout_2", m_progressLabel));
    auto* just = new QLabel(QCoreApplication::translate("TemplateDLProgress", "模版下载中……"), frame);
    just->setObjectName(QStringLiteral("just_label"));
    just->setFont(uiFont(12));
    column->addLayout(centredRow("horizontalLayout_3", just));
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Changing the flags hides a widget that is already shown, so it is done here, before the
    // first show.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // On Windows a translucent top-level widget also needs the frameless flag set above.
    setAttribute(Qt::WA_TranslucentBackground, true);
    // The bundle holds the animation under ":/public/"; the name under ":/res/" is tried first.
    const QString name = QFile::exists(QStringLiteral(":/res/loading124.gif"))
                             ? QStringLiteral(":/res/loading124.gif")
                             : QStringLiteral(":/public/loading124.gif");
    // The empty format lets the reader recognise the file type itself. The movie is a child of
    // this widget because QLabel::setMovie() takes no ownership.
    m_movie = new QMovie(name, QByteArray(), this);
    // Matches the label's fixed size; a larger frame would be cut off.
    m_movie->setScaledSize(QSize(32, 32));
    m_loadingLabel->setMovie(m_movie);
    m_movie->start();
}

// The number is shown as given, without limiting it to 0 to 100, so the range is up to the caller.
void TemplateDLProgress::setProgress(int percent) {
    m_progressLabel->setText(QString::number(percent) + QLatin1Char('%'));
}

QString TemplateDLProgress::progressText() const { return m_progressLabel->text(); }
