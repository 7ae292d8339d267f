/*
 * Test double for Dialogs: tests queue answers in the order the dialogs will come, and each dialog
 * takes the front answer under one mutex, failing the test when none is queued or the answer is of
 * another kind. Messages, questions, chooser requests and links are recorded, and one-shot hooks
 * run code on the message thread while a dialog counts as open.
 */
#include "support/ScriptedDialogs.h"
#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <utility>

// Each answerer appends to one shared queue, so answers of different kinds interleave in script
// order: queue true and then a SaveAnswer, and the next question gets true while the following
// save chooser gets the file.
void ScriptedDialogs::answerQuestion (bool chooseFirstButton)               { std::lock_guard l (lock); answers.push_back (chooseFirstButton); }
void ScriptedDialogs::answerQuestion (Answer answer)                        { std::lock_guard l (lock); answers.push_back (answer); }
void ScriptedDialogs::answerQuestionWithEscape()                            { std::lock_guard l (lock); answers.push_back (EscapeAnswer {}); }
void ScriptedDialogs::answerSaveChooser (const juce::File& file)             { std::lock_guard l (lock); answers.push_back (SaveAnswer { file }); }
void ScriptedDialogs::answerOpenChooser (const juce::Array<juce::File>& f)   { std::lock_guard l (lock); answers.push_back (OpenAnswer { f }); }
void ScriptedDialogs::answerDirectoryChooser (const juce::File& directory)   { std::lock_guard l (lock); answers.push_back (DirectoryAnswer { directory }); }
void ScriptedDialogs::answerTextPrompt (std::optional<juce::String> text)    { std::lock_guard l (lock); answers.push_back (TextAnswer { std::move (text) }); }

// Getters return copies taken under the lock, so a test can read them while worker threads still
// call showMessage.
std::vector<ScriptedDialogs::Message> ScriptedDialogs::messages() const     { std::lock_guard l (lock); return shownMessages; }
std::vector<ScriptedDialogs::Question> ScriptedDialogs::questions() const   { std::lock_guard l (lock); return askedQuestions; }
juce::StringArray ScriptedDialogs::saveChooserRequests() const              { std::lock_guard l (lock); return saveRequests; }
juce::StringArray ScriptedDialogs::openChooserRequests() const              { std::lock_guard l (lock); return openRequests; }
juce::StringArray ScriptedDialogs::openedLinks() const                      { std::lock_guard l (lock); return links; }
int ScriptedDialogs::unusedAnswers() const                                  { std::lock_guard l (lock); return (int) answers.size(); }

bool ScriptedDialogs::waitForMessages (size_t count, int timeoutMs) const
{
    std::unique_lock l (lock);
    // The predicate guards against spurious wakeups and returns true at once when enough messages
    // have already arrived; WaitBounds scales the timeout.
    return messageArrived.wait_for (l, std::chrono::milliseconds (WaitBounds::scaled (timeoutMs)),
                                    [&] { return shownMessages.size() >= count; });
}

template <typename Kind>
std::optional<Kind> ScriptedDialogs::takeAnswer (const juce::String& what)
{
    std::lock_guard l (lock);

    if (answers.empty())
    {
        ADD_FAILURE() << "Unexpected dialog: " << what;
        return std::nullopt;
    }

    // The front answer is consumed before its kind is checked, so a mismatched answer is lost as
    // well as reported.
    auto answer = answers.front();
    answers.pop_front();

    if (auto* kind = std::get_if<Kind> (&answer))
        return *kind;

    ADD_FAILURE() << "The next scripted answer is of another kind than the dialog: " << what;
    // Callers turn nullopt into a dismissal or the Escape result, so the code under test goes on
    // after the reported failure.
    return std::nullopt;
}

//==============================================================================
void ScriptedDialogs::showMessage (Icon icon, const juce::String& title, const juce::String& text)
{
    {
        std::lock_guard l (lock);
        shownMessages.push_back ({ icon, title, text });
    }
    messageArrived.notify_all();

    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    // exchange empties the hook before it runs, so it fires once and may set a new hook for the
    // next message.
    if (auto whileShown = std::exchange (messageShownHook, nullptr))
        whileShown();

    if (messagesKeptOpen)
    {
        auto box = std::make_unique<juce::Component> ("Message: " + title);
        // A Component that enters modal state without being shown stands in for the message box's
        // window.
        box->enterModalState (false);
        openMessages.push_back (std::move (box));
    }
}

bool ScriptedDialogs::closeMessage()
{
    if (openMessages.empty())
        return false;

    // Oldest first, in the order the messages were shown.
    auto box = std::move (openMessages.front());
    openMessages.pop_front();
    box->exitModalState (0);
    return true;
}

void ScriptedDialogs::runWhileChooserOpen()
{
    auto whileOpen = std::exchange (chooserOpenHook, nullptr);

    if (whileOpen == nullptr)
        return;

    // As a real chooser's call, under way until it has returned.
    const ScopedCall call;

    juce::Component chooserWindow ("Chooser");
    chooserWindow.enterModalState (false);
    whileOpen();
    chooserWindow.exitModalState (0);
}

