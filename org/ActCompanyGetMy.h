#pragma once
// The signed-in user's company: the first of the server's list of the user's companies, or the
// stored one. A server result becomes the company of the API session, refreshes the remembered
// account's company name and logo and replaces the stored company. Modes as ActOrgGet's.

#include "api/ActBase.h"
#include "login/UserRecords.h"

class IconDownloads;
class UserStoreSource;

struct ActCompanyGetMyRsp {
    int status = 999; // 0 success, 1 network failure or time-out, 999 other failure
    QString msg;
    int errorNo = -1;
    QString innerMsg;
    CompanyInfo company; // logo_file resolved
};
Q_DECLARE_METATYPE(ActCompanyGetMyRsp)

class ActCompanyGetMy : public ActBase {
    Q_OBJECT
public:
    // The company is read from and written to the org store of `stores`; its uncached logo is
    // queued in `icons` (null: not queued). Both outlive the action.
    ActCompanyGetMy(UserStoreSource& stores, IconDownloads* icons);

    void startAsync(int mode);
    void GetDataFromLocal();

signals:
    void sigGetHttpResult(ActCompanyGetMyRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    void parseReply(ActCompanyGetMyRsp& rsp);

    UserStoreSource& m_stores;
    IconDownloads* m_icons = nullptr;
    int m_mode = 1;
};
