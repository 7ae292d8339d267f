/*
 * Implements the dialogs with JUCE windows on the message thread. Messages do not block:
 * showMessage is posted to the message thread when called elsewhere, and each box is recorded
 * while it is open. Every blocking dialog (questions, file choosers, the text prompt) holds a
 * ScopedCall and first calls waitForOpenMessages. That runs the event loop until no recorded
 * message is the current modal component, so a later dialog never opens beneath an unanswered
 * message. openLink starts xdg-open with posix_spawnp and reaps it on a detached thread.
 */
#include "app/JuceDialogs.h"

#include "app/FileChooserBox.h"
#include "look/FocusReturn.h"
#include "look/MessageBoxWindow.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves environ undeclared in headers; it passes the program's environment to the spawned
// opener.
extern char** environ;

namespace
{
    /** The message boxes shown now: they close by themselves when answered,
        and no other box may open over them meanwhile. */
    juce::Array<juce::Component::SafePointer<juce::Component>>& openMessages()
    {
        // Created on first use; SafePointers become null once a box has deleted itself.
        static juce::Array<juce::Component::SafePointer<juce::Component>> open;
        return open;
    }

    void showMessageBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text)
    {
        // As the framework's own message box: made by the look and feel,
        // modal, and deleted once answered.
        auto* box = juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (title, text, "Ok", {}, {}, icon, 1, nullptr);
        // Null entries are boxes already answered and deleted; pruning them keeps the list from
        // growing with every message.
        openMessages().removeAllInstancesOf (nullptr);
        openMessages().add (box);
        // Takes focus with no callback and deletes itself when dismissed, so this returns at once
        // and the box owns its lifetime.
        box->enterModalState (true, nullptr, true);
    }

    /** A box asked for while a message shows waits until the message is
        answered, so that the box that holds the keys is the one the user
        sees (the message came first: it goes first). */
    void waitForOpenMessages()
    {
        for (;;)
        {
            auto* modal = juce::Component::getCurrentlyModalComponent();

            if (modal == nullptr || ! openMessages().contains (modal))
                return;

            // Runs events until the current modal is dismissed, then checks again, since another
            // recorded message may lie beneath it.
            juce::ModalComponentManager::getInstance()->runEventLoopForCurrentComponent();
        }
    }
}

void JuceDialogs::showMessage (Icon icon, const juce::String& title, const juce::String& text)
{
    // The strings are copied into the lambdas, so they outlive this call when it is posted.
    auto show = [icon, title, text]
    {
        showWhenNoDialogIsOpen ([icon, title, text] { showMessageBox (icon, title, text); });
    };

    // On the message thread the message is shown now. From another thread, or before a message
    // manager exists, it is posted with callAsync.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstance()->isThisTheMessageThread())
        show();
    else
        juce::MessageManager::callAsync (std::move (show));
}

bool JuceDialogs::askQuestion (Icon icon, const juce::String& title, const juce::String& text,
                               const juce::String& firstButtonText, const juce::String& secondButtonText,
                               EscapeGives escapeGives)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const ScopedCall call;
    waitForOpenMessages();

    // As the framework's own question of two buttons (results 1 and 0), made
    // here so that Escape can be told which of them changes nothing.
    std::unique_ptr<juce::AlertWindow> box (juce::LookAndFeel::getDefaultLookAndFeel()
                                                .createAlertWindow (title, text, firstButtonText, secondButtonText, {},
                                                                    icon, 2, nullptr));

    // Only MessageBoxWindow can choose its Escape button: index 0 is the first button, 1 the
    // second. Other windows keep their own Escape handling.
    if (auto* window = dynamic_cast<MessageBoxWindow*> (box.get()))
        window->setEscapeButton (escapeGives == EscapeGives::first ? 0 : 1);

    // The first button returns 1; the second button and anything else count as false.
    return box->runModalLoop() == 1;
}

Dialogs::Answer JuceDialogs::askQuestionWithCancel (Icon icon, const juce::String& title, const juce::String& text,
                                                     const juce::String& firstButtonText,
                                                     const juce::String& secondButtonText,
                                                     const juce::String& cancelButtonText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const ScopedCall call;
    waitForOpenMessages();

    // The three-button box gives the third button, Escape and a dismissal the
    // result 0.
    switch (juce::AlertWindow::showYesNoCancelBox (icon, title, text, firstButtonText, secondButtonText,
                                                   cancelButtonText, nullptr, nullptr))
    {
        case 1:  return Answer::first;
        case 2:  return Answer::second;
        default: return Answer::cancel;
    }
}

