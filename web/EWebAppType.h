#pragma once
// The web application a page belongs to.

#include <QMetaType>

enum EWebAppType : int {
    WebAppPost = 0,
    WebAppProject = 1,
    WebAppReport = 2,
    WebAppFinance = 3,
    WebAppHr = 4,
    WebAppAdmin = 5,
    WebAppDocCenter = 6,
    WebAppKpi = 7,
    WebAppCrm = 8,
    WebAppDashboard = 9,
};
Q_DECLARE_METATYPE(EWebAppType)
