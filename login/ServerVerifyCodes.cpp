#include "login/ServerVerifyCodes.h"

#include "login/ActVerifyCode.h"

#include <utility>

ServerVerifyCodes::ServerVerifyCodes()
    : m_previous(VerifyCode::setFetcherFactory([] { return new VerifyCodeGetFetcher; })) {}

ServerVerifyCodes::~ServerVerifyCodes() { VerifyCode::setFetcherFactory(std::move(m_previous)); }
