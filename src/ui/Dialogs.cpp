#include "ui/Dialogs.h"
#include "ui/UnattendedDialogs.h"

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

bool isAnyDialogOpen()
{
    return juce::Component::getCurrentlyModalComponent() != nullptr || Dialogs::ScopedCall::isAnyUnderWay();
}

void whenOpenDialogCloses (std::function<void()> action)
{
    auto* open = juce::Component::getCurrentlyModalComponent();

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
    if (! isAnyDialogOpen())
    {
        action();
        return;
    }

    // A box opened meanwhile is waited for in turn.
    whenOpenDialogCloses ([action] { whenNoDialogIsOpen (action); });
}
