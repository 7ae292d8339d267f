#include "ui/Dialogs.h"
#include "ui/UnattendedDialogs.h"

#include <deque>

namespace
{
    std::unique_ptr<Dialogs>& installedDialogs()
    {
        static std::unique_ptr<Dialogs> dialogs = std::make_unique<UnattendedDialogs>();
        return dialogs;
    }
}

Dialogs& Dialogs::get()
{
    return *installedDialogs();
}

std::unique_ptr<Dialogs> Dialogs::install (std::unique_ptr<Dialogs> newDialogs)
{
    jassert (newDialogs != nullptr);
    auto previous = std::move (installedDialogs());
    installedDialogs() = std::move (newDialogs);
    return previous;
}

bool Dialogs::isOpenableLink (const juce::URL& link)
{
    const auto scheme = link.getScheme();
    return (scheme == "http" || scheme == "https") && link.getDomain().isNotEmpty();
}

//==============================================================================
void showMessage (const juce::String& title, const juce::String& text)
{
    Dialogs::get().showMessage (juce::MessageBoxIconType::NoIcon, title, text);
}

void showMessage (Dialogs::Icon icon, const juce::String& title, const juce::String& text)
{
    Dialogs::get().showMessage (icon, title, text);
}

void showWarningMessage (const juce::String& title, const juce::String& text)
{
    Dialogs::get().showMessage (juce::MessageBoxIconType::WarningIcon, title, text);
}

juce::File chooseFileToSaveWithEnding (const juce::String& title,
                                       const juce::File& initialFileOrDirectory,
                                       const juce::String& ending)
{
    auto chosen = Dialogs::get().chooseFileToSave (title, initialFileOrDirectory, "*" + ending, true);
    if (chosen == juce::File())
        return {};

    if (chosen.getFileName().endsWith (ending))
        return chosen;

    // Linux choosers do not add the ending; the chooser's own overwrite
    // warning was about the name without it, so this name needs its own.
    chosen = chosen.getSiblingFile (chosen.getFileName() + ending);

    if (chosen.exists()
        && ! Dialogs::get().askQuestion (juce::MessageBoxIconType::WarningIcon,
                                         "File already exists",
                                         "There's already a file called \"" + chosen.getFileName() + "\".\n\n"
                                         "Are you sure you want to overwrite it?",
                                         "Overwrite", "Cancel"))
        return {};

    return chosen;
}

//==============================================================================
namespace
{
    int callsUnderWay = 0;

    std::vector<std::function<void()>>& actionsAfterCalls()
    {
        static std::vector<std::function<void()>> actions;
        return actions;
    }
}

Dialogs::ScopedCall::ScopedCall()
{
    JUCE_ASSERT_MESSAGE_THREAD
    ++callsUnderWay;
}

Dialogs::ScopedCall::~ScopedCall()
{
    if (--callsUnderWay > 0)
        return;

    // Posted, so that the caller goes on with the answer first.
    for (auto& action : std::exchange (actionsAfterCalls(), {}))
        juce::MessageManager::callAsync (std::move (action));
}

bool Dialogs::ScopedCall::isAnyUnderWay() noexcept
{
    return callsUnderWay > 0;
}

void Dialogs::ScopedCall::afterCalls (std::function<void()> action)
{
    if (callsUnderWay > 0)
        actionsAfterCalls().push_back (std::move (action));
    else
        action();
}

namespace
{
    /** What waits for the boxes open now: boxes to show and actions to run,
        in the order they were asked for. */
    std::deque<std::function<void()>>& waitingForBoxes()
    {
        static std::deque<std::function<void()>> waiting;
        return waiting;
    }

    bool drainScheduled = false;

    void drainWaiting();

    /** Runs the next of what waits once the box open now has closed and the
        action that opened it has gone on; posted in any case, so that the
        action under way asks its own questions first. */
    void scheduleDrain()
    {
        if (std::exchange (drainScheduled, true))
            return;

        auto drainLater = [] { juce::MessageManager::callAsync ([] { Dialogs::ScopedCall::afterCalls (drainWaiting); }); };

        if (auto* open = juce::Component::getCurrentlyModalComponent())
            juce::ModalComponentManager::getInstance()->attachCallback (open, juce::ModalCallbackFunction::create ([drainLater] (int)
            {
                drainLater();
            }));
        else
            drainLater();
    }

    void drainWaiting()
    {
        drainScheduled = false;

        while (! waitingForBoxes().empty())
        {
            if (juce::Component::getCurrentlyModalComponent() != nullptr || Dialogs::ScopedCall::isAnyUnderWay())
                return scheduleDrain();

            auto next = std::move (waitingForBoxes().front());
            waitingForBoxes().pop_front();
            next();
        }
    }
}

bool isAnyDialogOpen()
{
    return juce::Component::getCurrentlyModalComponent() != nullptr || Dialogs::ScopedCall::isAnyUnderWay()
           || ! waitingForBoxes().empty();
}

void whenOpenDialogCloses (std::function<void()> action)
{
    auto* open = juce::Component::getCurrentlyModalComponent();

    if (open == nullptr && ! waitingForBoxes().empty())
    {
        // A box waits to be shown: the action comes once it has closed.
        waitingForBoxes().push_back (std::move (action));
        scheduleDrain();
        return;
    }

    if (open == nullptr)
    {
        Dialogs::ScopedCall::afterCalls (std::move (action));
        return;
    }

    // Posted, so that the closed box's own modal loop has ended before the
    // action runs, and after the call that showed it has returned.
    juce::ModalComponentManager::getInstance()->attachCallback (open, juce::ModalCallbackFunction::create ([action] (int)
    {
        juce::MessageManager::callAsync ([action] { Dialogs::ScopedCall::afterCalls (action); });
    }));
}

void whenNoDialogIsOpen (std::function<void()> action)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (! isAnyDialogOpen())
    {
        action();
        return;
    }

    // After the boxes open or waiting now, in turn.
    waitingForBoxes().push_back (std::move (action));
    scheduleDrain();
}

void showWhenNoDialogIsOpen (std::function<void()> showBox)
{
    JUCE_ASSERT_MESSAGE_THREAD
    waitingForBoxes().push_back (std::move (showBox));
    scheduleDrain();
}
