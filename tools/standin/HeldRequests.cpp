#include "HeldRequests.h"

#include <algorithm>
#include <chrono>

long HeldRequests::arrive (const std::vector<std::string>& endpointKeys)
{
    std::lock_guard<std::mutex> guard (lock);
    held[++lastTicket] = endpointKeys;
    return lastTicket;
}

void HeldRequests::wait (long ticket, const std::atomic<bool>& stopping)
{
    std::unique_lock<std::mutex> guard (lock);

    // The stop flag is no condition variable of ours: it is looked at often
    // enough that a stopping stand-in lets go of its requests at once.
    while (held.count (ticket) != 0 && ! stopping)
        released.wait_for (guard, std::chrono::milliseconds (20));

    held.erase (ticket);
}

int HeldRequests::release (const std::string& endpoint)
{
    int count = 0;

    {
        std::lock_guard<std::mutex> guard (lock);

        for (auto it = held.begin(); it != held.end();)
        {
            const auto& keys = it->second;

            if (endpoint.empty() || std::find (keys.begin(), keys.end(), endpoint) != keys.end())
            {
                it = held.erase (it);
                ++count;
            }
            else
            {
                ++it;
            }
        }
    }

    released.notify_all();
    return count;
}

Json HeldRequests::toJson() const
{
    std::lock_guard<std::mutex> guard (lock);
    auto list = Json::array();

    for (auto& [ticket, keys] : held)
        list.push_back (keys.empty() ? std::string() : keys.front());

    return list;
}
