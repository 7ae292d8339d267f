/*
 * Keeps one process-wide Dialogs, a JuceDialogs made on first use, which install can swap for
 * another; the free message functions below all reach whichever one is installed when they are
 * called.
 */
#include "documents/Dialogs.h"
#include "documents/JuceDialogs.h"

namespace
{
    std::unique_ptr<Dialogs>& installedDialogs()
    {
        static std::unique_ptr<Dialogs> dialogs = std::make_unique<JuceDialogs>();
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
    // The replaced object is handed back, not destroyed, so the caller decides when it goes.
    auto previous = std::move (installedDialogs());
    installedDialogs() = std::move (newDialogs);
    return previous;
}

bool Dialogs::isOpenableLink (const juce::URL& link)
{
    const auto scheme = link.getScheme();
    // Only web addresses that name a host pass: a mail address or "https:" alone is refused.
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
