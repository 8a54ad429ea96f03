#pragma once
// While it lives, the verification strips of the window frame fetch their pictures from the
// server (VerifyCodeGetFetcher); the factory it replaced comes back when it goes.

#include "ui/frame/VerifyCode.h"

class ServerVerifyCodes {
public:
    ServerVerifyCodes();
    ~ServerVerifyCodes();
    ServerVerifyCodes(const ServerVerifyCodes&) = delete;
    ServerVerifyCodes& operator=(const ServerVerifyCodes&) = delete;

private:
    VerifyCode::FetcherFactory m_previous;
};
