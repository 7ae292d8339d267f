#pragma once

#include "editor/RinDocument.h"
#include "model/Recording.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorContainer;
class MainComponent;

/** The application's only top-level window. Its content is the MainComponent.
    Both close paths ask the editor page to offer to save the record first;
    "Cancel", or a save that did not happen, leaves the window open. */
class MainWindow final : public juce::DocumentWindow,
                         private juce::FocusChangeListener
{
public:
    explicit MainWindow (const juce::String& title);
    ~MainWindow() override;

    void userTriedToCloseWindow() override;
    juce::BorderSize<int> getBorderThickness() override;
    void closeButtonPressed() override;

    /** The window took the keyboard focus with no control of its own holding
        it (it was just shown, or came back to the front): the keys go back to
        the control of the window that last held them, or where the user
        starts; never nowhere. */
    void focusGained (FocusChangeType cause) override;

    //==============================================================================
    /** Asks the editor page to offer to save the record shown when it
        changed (never before the editor page was first shown). The caller
        must not go on when RinDocument::mustStop says so. */
    RinDocument::SaveResult askToSaveChanges();

    /** A quit asked for from outside the window (the session ending, a
        signal), or by the close button while a progress window shows: like
        the close button, but while the save question is open it brings the
        question to the front and waits for its answer; a progress window's
        run is cancelled first; while another dialog, chooser or box is open
        it asks only once that has closed. */
    void requestQuit();

    /** True while the save question (or its chooser) is open. */
    bool isAskingToSave() const;

    MainComponent* getMainComponent() const;

    /** What a close that may go on does: the application's quit request.
        Tests put their own here. */
    std::function<void()> onQuit;

    static constexpr int titleBarHeight = 33;

private:
    /** Has the quit asked for again once the open dialog has closed; false
        when it waits so already. */
    bool quitOnceOpenDialogCloses();

    /** True when the save question would be asked now. */
    bool hasChangesToAskAbout();

    void globalFocusChanged (juce::Component* focused) override;

    /** Told at once, where the global callback comes later: a focus event of
        the window handled meanwhile must see the control that has the keys. */
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    /** The editor page, once it exists; the pages are built after the first paint. */
    EditorContainer* editorPage() const;

    /** Sees the clicks that a modal window keeps from the window's controls:
        the close button's while a progress window shows. */
    struct BlockedCloseClicks final : public juce::MouseListener
    {
        explicit BlockedCloseClicks (MainWindow& w) : window (w) {}
        void mouseDown (const juce::MouseEvent& event) override;
        MainWindow& window;
    };

    BlockedCloseClicks blockedCloseClicks { *this };
    juce::Component::SafePointer<juce::Component> lastFocusedControl;
    bool deletingContent = false;
    bool quitWaitingForAnswer = false;
    bool quitWaitingForDialog = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
