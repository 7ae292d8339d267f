#include "support/ClientStandin.h"

#include "service/ServiceAddress.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

StandinProcess& ClientStandin::process()
{
    static std::unique_ptr<StandinProcess> standin = []
    {
        auto started = std::make_unique<StandinProcess>();
        ::setenv ("VELLUM_SERVICE_URL", started->baseUrl().c_str(), 1);
        return started;
    }();

    // Checked on every call; a mismatch means the address was read before the variable was set.
    if (serviceRootUrl() != juce::String (standin->baseUrl()))
        throw std::runtime_error ("The service address was read before the stand-in started: "
                                  + serviceRootUrl().toStdString());

    return *standin;
}

StandinClient& ClientStandin::fresh()
{
    auto& client = process().client();
    client.reset();
    return client;
}
