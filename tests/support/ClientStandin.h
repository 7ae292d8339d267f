#pragma once

#include "support/StandinProcess.h"

/** The stand-in that this test program's request layer talks to.

    The service address is read once per process, so each test program has
    one such stand-in: started on first use, with VELLUM_SERVICE_URL pointed
    at it before the address is read. fresh() resets it (state, journal,
    failures and answers) for the test that asks.

    When the address was fixed before the stand-in started, fresh() throws,
    so that no test request can ever leave the loopback host. */
struct ClientStandin
{
    static StandinClient& fresh();
    static StandinProcess& process();
};
