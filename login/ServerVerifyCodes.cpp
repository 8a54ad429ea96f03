#include "login/ServerVerifyCodes.h"

#include "login/ActVerifyCode.h"

VerifyCodeFetcher* ServerVerifyCodes::newFetcher() { return new VerifyCodeGetFetcher; }