bool JuceDialogs::showsOwnChoosers() const
{
    // The program's own chooser is also used whenever the platform offers no native dialog.
    return choosers == Choosers::own || ! juce::FileChooser::isPlatformDialogAvailable();
}

juce::File JuceDialogs::chooseFileToSave (const juce::String& title, const juce::File& initialFileOrDirectory,
                                          const juce::String& filePatterns, bool warnAboutOverwriting)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const ScopedCall call;
    waitForOpenMessages();

    // A cancelled FileChooserBox returns an empty array, and juce::Array's operator[] out of range
    // gives an empty File.
    if (showsOwnChoosers())
        return FileChooserBox (title, initialFileOrDirectory, filePatterns,
                               juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                   | (warnAboutOverwriting ? juce::FileBrowserComponent::warnAboutOverwriting : 0))
                   .run()[0];

    juce::FileChooser chooser (title, initialFileOrDirectory, filePatterns);
    // Cancelling the system chooser also gives an empty File.
    return chooser.browseForFileToSave (warnAboutOverwriting) ? chooser.getResult() : juce::File();
}

juce::Array<juce::File> JuceDialogs::chooseFilesToOpen (const juce::String& title, const juce::File& initialFileOrDirectory,
                                                        const juce::String& filePatterns, bool allowMultipleSelection)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const ScopedCall call;
    waitForOpenMessages();

    if (showsOwnChoosers())
        return FileChooserBox (title, initialFileOrDirectory, filePatterns,
                               juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                   | (allowMultipleSelection ? juce::FileBrowserComponent::canSelectMultipleItems : 0))
                   .run();

    juce::FileChooser chooser (title, initialFileOrDirectory, filePatterns);
    const auto chosen = allowMultipleSelection ? chooser.browseForMultipleFilesToOpen()
                                               : chooser.browseForFileToOpen();
    return chosen ? chooser.getResults() : juce::Array<juce::File>();
}

juce::File JuceDialogs::chooseDirectory (const juce::String& title, const juce::File& initialDirectory)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const ScopedCall call;
    waitForOpenMessages();

    if (showsOwnChoosers())
        return FileChooserBox (title, initialDirectory, "*",
                               juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories)
                   .run()[0];

    juce::FileChooser chooser (title, initialDirectory);
    return chooser.browseForDirectory() ? chooser.getResult() : juce::File();
}

std::optional<juce::String> JuceDialogs::promptForText (const juce::String& title, const juce::String& message,
                                                        const juce::String& initialText, const juce::String& okButtonText,
                                                        const juce::String& cancelButtonText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const ScopedCall call;
    waitForOpenMessages();
    juce::AlertWindow window (title, message, juce::MessageBoxIconType::NoIcon);
    window.addTextEditor ("text", initialText);
    // Return gives 1 and Escape gives 0, matching the two buttons.
    window.addButton (okButtonText, 1, juce::KeyPress (juce::KeyPress::returnKey));
    window.addButton (cancelButtonText, 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Closed, it hands the keys back to the control that asked.
    KeysBackOnClose keysBack (window);
    const auto answer = window.runModalLoop();
    // Called while the window still exists, before any return path.
    keysBack.giveBack();

    // An OK with empty text still returns a value; only Cancel or Escape give nullopt.
    if (answer != 1)
        return std::nullopt;

    return window.getTextEditorContents ("text");
}

bool JuceDialogs::openLink (const juce::URL& link)
{
    if (! isOpenableLink (link))
        return false;

    // Started from an argument list, never through a shell, so nothing in the
    // link can become a command.
    const auto address = link.toString (true).toStdString();
    const char* arguments[] = { "xdg-open", address.c_str(), nullptr };

    pid_t child = 0;
    // posix_spawnp searches PATH. A non-zero result means nothing started, so false is returned.
    // The cast only fits the argv signature.
    if (posix_spawnp (&child, "xdg-open", nullptr, nullptr, const_cast<char**> (arguments), environ) != 0)
        return false;

    // waitpid reaps the child so no zombie stays. The thread is detached so openLink returns at
    // once: true means xdg-open started, not that a page opened.
    std::thread ([child] { int status = 0; waitpid (child, &status, 0); }).detach();
    return true;
}
