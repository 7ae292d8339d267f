#pragma once

#include "ui/Dialogs.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <variant>

/** Dialogs for tests: answers come from a queue that the test fills in the
    order the dialogs will be asked, every message and link is recorded, and
    an unexpected dialog (or an answer of the wrong kind) fails the test.

    Install it for the length of a test with ScriptedDialogs::Installation. */
class ScriptedDialogs final : public Dialogs
{
public:
    struct Message
    {
        Icon icon;
        juce::String title;
        juce::String text;

        bool operator== (const Message& other) const
        {
            return icon == other.icon && title == other.title && text == other.text;
        }

        /** How a failing expectation shows a message. */
        friend void PrintTo (const Message& message, std::ostream* out)
        {
            *out << "[" << (int) message.icon << "] " << message.title.quoted() << ": " << message.text.quoted();
        }
    };

    /** A question as it was asked; cancelButton is empty for a question of
        two buttons, and escapeGives says what Escape answers there. */
    struct Question
    {
        juce::String title, text, firstButton, secondButton, cancelButton;
        EscapeGives escapeGives = EscapeGives::second;
    };

    //==============================================================================
    /** Queues the answer to the next question of two buttons: true picks the first. */
    void answerQuestion (bool chooseFirstButton);

    /** Queues the answer to the next question that can be cancelled. */
    void answerQuestion (Answer answer);

    /** Queues Escape as the answer to the next question of either kind: what
        the question says Escape gives. */
    void answerQuestionWithEscape();

    /** Queues the file that the next save chooser returns (a default File dismisses it). */
    void answerSaveChooser (const juce::File& file);

    /** Queues the files that the next open chooser returns (empty dismisses it). */
    void answerOpenChooser (const juce::Array<juce::File>& files);

    /** Queues the folder that the next folder chooser returns. */
    void answerDirectoryChooser (const juce::File& directory);

    /** Queues the text that the next prompt returns (nothing dismisses it). */
    void answerTextPrompt (std::optional<juce::String> text);

    /** Runs once while the next question is open, before it is answered
        (message thread). */
    void beforeNextQuestion (std::function<void()> whileOpen) { questionOpenHook = std::move (whileOpen); }

    /** Runs once while the next chooser (of any kind) is open, before it
        answers (message thread). Meanwhile a stand-in for its window is
        modal, as a real chooser's window is while its loop runs. */
    void whileNextChooserOpen (std::function<void()> whileOpen) { chooserOpenHook = std::move (whileOpen); }

    /** Runs once while the next message is shown on the message thread,
        before the caller goes on (as a real message box lets other messages
        in while it shows). */
    void whileNextMessageShown (std::function<void()> whileShown) { messageShownHook = std::move (whileShown); }

    /** From now on every message shown on the message thread stays open as
        a modal stand-in, as a real message box does until its "Ok" is
        clicked, until closeMessage closes it. */
    void keepMessagesOpen() { messagesKeptOpen = true; }

    /** Closes the oldest message kept open; false when none is open. */
    bool closeMessage();

    /** Every message shown so far, in order; safe while workers still post. */
    std::vector<Message> messages() const;

    /** The questions asked so far, in order. */
    std::vector<Question> questions() const;

    /** The save choosers' titles, start locations and patterns, in order. */
    juce::StringArray saveChooserRequests() const;

    /** The open and folder choosers' titles and start locations ("title|folder"), in order. */
    juce::StringArray openChooserRequests() const;

    /** The links that were handed to the browser. */
    juce::StringArray openedLinks() const;

    /** From now on no browser can be started: openLink records nothing and
        returns false. */
    void refuseLinks() { linksRefused = true; }

    /** Number of queued answers that no dialog has taken yet. */
    int unusedAnswers() const;

    /** Waits up to timeoutMs (that of a normal build, see WaitBounds) for at
        least count messages; true when they came. The bound only catches a
        message that never comes. */
    bool waitForMessages (size_t count, int timeoutMs = 20000) const;

    //==============================================================================
    void showMessage (Icon icon, const juce::String& title, const juce::String& text) override;
    using Dialogs::askQuestion;
    bool askQuestion (Icon icon, const juce::String& title, const juce::String& text,
                      const juce::String& firstButtonText, const juce::String& secondButtonText,
                      EscapeGives escapeGives) override;
    Answer askQuestionWithCancel (Icon icon, const juce::String& title, const juce::String& text,
                                  const juce::String& firstButtonText, const juce::String& secondButtonText,
                                  const juce::String& cancelButtonText) override;
    juce::File chooseFileToSave (const juce::String& title, const juce::File& initialFileOrDirectory,
                                 const juce::String& filePatterns, bool warnAboutOverwriting) override;
    juce::Array<juce::File> chooseFilesToOpen (const juce::String& title, const juce::File& initialFileOrDirectory,
                                               const juce::String& filePatterns, bool allowMultipleSelection) override;
    juce::File chooseDirectory (const juce::String& title, const juce::File& initialDirectory) override;
    std::optional<juce::String> promptForText (const juce::String& title, const juce::String& message,
                                               const juce::String& initialText, const juce::String& okButtonText,
                                               const juce::String& cancelButtonText) override;
    bool openLink (const juce::URL& link) override;

    //==============================================================================
    /** Installs a fresh ScriptedDialogs for its lifetime and checks on the way
        out that every queued answer was used. */
    class Installation
    {
    public:
        Installation();
        ~Installation();

        ScriptedDialogs& dialogs() { return *scripted; }
        ScriptedDialogs* operator->() { return scripted; }

    private:
        ScriptedDialogs* scripted = nullptr;
        std::unique_ptr<Dialogs> previous;
    };

private:
    struct SaveAnswer { juce::File file; };
    struct OpenAnswer { juce::Array<juce::File> files; };
    struct DirectoryAnswer { juce::File directory; };
    struct TextAnswer { std::optional<juce::String> text; };
    struct EscapeAnswer {};
    using ScriptedAnswer = std::variant<bool, Answer, SaveAnswer, OpenAnswer, DirectoryAnswer, TextAnswer, EscapeAnswer>;

    template <typename Kind>
    std::optional<Kind> takeAnswer (const juce::String& what);

    mutable std::mutex lock;
    mutable std::condition_variable messageArrived;
    std::deque<ScriptedAnswer> answers;
    std::vector<Message> shownMessages;
    std::vector<Question> askedQuestions;
    juce::StringArray saveRequests;
    juce::StringArray openRequests;
    juce::StringArray links;
    std::atomic<bool> linksRefused { false };
    std::function<void()> questionOpenHook, chooserOpenHook, messageShownHook;
    bool messagesKeptOpen = false;
    std::deque<std::unique_ptr<juce::Component>> openMessages;

    void recordQuestion (Question question);
    bool takeEscape();
    void runWhileChooserOpen();
};
