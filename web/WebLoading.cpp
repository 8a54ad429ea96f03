/*
 * Lays out a white panel with an animated label in its centre, and runs or halts the animation on
 * request. The constructor only attaches the movie, which stands still until start(); neither
 * start() nor stop() shows or hides the widget.
 */
#include "web/WebLoading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QSpacerItem>
#include <QVBoxLayout>

WebLoading::WebLoading(QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WebLoading"));
    resize(423, 293);
    setWindowTitle(QCoreApplication::translate("WebLoading", "Form"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("widget"));
    outer->addWidget(inner);
    auto* column = new QVBoxLayout(inner);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    // This spacer and its twin below the row share the spare height, as the two in the row share
    // the width, so the label stays centred at the owner's size.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_loadingLabel = new QLabel(inner);
    m_loadingLabel->setObjectName(QStringLiteral("loading_label"));
    row->addWidget(m_loadingLabel);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(row);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Without a selector the rule also reaches the inner widget and the label.
    setStyleSheet(QStringLiteral("background-color:rgb(255,255,255);"));
    // A child widget paints its style-sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    // The label does not own its movie; the parent given here deletes it.
    m_movie = new QMovie(QStringLiteral(":/webappres/page-loading.gif"), QByteArray(), this);
    m_loadingLabel->setMovie(m_movie);
}

void WebLoading::start() { m_movie->start(); }

void WebLoading::stop() { m_movie->stop(); }
