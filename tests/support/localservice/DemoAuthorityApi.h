#pragma once
// The authority area of the local demo service: zhangwei holds the administration codes 100001,
// 100003 and 100009, the management login and document management; liuyang has granted lina
// authority over his tasks.

#include "tests/support/localservice/LocalDemoService.h"

class DemoAuthorityApi {
public:
    // The endpoint to register with the service.
    static DemoEndpoint install();

    static bool handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out);
};
