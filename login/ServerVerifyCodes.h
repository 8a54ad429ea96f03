#pragma once
// The verification strips of the window frame fetch their pictures from the server
// (VerifyCodeGetFetcher) through this.

#include "ui/frame/VerifyCodeFetchers.h"

class ServerVerifyCodes : public VerifyCodeFetchers {
public:
    ServerVerifyCodes() = default;
    ServerVerifyCodes(const ServerVerifyCodes&) = delete;
    ServerVerifyCodes& operator=(const ServerVerifyCodes&) = delete;

    VerifyCodeFetcher* newFetcher() override;
};
