#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

/** Every message box, question, file chooser, text prompt and external link of
    the program goes through one replaceable object, so that tests can answer
    dialogs from a script and no test ever opens a real modal window.

    Messages may be raised from any thread; everything else belongs to the
    message thread. */
class Dialogs
{
public:
    using Icon = juce::MessageBoxIconType;

    virtual ~Dialogs() = default;

    /** An asynchronous message with one "Ok" button; returns at once. Safe to
        call from any thread: the window is made on the message thread. */
    virtual void showMessage (Icon icon, const juce::String& title, const juce::String& text) = 0;

    /** Which answer of a question of two buttons Escape, and closing its box
        otherwise, give: always the one that changes nothing, never one that
        deletes, overwrites or discards, wherever its button stands. */
    enum class EscapeGives
    {
        first,      /**< As "Keep" in a question of "Keep" and "Delete". */
        second      /**< As "Cancel" after "OK", "Replace" or "Delete". */
    };

    /** A modal question with two buttons; true when the first one was chosen.
        Return presses the first button; Escape, and a box closed otherwise,
        give the answer that escapeGives names. */
    virtual bool askQuestion (Icon icon,
                              const juce::String& title,
                              const juce::String& text,
                              const juce::String& firstButtonText,
                              const juce::String& secondButtonText,
                              EscapeGives escapeGives) = 0;

    /** The usual question, whose second button ("Cancel", "No", "Return")
        changes nothing and is what Escape gives. */
    bool askQuestion (Icon icon,
                      const juce::String& title,
                      const juce::String& text,
                      const juce::String& firstButtonText,
                      const juce::String& secondButtonText)
    {
        return askQuestion (icon, title, text, firstButtonText, secondButtonText, EscapeGives::second);
    }

    /** The answers of a question that can also be cancelled. */
    enum class Answer
    {
        first,      /**< The first button. */
        second,     /**< The second button. */
        cancel      /**< The cancel button, Escape, or the question closed otherwise. */
    };

    /** A modal question with two answers and a third button that cancels the
        action that asked. */
    virtual Answer askQuestionWithCancel (Icon icon,
                                          const juce::String& title,
                                          const juce::String& text,
                                          const juce::String& firstButtonText,
                                          const juce::String& secondButtonText,
                                          const juce::String& cancelButtonText) = 0;

    /** A modal chooser for one file to write; a default File when dismissed. */
    virtual juce::File chooseFileToSave (const juce::String& title,
                                         const juce::File& initialFileOrDirectory,
                                         const juce::String& filePatterns,
                                         bool warnAboutOverwriting) = 0;

    /** A modal chooser for existing files; empty when dismissed. */
    virtual juce::Array<juce::File> chooseFilesToOpen (const juce::String& title,
                                                       const juce::File& initialFileOrDirectory,
                                                       const juce::String& filePatterns,
                                                       bool allowMultipleSelection) = 0;

    /** A modal chooser for a folder; a default File when dismissed. */
    virtual juce::File chooseDirectory (const juce::String& title,
                                        const juce::File& initialDirectory) = 0;

    /** A modal prompt for one line of text; nothing when dismissed. */
    virtual std::optional<juce::String> promptForText (const juce::String& title,
                                                       const juce::String& message,
                                                       const juce::String& initialText,
                                                       const juce::String& okButtonText,
                                                       const juce::String& cancelButtonText) = 0;

    /** Opens an http or https link in the default browser; false when the link
        was refused or could not be started. */
    virtual bool openLink (const juce::URL& link) = 0;

    //==============================================================================
    /** The installed dialogs: the application installs its windows
        (JuceDialogs) at its start, tests install scripted ones. Until one is
        installed, nobody is asked: a message goes to the standard error
        output, a question or chooser is dismissed, no link is opened. */
    static Dialogs& get();

    /** Replaces the installed dialogs and returns the previous object. */
    static std::unique_ptr<Dialogs> install (std::unique_ptr<Dialogs> newDialogs);

    /** True for links that may be handed to the browser: http and https only. */
    static bool isOpenableLink (const juce::URL& link);

    /** Marks a call that shows a modal dialog (a question, a chooser) as
        under way, from before its window opens until the call has returned
        to its caller. A dialog's window closes a moment before its call
        returns, and a message handled meanwhile (in the modal loop's last
        turns) would run before the action that asked has gone on with the
        answer. Implementations make one for each such call. */
    class ScopedCall
    {
    public:
        ScopedCall();
        ~ScopedCall();

        /** True while any such call is under way. */
        static bool isAnyUnderWay() noexcept;

        /** Runs the action once no call is under way any more (message thread). */
        static void afterCalls (std::function<void()> action);

        JUCE_DECLARE_NON_COPYABLE (ScopedCall)
    };
};

//==============================================================================
/** The program's plain message box: title, text and one "Ok" button. */
void showMessage (const juce::String& title, const juce::String& text);

/** The same with an explicit icon. */
void showMessage (Dialogs::Icon icon, const juce::String& title, const juce::String& text);

/** The program's warning message box with one "Ok" button. */
void showWarningMessage (const juce::String& title, const juce::String& text);

/** A save chooser for files of one kind ("*" + ending, with its overwrite
    warning): a name typed without the ending gets it, with an overwrite
    question of its own for that name. A default File when dismissed. */
juce::File chooseFileToSaveWithEnding (const juce::String& title,
                                       const juce::File& initialFileOrDirectory,
                                       const juce::String& ending);

/** True while a dialog, chooser or box of the program is open, the call
    that showed one has not yet returned to the action that asked, or a box
    waits to be shown. */
bool isAnyDialogOpen();

/** Runs the action on the message thread once the dialog, chooser or box
    open now has closed and the action that opened it has gone on with its
    answer, or, when none is open, once the boxes waiting to be shown have
    been (at once when nothing is open or waiting). Another dialog may be
    open by then: the action decides itself whether to wait again. */
void whenOpenDialogCloses (std::function<void()> action);

/** Runs the action on the message thread once no dialog, chooser or box of
    the program is open or waits to be shown: at once when none is,
    otherwise after them, in the order they were asked for. An action that a
    box's answer is needed for comes after the box, never under it. */
void whenNoDialogIsOpen (std::function<void()> action);

/** Shows a box (the action makes its window) one at a time with the others:
    once the action under way has asked its own questions, and once every
    box open or waiting before it has closed. A message that tells what an
    action did thus comes after that action's questions, never over them.
    Message thread only. */
void showWhenNoDialogIsOpen (std::function<void()> showBox);
