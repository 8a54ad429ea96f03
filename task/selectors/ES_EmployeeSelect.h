#pragma once
// The window in which the user picks the people another window needs: a tab bar of sources
// (external mail contacts, the organisation, chat groups, custom lists, recent contacts), a
// contact search under them and, on the right, the chosen-people panel. The caller opens it
// without parent in one of the three modes of ES_Types.h, may load what its own field holds,
// and gets the panel's whole content when OK is clicked, after a name typed in the search and
// not picked has been chosen or told (PersonNames); the window stays open until the
// caller deletes it after sigChosenEmployees or sigRelease. The last tab is remembered per mode.

#include "task/selectors/ES_Types.h"
#include "ui/frame/ComWinWidget.h"

#include <QList>

class ES_AlreadyChosen;
class ES_EmployeeTab;
class ES_ExternalContact;
class ES_Group;
class ES_LatestContacts;
class ES_OrganizationStructure;
class ES_UserdefinedRoll;
class ResultPbStyle;
class SearchWidget;
class UserStoreSource;
namespace Ui {
class ES_EmployeeSelect;
}

class ES_EmployeeSelect : public ComWidget {
    Q_OBJECT
public:
    // Its pages read the signed-in user's stores from `stores`, which outlive the window.
    ES_EmployeeSelect(int mode, UserStoreSource& stores, QWidget* parent = nullptr);
    ~ES_EmployeeSelect() override;

    void setChosenEmployees(const QList<ES_EmployeeDataStr>& list);
    int mode() const { return m_mode; }
    // The settings key of the last tab and the first tab of a mode ("" and 1 for other modes).
    static QString tabSettingsKey(int mode);
    static int defaultTab(int mode);

    ES_EmployeeTab* tabBar() const { return m_tab; }
    ES_AlreadyChosen* chosenPanel() const { return m_chosen; }
    ES_ExternalContact* externalPage() const { return m_external; }
    ES_OrganizationStructure* organizationPage() const { return m_org; }
    ES_Group* groupPage() const { return m_group; }
    ES_UserdefinedRoll* userdefinedPage() const { return m_userdefined; }
    ES_LatestContacts* latestPage() const { return m_latest; }
    SearchWidget* searchField() const { return m_search; }
    QWidget* pageOf(int tab) const;

signals:
    void sigChosenEmployees(QList<ES_EmployeeDataStr>& list);
    void sigRelease();

public slots:
    void slotEmployeeTabSwitch(ES_TabType esTabType);
    void slotAvailableMailAdd(int type, QString id);
    void slotMakeSurePbClicked();
    void slotCancelPbClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createTab();
    void createExternal();
    void createChosen();
    void createPages();
    void createSearch();
    bool settleTypedNames();
    void connectPage(QObject* page);

    int m_mode;
    UserStoreSource& m_stores;
    Ui::ES_EmployeeSelect* ui;
    ES_EmployeeTab* m_tab = nullptr;
    ES_AlreadyChosen* m_chosen = nullptr;
    ES_ExternalContact* m_external = nullptr;
    ES_OrganizationStructure* m_org = nullptr;
    ES_Group* m_group = nullptr;
    ES_UserdefinedRoll* m_userdefined = nullptr;
    ES_LatestContacts* m_latest = nullptr;
    SearchWidget* m_search = nullptr;
    ResultPbStyle* m_pbStyle = nullptr;
};
