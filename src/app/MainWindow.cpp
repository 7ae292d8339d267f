#include "app/MainWindow.h"

#include "app/FrameArtwork.h"
#include "app/MainComponent.h"
#include "look/FocusInView.h"
#include "look/ProgressWindow.h"
#include "ui/Dialogs.h"

MainWindow::MainWindow (const juce::String& title)
    : juce::DocumentWindow (title, juce::Colour (0xffd3d3d3), juce::DocumentWindow::allButtons, true)
{
    onQuit = []
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    };

    juce::Desktop::getInstance().addFocusChangeListener (this);
    juce::Desktop::getInstance().addGlobalMouseListener (&blockedCloseClicks);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);
    setContentOwned (new MainComponent (this), true);

    // The content made the light theme the default look; the title bar's
    // buttons were made before that, so they are made again from it now.
    sendLookAndFeelChange();
    setResizable (true, false);
    setIcon (FrameArtwork::getWindowIcon());
    centreWithSize (getWidth(), getHeight());
    setResizeLimits (getWidth() / 2, getHeight() / 2, 10000, 10000);
    setVisible (true);

    // Asks for the keyboard focus as a window manager would give it to a new
    // window; the focus then goes to the log-in card's first field.
    toFront (true);
}

MainWindow::~MainWindow()
{
    // A control that held the focus hands it up to the window as it goes,
    // and the content is half gone by then: it is not asked to take it.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    juce::Desktop::getInstance().removeGlobalMouseListener (&blockedCloseClicks);
    deletingContent = true;
    clearContentComponent();
}

void MainWindow::focusGained (FocusChangeType)
{
    auto* content = getMainComponent();

    if (content == nullptr || deletingContent)
        return;

    // Back from a box or another window: the keys go to the control that
    // last held them here, as a window manager would give them back (the
    // window's own memory of it is lost when a box took the keys first).
    if (auto* last = keysTargetFor (lastFocusedControl.getComponent());
        last != nullptr && isParentOf (last) && last->isShowing() && last->isEnabled() && content->isUncovered (*last)
            && last->getWantsKeyboardFocus() && ! last->isCurrentlyBlockedByAnotherModalComponent())
    {
        last->grabKeyboardFocus();
        return;
    }

    content->focusStartingControl();
}

void MainWindow::globalFocusChanged (juce::Component* focused)
{
    if (focused == nullptr || focused == this || ! isParentOf (focused))
        return;

    // A control under the log-in card (or another cover) never keeps the
    // keys, whichever way they came to it.
    if (auto* content = getMainComponent(); content != nullptr && ! deletingContent && ! content->isUncovered (*focused))
        return content->focusStartingControl();

    lastFocusedControl = focused;
}

void MainWindow::focusOfChildComponentChanged (FocusChangeType)
{
    globalFocusChanged (juce::Component::getCurrentlyFocusedComponent());
}

void MainWindow::BlockedCloseClicks::mouseDown (const juce::MouseEvent& event)
{
    // A progress window is modal, so the close button's click would be lost
    // and the program would run on: the click quits as a signal does.
    auto* closeButton = window.getCloseButton();

    if (closeButton == nullptr || event.eventComponent != closeButton
        || ! closeButton->isCurrentlyBlockedByAnotherModalComponent()
        || ! ProgressWindow::isProgressWindow (juce::Component::getCurrentlyModalComponent()))
        return;

    juce::MessageManager::callAsync ([target = juce::Component::SafePointer<MainWindow> (&window)]
    {
        if (target != nullptr)
            target->requestQuit();
    });
}

//==============================================================================
void MainWindow::userTriedToCloseWindow()
{
    // The system's close request takes the close button's path; the question
    // is asked once, and a save that did not happen keeps the window open.
    // Under a progress window it quits as the close button then does.
    if (ProgressWindow::isProgressWindow (juce::Component::getCurrentlyModalComponent()))
        requestQuit();
    else
        closeButtonPressed();
}

void MainWindow::closeButtonPressed()
{
    if (RinDocument::mustStop (askToSaveChanges()))
        return;

    if (onQuit != nullptr)
        onQuit();
}

void MainWindow::requestQuit()
{
    if (isAskingToSave())
    {
        // The quit goes on once the user has answered, and asks again only if
        // the record still differs.
        if (! std::exchange (quitWaitingForAnswer, true))
        {
            juce::Component::SafePointer<MainWindow> window (this);
            editorPage()->whenSaveQuestionAnswered ([window]
            {
                if (window == nullptr)
                    return;

                window->quitWaitingForAnswer = false;
                juce::MessageManager::callAsync ([window]
                {
                    if (window != nullptr)
                        window->closeButtonPressed();
                });
            });
        }

        if (auto* question = juce::Component::getCurrentlyModalComponent())
            question->toFront (true);

        return;
    }

    // The work a progress window shows is cancelled, as its "Cancel" does;
    // the quit goes on once the window has closed.
    if (auto* progress = juce::Component::getCurrentlyModalComponent(); ProgressWindow::isProgressWindow (progress))
    {
        if (quitOnceOpenDialogCloses())
            progress->exitModalState (0);

        return;
    }

    // A chooser or box that is open belongs to an action under way: the
    // question asked under it would take its clicks, and would ask about
    // changes that the action is about to save. With changes to ask about,
    // the quit looks again once it has closed and its action has gone on
    // with the answer, and asks only about what is still unsaved then;
    // without, it goes on at once.
    if (isAnyDialogOpen() && hasChangesToAskAbout())
    {
        quitOnceOpenDialogCloses();
        return;
    }

    closeButtonPressed();
}

bool MainWindow::quitOnceOpenDialogCloses()
{
    if (std::exchange (quitWaitingForDialog, true))
        return false;

    juce::Component::SafePointer<MainWindow> window (this);
    whenOpenDialogCloses ([window]
    {
        if (window == nullptr)
            return;

        window->quitWaitingForDialog = false;
        window->requestQuit();
    });

    return true;
}

bool MainWindow::hasChangesToAskAbout()
{
    auto* page = editorPage();
    return page != nullptr && page->getDocument().isModified();
}

bool MainWindow::isAskingToSave() const
{
    auto* page = editorPage();
    return page != nullptr && page->isAskingToSave();
}

EditorContainer* MainWindow::editorPage() const
{
    auto* content = getMainComponent();

    // No question before the editor page was first shown.
    if (content == nullptr || ! content->isEditorPageShown())
        return nullptr;

    return &content->getEditorPage();
}

RinDocument::SaveResult MainWindow::askToSaveChanges()
{
    auto* page = editorPage();

    if (page == nullptr)
        return RinDocument::SaveResult::nothingToSave;

    const auto result = page->askToSaveChanges();

    // The area the question covered is painted again at once: asked from a
    // posted message (a signal, a file handed over), the X events that would
    // have asked for it can wait in the client's queue until the next input.
    if (result != RinDocument::SaveResult::nothingToSave)
        repaint();

    return result;
}

//==============================================================================
juce::BorderSize<int> MainWindow::getBorderThickness()
{
    return juce::BorderSize<int> (2);
}

MainComponent* MainWindow::getMainComponent() const
{
    return dynamic_cast<MainComponent*> (getContentComponent());
}
