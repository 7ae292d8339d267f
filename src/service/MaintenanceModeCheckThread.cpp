/*
 * Each run asks the maintenance address once on its own thread and stores whether the service
 * answered with status 500. It then triggers the owner's AsyncUpdater, so the owner reads
 * isMaintenanceActive on the message thread.
 */
#include "service/MaintenanceModeCheckThread.h"

#include "model/WorkerStop.h"
#include "service/ServiceAddress.h"
#include "service/ServiceCheckRequest.h"

MaintenanceModeCheckThread::MaintenanceModeCheckThread (juce::AsyncUpdater* ownerToNotify)
    : juce::Thread ("Maintenance Mode Check Thread"),
      owner (ownerToNotify)
{
}

MaintenanceModeCheckThread::~MaintenanceModeCheckThread()
{
    WorkerStop::stop (*this);
}

juce::URL MaintenanceModeCheckThread::getMaintenanceAddress()
{
    return juce::URL (serviceRootUrl() + "api/maintenance");
}

void MaintenanceModeCheckThread::run()
{
    if (threadShouldExit())
        return;

    bool active = false;

    try
    {
        const auto reply = ServiceCheckRequest::get (getMaintenanceAddress(), false);
        // A failed request carries no status worth reading, so 500 counts only when a reply
        // actually came.
        active = reply.replied && reply.status == 500;
    }
    catch (...)
    {
        // A check that could not be made is a check without an answer.
        active = false;
    }

    if (threadShouldExit())
        return;

    // The result is stored before the owner is notified, so the update the owner handles always
    // sees it.
    maintenanceActive = active;

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}
