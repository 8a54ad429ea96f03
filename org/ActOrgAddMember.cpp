#include "org/ActOrgAddMember.h"

#include "api/ApiUrls.h"

ActOrgAddMember::ActOrgAddMember()
    : ActOrgMemberChange(
          "ActOrgAddMember", [] { return apiUrls().deptAddMember; }, QStringLiteral("添加成员失败！！！")) {}
