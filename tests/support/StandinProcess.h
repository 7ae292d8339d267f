#pragma once

#include "StandinClient.h"

#include <sys/types.h>

#include <string>
#include <vector>

//==============================================================================
/** A private vellum-standin for one test: started as a child process on a free
    port of 127.0.0.1 when constructed, stopped and reaped when destroyed. It
    starts in a few milliseconds, so each test can have its own and never sees
    another test's requests or state. It also stops by itself if the test
    process dies first. */
class StandinProcess
{
public:
    /** Starts the stand-in; extra arguments go to its command line (for
        example {"--account", "a@b.test:secret"}). Throws std::runtime_error
        when it does not come up. */
    explicit StandinProcess (const std::vector<std::string>& extraArguments = {});
    ~StandinProcess();

    int port() const { return portNumber; }
    std::string baseUrl() const { return control.baseUrl(); }
    std::string apiUrl() const { return control.apiUrl(); }
    StandinClient& client() { return control; }
    pid_t pid() const { return childPid; }

    /** True while the child has not exited. */
    bool isRunning();

    /** Stops the child and waits for it; called by the destructor. */
    void stop();

    /** The stand-in program that the tests run. */
    static std::string binaryPath();

private:
    pid_t childPid = -1;
    int portNumber = 0;
    StandinClient control { 0, {} };

    StandinProcess (const StandinProcess&) = delete;
    StandinProcess& operator= (const StandinProcess&) = delete;
};
