#pragma once

#include "service/ApiWrapper.h"

/** While it lives, requests have limits far beyond any test's time, so that a
    request that the stand-in holds (StandinClient::holdNext) ends only by what
    the test does: a cancel, a closed form, a worker asked to stop. Were that
    to fail, the test would run into its time limit, instead of passing when
    a limit ended the request. */
class UnlimitedRequests
{
public:
    UnlimitedRequests()
    {
        ApiWrapper::RequestLimits limits;
        limits.connectSeconds = limits.stallSeconds = limits.jsonSeconds = limits.deadlineSeconds = 3600;
        ApiWrapper::setRequestLimits (limits);
    }

    ~UnlimitedRequests() { ApiWrapper::setRequestLimits (saved); }

private:
    const ApiWrapper::RequestLimits saved = ApiWrapper::getRequestLimits();
};
