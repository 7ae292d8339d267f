/*
 * Runs MaintenanceModeCheckThread::run directly on the calling thread against the service held by
 * SignedInStandin. Maintenance should be reported only when the maintenance endpoint answers with
 * status 500, including when that answer comes after a redirect. Every run must still notify its
 * OwnerProbe, and each request is checked to be a GET of /api/maintenance with no header that
 * starts with Publisher-. A second test shows that a result lasts until the next check, and that a
 * run made after signalThreadShouldExit sends nothing and notifies nobody.
 */
#include "service/MaintenanceModeCheckThread.h"

#include "support/OwnerProbe.h"
#include "support/SignedInStandin.h"

#include <gtest/gtest.h>

#include <functional>

TEST (MaintenanceModeCheckThread, OnlyStatus500MeansMaintenance)
{
    SignedInStandin user;
    const auto maintenanceAddress = user.standin.baseUrl() + "api/maintenance";

    struct Case { const char* name; std::function<void()> arrange; bool active; };
    // The 200 case carries a body that claims maintenance, yet it is expected inactive, so only
    // the status counts. In the redirect case the first request is sent back to the same address,
    // so the 500 arrives on the second request.
    const Case cases[] = {
        { "500",                 [&] { user.standin.setMaintenanceStatus (500); },                         true  },
        { "503",                 [&] { user.standin.setMaintenanceStatus (503); },                         false },
        { "200",                 [&] { user.standin.setMaintenanceStatus (200, R"({"maintenance":true})"); }, false },
        { "stand-in's default",  [&] { user.standin.clearAnswers(); },                                     false },
        { "no answer",           [&] { user.standin.closeConnectionOn ("maintenance", 1); },               false },
        { "500 after a redirect", [&] { user.standin.setMaintenanceStatus (500);
                                        user.standin.redirectNext ("maintenance", 1, maintenanceAddress); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clearing the journal first makes sent[0] the request this case's run made, not one left
        // over from an earlier case.
        user.standin.clearJournal();
        c.arrange();

        // A fresh owner and worker for each case, so neither a notification nor a result can carry
        // over between cases.
        OwnerProbe owner;
        MaintenanceModeCheckThread worker (&owner);
        worker.run();

        EXPECT_TRUE (owner.takeNotification());
        EXPECT_EQ (worker.isMaintenanceActive(), c.active);

        const auto sent = user.standin.journalFor ("maintenance");
        ASSERT_FALSE (sent.empty());
        EXPECT_EQ (sent[0].method, "GET");
        EXPECT_EQ (sent[0].target, "/api/maintenance");

        for (const auto& header : sent[0].headerNames())
            EXPECT_FALSE (juce::String (header).startsWithIgnoreCase ("Publisher-")) << header;
    }
}

TEST (MaintenanceModeCheckThread, ResultStaysUntilTheNextCheck)
{
    SignedInStandin user;
    OwnerProbe owner;
    MaintenanceModeCheckThread worker (&owner);
    EXPECT_EQ (worker.getThreadName(), "Maintenance Mode Check Thread");
    EXPECT_FALSE (worker.isMaintenanceActive());

    user.standin.setMaintenanceStatus (500);
    worker.run();
    EXPECT_TRUE (worker.isMaintenanceActive());

    // Asked to exit: no request, no change, no notice.
    owner.takeNotification();
    worker.signalThreadShouldExit();
    worker.run();
    EXPECT_FALSE (owner.takeNotification());
    EXPECT_TRUE (worker.isMaintenanceActive());
    EXPECT_EQ (user.standin.journalFor ("maintenance").size(), 1u);
}
