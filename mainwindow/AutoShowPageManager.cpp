/*
 * Decides when two unasked-for prompts appear. A pushed report is stored in members and then
 * offered in a box; on acceptance it is handed to the main window. The culture-wish check ends in
 * a signal instead, and may be called repeatedly until the authorities allow it.
 */
#include "mainwindow/AutoShowPageManager.h"

#include "app/UserPaths.h"
#include "mainwindow/MainWork.h"
#include "pages/AuthorityManager.h"
#include "ui/frame/MessageBoxes.h"

#include <QIcon>
#include <QSettings>

namespace {
const int kCultureWishAuthority = 100003;
}

AutoShowPageManager::AutoShowPageManager(QObject* parent) : QObject(parent) {}

AutoShowPageManager::~AutoShowPageManager() = default;

void AutoShowPageManager::slotAdditionalReportContent(QString reportName, QString reportUuid,
                                                      QString reportDetail) {
    m_reportName = reportName;
    m_reportUuid = reportUuid;
    m_reportDetail = reportDetail;
    slotGetCreateReport();
}

// Works from the stored report, so calling it alone offers the last pushed one again.
void AutoShowPageManager::slotGetCreateReport() {
    const int result =
        m_prompt ? m_prompt()
                 : execTwoButtonBoxNoParent(nullptr, QStringLiteral("工作总结提示"),
                                            QIcon(QStringLiteral(":/public/LOGO_online.png")),
                                            QStringLiteral("您有新的工作总结需要填写，是否现在打开？"),
                                            QStringLiteral("打开总结"), QStringLiteral("稍后再说"), 3);
    // Read after the box closed: a push during the prompt replaced them.
    if (m_mainWork && (result & 1))
        m_mainWork->slotChangeTabButton(QString(m_reportName), QString(m_reportUuid),
                                        QString(m_reportDetail));
}

void AutoShowPageManager::slotAuthoritiesKnown() {
    if (m_wishesAsked)
        return;
    const AuthorityManager* auth = AuthorityManager::instance();
    // Returning here leaves the flag clear, so a later call can still succeed once the authority
    // is known.
    if (!auth || !auth->hasAuthorityType(kCultureWishAuthority))
        return;
    // Set before the setting is read: a user who turned the prompt off is not checked again in
    // this run.
    m_wishesAsked = true;
    if (QSettings(userFilePath(1), QSettings::IniFormat)
            .value(QStringLiteral("pw_isremindchecked"), false)
            .toBool())
        return;
    emit cultureWishesDue();
}
