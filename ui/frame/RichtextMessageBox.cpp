/*
 * Both constructors set the title and buttons and then call showHtml(), which builds the web view,
 * gives it a page that refuses outside content, loads the HTML and hands the finished layout to
 * the base box. The order inside showHtml() matters, because the font settings, the frame and the
 * text all belong to the page installed there.
 */
#include "ui/frame/RichtextMessageBox.h"

#include "ui/frame/TextOnlyWebPage.h"

#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

RichtextMessageBox::RichtextMessageBox(const QString& title, const QString& html, QWidget* parent, int width,
                                       int height)
    : QvMessageBox(parent) {
    setWinTitle(title);
    setButtonRowVisible(false);
    showHtml(html, width, height);
}

RichtextMessageBox::RichtextMessageBox(const QString& title, const QString& html,
                                       const QString& firstButtonText, QWidget* parent, int width, int height,
                                       int buttonFlags)
    : QvMessageBox(parent) {
    setWinTitle(title);
    setYesText(firstButtonText);
    setButtons(buttonFlags);
    showHtml(html, width, height);
}

// Runs before the base destructors delete the remaining child widgets, and a deleted child leaves
// its parent's list, so the view is not deleted twice. The page is a child of the view and goes
// with it.
RichtextMessageBox::~RichtextMessageBox() { delete m_view; }

void RichtextMessageBox::showHtml(const QString& html, int width, int height) {
    setModal(false);
    setWindowModality(Qt::NonModal);
    m_view = new QWebView();
    // Our own text only: no scripts, nothing fetched from outside, no navigation.
    m_view->setPage(new TextOnlyWebPage(m_view));
    m_view->setStyleSheet(QStringLiteral("QWebView {background-color: transparent;}"));
    m_view->settings()->setFontFamily(QWebSettings::StandardFont, QStringLiteral("Microsoft YaHei"));
    QWebFrame* frame = m_view->page()->mainFrame();
    // With both bars off nothing hints at text that does not fit, so the caller's width and height
    // have to suit the HTML.
    frame->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    frame->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    m_layout = new QVBoxLayout();
    m_view->setHtml(html, QUrl());
    // Every link goes to the box, which opens web links externally.
    connect(m_view, &QWebView::linkClicked, this, &QvMessageBox::OpenExternalBrowser);
    m_layout->addWidget(m_view);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(20, 20, 20, 0);
    setContentLayout(m_layout, width, height);
}
