#include "app/MainWindow.h"

#include "app/FrameArtwork.h"
#include "app/MainComponent.h"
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
    if (auto* last = lastFocusedControl.getComponent();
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
    if (focused != nullptr && focused != this && isParentOf (focused))
        lastFocusedControl = focused;
}

//==============================================================================
void MainWindow::userTriedToCloseWindow()
{
    // The system's close request takes the close button's path; the question
    // is asked once, and a save that did not happen keeps the window open.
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

    // A chooser or box that is open belongs to an action under way: the
    // question asked under it would take its clicks, and would ask about
    // changes that the action is about to save. With changes to ask about,
    // the quit looks again once it has closed and its action has gone on
    // with the answer, and asks only about what is still unsaved then;
    // without, it goes on at once.
    if (isAnyDialogOpen() && hasChangesToAskAbout())
    {
        if (! std::exchange (quitWaitingForDialog, true))
        {
            juce::Component::SafePointer<MainWindow> window (this);
            whenOpenDialogCloses ([window]
            {
                if (window == nullptr)
                    return;

                window->quitWaitingForDialog = false;
                window->requestQuit();
            });
        }

        return;
    }

    closeButtonPressed();
}

bool MainWindow::hasChangesToAskAbout()
{
    auto* page = editorPage();
    return page != nullptr && page->getDocument().isModified (page->getCurrentRecording());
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