void ScriptedDialogs::recordQuestion (Question question)
{
    // The question is recorded before the hook runs, so the hook sees it in questions().
    const ScopedCall call;

    {
        std::lock_guard l (lock);
        askedQuestions.push_back (std::move (question));
    }

    // Runs while the question counts as open, as a real modal loop would let
    // other messages in.
    if (auto whileOpen = std::exchange (questionOpenHook, nullptr))
        whileOpen();
}

bool ScriptedDialogs::takeEscape()
{
    std::lock_guard l (lock);

    // Only an Escape at the front is taken; any other answer is left for takeAnswer.
    if (answers.empty() || ! std::holds_alternative<EscapeAnswer> (answers.front()))
        return false;

    answers.pop_front();
    return true;
}

bool ScriptedDialogs::askQuestion (Icon, const juce::String& title, const juce::String& text,
                                   const juce::String& firstButtonText, const juce::String& secondButtonText,
                                   EscapeGives escapeGives)
{
    recordQuestion ({ title, text, firstButtonText, secondButtonText, {}, escapeGives });

    // Escape gives whichever button the caller named; for example, EscapeGives::first makes this
    // return true.
    if (takeEscape())
        return escapeGives == EscapeGives::first;

    // An empty queue or an answer of the wrong kind also falls back to the Escape result.
    return takeAnswer<bool> ("question \"" + title + "\": " + text).value_or (escapeGives == EscapeGives::first);
}

Dialogs::Answer ScriptedDialogs::askQuestionWithCancel (Icon, const juce::String& title, const juce::String& text,
                                                        const juce::String& firstButtonText,
                                                        const juce::String& secondButtonText,
                                                        const juce::String& cancelButtonText)
{
    recordQuestion ({ title, text, firstButtonText, secondButtonText, cancelButtonText });

    if (takeEscape())
        return Answer::cancel;

    // Escape, a missing answer and a wrong answer all give cancel.
    return takeAnswer<Answer> ("question \"" + title + "\": " + text).value_or (Answer::cancel);
}

juce::File ScriptedDialogs::chooseFileToSave (const juce::String& title, const juce::File& initialFileOrDirectory,
                                              const juce::String& filePatterns, bool)
{
    {
        std::lock_guard l (lock);
        // Recorded as "title|path|patterns", e.g. "Save|/tmp/a.rin|*.rin".
        saveRequests.add (title + "|" + initialFileOrDirectory.getFullPathName() + "|" + filePatterns);
    }
    runWhileChooserOpen();
    const auto answer = takeAnswer<SaveAnswer> ("save chooser \"" + title + "\"");
    return answer ? answer->file : juce::File();
}

juce::Array<juce::File> ScriptedDialogs::chooseFilesToOpen (const juce::String& title, const juce::File& initialFileOrDirectory,
                                                            const juce::String&, bool)
{
    {
        std::lock_guard l (lock);
        openRequests.add (title + "|" + initialFileOrDirectory.getFullPathName());
    }
    runWhileChooserOpen();
    const auto answer = takeAnswer<OpenAnswer> ("open chooser \"" + title + "\"");
    return answer ? answer->files : juce::Array<juce::File>();
}

juce::File ScriptedDialogs::chooseDirectory (const juce::String& title, const juce::File& initialDirectory)
{
    {
        std::lock_guard l (lock);
        // Folder choosers are recorded in openRequests too, so openChooserRequests lists both
        // kinds in call order.
        openRequests.add (title + "|" + initialDirectory.getFullPathName());
    }
    runWhileChooserOpen();
    const auto answer = takeAnswer<DirectoryAnswer> ("folder chooser \"" + title + "\"");
    return answer ? answer->directory : juce::File();
}

std::optional<juce::String> ScriptedDialogs::promptForText (const juce::String& title, const juce::String&,
                                                            const juce::String&, const juce::String&, const juce::String&)
{
    // Prompts are not recorded and run no chooser hook; a queued nullopt and a missing answer both
    // dismiss.
    const auto answer = takeAnswer<TextAnswer> ("text prompt \"" + title + "\"");
    return answer ? answer->text : std::nullopt;
}

bool ScriptedDialogs::openLink (const juce::URL& link)
{
    // A refused or unopenable link returns false without being recorded.
    if (! isOpenableLink (link) || linksRefused)
        return false;

    std::lock_guard l (lock);
    links.add (link.toString (true));
    return true;
}

//==============================================================================
ScriptedDialogs::Installation::Installation()
{
    // The raw pointer is kept before ownership moves to Dialogs::install, which returns the object
    // it replaces.
    auto fresh = std::make_unique<ScriptedDialogs>();
    scripted = fresh.get();
    previous = Dialogs::install (std::move (fresh));
}

ScriptedDialogs::Installation::~Installation()
{
    // Checked before the previous Dialogs is reinstalled, while scripted is still the installed
    // object.
    EXPECT_EQ (scripted->unusedAnswers(), 0) << "Some scripted answers were never asked for";
    Dialogs::install (std::move (previous));
}
