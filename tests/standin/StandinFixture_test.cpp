#include "StandinCalls.h"
#include "support/StandinClient.h"

#include <gtest/gtest.h>

// Runs under the shared CTest fixture (its name holds "SharedStandin"), so the
// fixture's start, its port file and the opt-in by name are checked end to end.
TEST (SharedStandinFixture, IsRunningForTestsThatOptIn)
{
    ASSERT_TRUE (StandinClient::fixtureIsRunning()) << "run this test through ctest";
    auto standin = StandinClient::forFixture();
    standin.reset();

    standin.addAccount ("shared@vellum.test", "pw");
    auto session = standin.openSession ("shared@vellum.test");

    StandinCalls calls (standin.port());
    calls.userId = session.userId;
    calls.token = session.token;
    auto batch = calls.get ("/api/batch/");

    ASSERT_TRUE (batch);
    EXPECT_EQ ((int) StandinCalls::json (batch)["batch_id"], 1);
    ASSERT_EQ (standin.journal().size(), 1u);
    EXPECT_EQ (standin.journal()[0].endpoint, "batch");

    standin.reset();
}
