#include "org/ActOrgDeleteMember.h"

#include "api/ApiUrls.h"

ActOrgDeleteMember::ActOrgDeleteMember()
    : ActOrgMemberChange(
          "ActOrgDeleteMember", [] { return apiUrls().deptDeleteMember; },
          QStringLiteral("删除成员失败！！！")) {}
