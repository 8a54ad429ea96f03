#pragma once
// Where a verification strip gets the fetcher of its code pictures; the strip owns each one.

class VerifyCodeFetcher;

class VerifyCodeFetchers {
public:
    virtual ~VerifyCodeFetchers() = default;
    virtual VerifyCodeFetcher* newFetcher() = 0;
};
