#include "app/MainComponent.h"

#include "model/WorkerStop.h"
#include "app/FrameArtwork.h"
#include "app/MainWindow.h"
#include "ui/Dialogs.h"
#include "documents/FileWriteError.h"
#include "documents/SessionConfig.h"
#include "look/SvgButton.h"
#include "look/ThemePalette.h"
#include "look/VellumArtwork.h"
#include "service/ApiWrapper.h"
#include "service/AppLog.h"
#include "service/ServiceAddress.h"
#include "service/UserSession.h"
#include "ui/CommandMessages.h"

#include <atomic>
#include <utility>

namespace
{
    // Shown once per run, however many later checks still find maintenance.
    std::atomic<bool> maintenanceMessageShown { false };

    constexpr juce::uint32 maintenanceRecheckInterval = 300000;

    // The navigation column: eight buttons 50 high, 10 apart, and below them
    // the footer logo's strip at the bottom.
    constexpr int navigationButtonsHeight = 8 * 50 + 7 * 10;
    constexpr int footerLogoHeight = 50;
}

//==============================================================================
bool MainComponent::ModDetectionViewport::setViewedComponent (juce::Component* newComponent, bool deleteWhenDone)
{
    if (auto* shown = getViewedComponent(); shown != nullptr && mayLeave != nullptr && ! mayLeave (*shown))
        return false;

    juce::Viewport::setViewedComponent (newComponent, deleteWhenDone);
    return true;
}

//==============================================================================
MainComponent::Pages::Pages (MainComponent&)
{
}

MainComponent::Pages& MainComponent::getPages()
{
    if (pages == nullptr)
    {
        pages = std::make_unique<Pages> (*this);

        for (juce::Component* page : { (juce::Component*) &pages->entries, (juce::Component*) &pages->upload,
                                       (juce::Component*) &pages->editor, (juce::Component*) &pages->reports,
                                       (juce::Component*) &pages->recompilations, (juce::Component*) &pages->settings,
                                       (juce::Component*) &pages->help })
            page->addComponentListener (this);

        pages->editor.onOpenFileChanged = [this] { showOpenFileName(); };
        showOpenFileName();
        resized();

        // The first page is selected behind the login view as soon as the
        // message loop runs, unless a page was chosen meanwhile (the page of
        // a file opened from the command line): the chosen page stays.
        juce::Component::SafePointer<MainComponent> self (this);
        juce::MessageManager::callAsync ([self]
        {
            if (self != nullptr && self->selectedNavigationButton() == nullptr)
                self->publishedButton.setToggleState (true, juce::sendNotificationSync);
        });
    }

    return *pages;
}

MainComponent::MainComponent (MainWindow* owner)
    : ownerWindow (owner),
      loginView (this)
{
    setOpaque (true);

    maintenanceBanner.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    maintenanceBanner.setColour (juce::Label::textColourId, ThemePalette::accent());
    maintenanceBanner.setJustificationType (juce::Justification::centred);
    maintenanceBanner.setComponentID ("Maintenance Banner");
    addAndMakeVisible (maintenanceBanner);

    addAndMakeVisible (header);

    for (auto* button : navigationButtonsInMemberOrder())
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    addAndMakeVisible (pageViewport);

    addChildComponent (renameBox);

    logo = createDrawableFromSvg (VellumArtwork::logoSvg());
    footerLogo = createDrawableFromSvg (VellumArtwork::footerLogoSvg());

    headerShadow.setImages (false, true, false,
                            FrameArtwork::getHeaderShadow(), 1.0f, {},
                            {}, 1.0f, {}, {}, 1.0f, {});
    navigationShadow.setImages (false, true, false,
                                FrameArtwork::getNavigationShadow(), 1.0f, {},
                                {}, 1.0f, {}, {}, 1.0f, {});

    for (auto* shadow : { &headerShadow, &navigationShadow })
    {
        shadow->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (shadow);
    }

    installClickActions();

    loginView.setComponentID ("Login");
    addAndMakeVisible (loginView);
    addChildComponent (updateNotice);
    updateNotice.addComponentListener (this);
    setFocusOrder();

    const auto size = initialSizeFor (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                                          ? juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea
                                          : juce::Rectangle<int> (1280, 800));
    setSize (size.x, size.y);

    // The service may end a session at any request; the window then goes back
    // to the log-in view.
    juce::Component::SafePointer<MainComponent> self (this);
    UserSession::getInstance().setEndedHandler ([self]
    {
        if (self != nullptr)
            self->sessionEndedByService();
    });

    startTimer (20);
}

MainComponent::~MainComponent()
{
    logo = nullptr;
    updateNotice.removeComponentListener (this);
    UserSession::getInstance().setEndedHandler (nullptr);

    // Emptied through the base, so that no save question is asked now.
    pageViewport.juce::Viewport::setViewedComponent (nullptr, false);

    // Every request ends early when its thread is asked to exit; all are
    // asked first, so they finish side by side.
    WorkerStop::stop ({ logoutWorker.get(), logoutCheckWorker.get(), &versionWorker, &maintenanceWorker, &firstTimeWorker });

    clearUnpersistedSession();

    logoutResult.cancelPendingUpdate();
    logoutCheckResult.cancelPendingUpdate();
    versionResult.cancelPendingUpdate();
    maintenanceResult.cancelPendingUpdate();

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void MainComponent::setFocusOrder()
{
    // Tab goes down the navigation column as it is drawn, then through the
    // header and the page; the shadows are pictures, never a stop.
    int order = 0;

    for (auto* button : { &publishedButton, &prepareButton, &uploadButton, &recompilationsButton,
                          &exportButton, &settingsButton, &searchButton, &helpButton })
        button->setExplicitFocusOrder (++order);

    header.setExplicitFocusOrder (++order);
    pageViewport.setExplicitFocusOrder (++order);

    for (auto* shadow : { &headerShadow, &navigationShadow })
        shadow->setWantsKeyboardFocus (false);
}

void MainComponent::focusStartingControl()
{
    if (! isShowing())
        return;

    if (updateNotice.isVisible())
        return updateNotice.focusFirstButton();

    if (loginView.isVisible())
        return loginView.focusFirstField();

    if (renameBox.isVisible())
        return renameBox.grabKeyboardFocus();

    if (auto* page = pageViewport.getViewedComponent())
        focusFirstControlIn (*page);
}

bool MainComponent::isUncovered (juce::Component& control) const
{
    for (auto* cover : { (const juce::Component*) &updateNotice, (const juce::Component*) &loginView,
                         (const juce::Component*) &renameBox })
        if (cover->isVisible())
            return cover->isParentOf (&control);

    return true;
}

void MainComponent::componentVisibilityChanged (juce::Component& component)
{
    if (&component == &updateNotice && ! updateNotice.isVisible())
        focusStartingControl();
}

void MainComponent::focusOfChildComponentChanged (FocusChangeType)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (coveringKeys || focused == nullptr || ! isParentOf (focused) || isUncovered (*focused))
        return;

    const juce::ScopedValueSetter<bool> once (coveringKeys, true);
    focusStartingControl();
}

std::array<DarkNavigationButton*, 8> MainComponent::navigationButtonsInMemberOrder()
{
    return { &publishedButton, &uploadButton, &prepareButton, &exportButton,
             &recompilationsButton, &settingsButton, &searchButton, &helpButton };
}

DarkNavigationButton* MainComponent::selectedNavigationButton()
{
    for (auto* button : navigationButtonsInMemberOrder())
        if (button->getToggleState())
            return button;

    return nullptr;
}

DarkNavigationButton* MainComponent::getNavigationButton (const juce::String& text)
{
    for (auto* button : navigationButtonsInMemberOrder())
        if (button->getLabelText() == text)
            return button;

    return nullptr;
}

//==============================================================================
void MainComponent::installClickActions()
{
    publishedButton.onClick = [this]
    {
        showPage (publishedButton, getPages().entries, [this]
        {
            pages->entries.resized();
            resized();

            if (! loginView.isVisible() && publishedButton.getToggleState())
                pages->entries.postCommandMessage (CommandMessages::reloadEntries);
        });
    };

    uploadButton.onClick = [this]
    {
        showPage (uploadButton, getPages().upload, [this]
        {
            pages->upload.resized();
            resized();
        });
    };

    prepareButton.onClick = [this]
    {
        if (! prepareButton.getToggleState())
            return;

        editorPageShown = true;
        showPage (prepareButton, getPages().editor);
        pages->editor.resized();
    };

    exportButton.onClick         = [this] { showPage (exportButton, getPages().reports); };
    recompilationsButton.onClick = [this] { showPage (recompilationsButton, getPages().recompilations); };
    settingsButton.onClick       = [this] { showPage (settingsButton, getPages().settings); };
    helpButton.onClick           = [this] { showPage (helpButton, getPages().help); };
    searchButton.onClick         = [this] { openServiceHomePage(); };

    header.getLogoutButton().onClick = [this] { startLogOut(); };
    header.getRenameButton().onClick = [this] { openRenameBox(); };

    // The box has closed itself when it hands over the name.
    renameBox.onRename = [this] (const juce::String& typedName)
    {
        renameOpenFile (typedName);
        renameBoxClosed();
    };
    renameBox.onCancel = [this] { renameBoxClosed(); };

    // The editor page is left only once its changes were offered for saving.
    pageViewport.mayLeave = [this] (juce::Component& shown)
    {
        return pages == nullptr || &shown != &pages->editor || ownerWindow == nullptr
               || ! RinDocument::mustStop (ownerWindow->askToSaveChanges());
    };
}

void MainComponent::showPage (DarkNavigationButton& button, juce::Component& page, std::function<void()> beforeHeading)
{
    if (! button.getToggleState())
        return;

    checkMaintenanceAgain();

    if (! pageViewport.setViewedComponent (&page, false))
    {
        // The editor keeps unsaved changes: it stays selected.
        prepareButton.setToggleState (true, juce::dontSendNotification);
        header.setFileNameAreaVisible (true);
        showOpenFileName();
        return;
    }

    showOpenFileName();

    // Every page is sized for the page now shown: one sized while a taller
    // page had its scroll bar would leave a dark strip beside it.
    if (beforeHeading != nullptr)
        beforeHeading();
    else
        resized();

    header.setPageHeading (button.getLabelText());

    // The keys go to the new page, unless something lies over it.
    if (! loginView.isVisible() && ! updateNotice.isVisible() && ! isBoxOpen())
        focusFirstControlIn (page);
}

void MainComponent::openServiceHomePage()
{
    Header::openServicePage ({});
}

void MainComponent::buttonClicked (juce::Button* button)
{
    header.setFileNameAreaVisible (button == &prepareButton && prepareButton.getToggleState());
}

//==============================================================================
void MainComponent::openRenameBox()
{
    focusBeforeRenameBox = juce::Component::getCurrentlyFocusedComponent();
    renameBox.setText (headerNameFor (getEditorPage().getCurrentFile()));
    renameBox.setVisible (true);
    renameBox.toFront (true);
    setOtherChildrenEnabled (false);
}

void MainComponent::renameOpenFile (const juce::String& typedName)
{
    // The name as typed: ".rin" is added only where it is not typed already.
    // A name that is refused is told before the question, which would
    // otherwise be asked for nothing; the answer decides what the rename
    // writes.
    if (! EditorContainer::checkNewFileName (typedName))
        return;

    const auto answer = ownerWindow != nullptr ? ownerWindow->askToSaveChanges()
                                               : RinDocument::SaveResult::nothingToSave;

    if (! RinDocument::mustStop (answer))
        getEditorPage().renameCurrentFile (typedName, answer);
}

void MainComponent::renameBoxClosed()
{
    setOtherChildrenEnabled (true);
    giveFocusBackAfterRenameBox();
}

bool MainComponent::openRinFile (const juce::File& file)
{
    if (ownerWindow != nullptr && RinDocument::mustStop (ownerWindow->askToSaveChanges()))
        return false;

    // The page is on show before the file is opened, so that the opened
    // content is counted saved; a click delivered later could come after the
    // page's own first selection and lose to it.
    if (! prepareButton.getToggleState())
        prepareButton.setToggleState (true, juce::sendNotificationSync);

    getEditorPage().loadRinFile (file);
    return true;
}

void MainComponent::showOpenFileName()
{
    if (pages == nullptr)
        return;

    // Beside another listed file of the same name, the folder tells them apart.
    const auto& currentFile = pages->editor.getCurrentFile();
    const auto baseName = headerNameFor (currentFile);
    const auto folder = baseName.isNotEmpty() ? pages->editor.getDocument().getFiles().folderToTell (currentFile)
                                              : juce::String();
    header.setFileName (folder.isEmpty() ? baseName : baseName + " (" + folder + ")");
    header.setRenameButtonVisible (pageViewport.getViewedComponent() == &pages->editor && baseName.isNotEmpty());
}

void MainComponent::giveFocusBackAfterRenameBox()
{
    // The hidden box handed the keys to whatever its parent chose, a control
    // the user never picked; they go back where they were before it opened.
    const auto previous = std::exchange (focusBeforeRenameBox, nullptr);

    if (previous != nullptr && previous->isShowing() && previous->isEnabled())
    {
        previous->grabKeyboardFocus();
        return;
    }

    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && isParentOf (focused))
        focused->giveAwayKeyboardFocus();
}

bool MainComponent::isBoxOpen() const
{
    return renameBox.isVisible()
           || (pages != nullptr && (pages->editor.isAlbumBoxOpen() || pages->upload.isBoxOpen()));
}

void MainComponent::setOtherChildrenEnabled (bool shouldBeEnabled)
{
    for (auto* child : getChildren())
        if (child != &renameBox)
            child->setEnabled (shouldBeEnabled);
}

juce::String MainComponent::headerNameFor (const juce::File& file)
{
    return FilenameLabel::baseNameOf (file.getFullPathName());
}

//==============================================================================
void MainComponent::handleCommandMessage (int commandId)
{
    if (commandId == CommandMessages::profilesImported)
        getEditorPage().reloadProfiles();
}

void MainComponent::refreshNavigationButtons()
{
    for (auto* button : navigationButtonsInMemberOrder())
        if (! button->isMouseOver (true))
            button->setState (juce::Button::buttonNormal);
}

//==============================================================================
juce::Point<int> MainComponent::initialSizeFor (juce::Rectangle<int> userArea)
{
    const auto w0 = userArea.getWidth();
    const auto h0 = userArea.getHeight();
    const auto width = juce::jmax (0, w0 <= 1440 ? w0 - 100 : w0 - 200);
    const auto height = juce::jmax (0, h0 - 100);
    return { juce::jmin (1500, width), juce::jmin (1000, height) };
}

int MainComponent::navigationWidthFor (int width)
{
    return juce::jlimit (180, 240, (width / 100) * 15);
}

int MainComponent::firstNavigationButtonYFor (int height)
{
    // The logo gives up height first; below a logo strip of 65 the buttons
    // stop moving up and the footer logo is left out instead.
    return juce::jlimit (70, 165, height - footerLogoHeight - navigationButtonsHeight);
}

void MainComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto n = navigationWidthFor (w);
    const auto columnWidth = juce::jmin (w, n);

    const DarkNavigationButton* visualOrder[] = { &publishedButton, &prepareButton, &uploadButton, &recompilationsButton,
                                                  &exportButton, &settingsButton, &searchButton, &helpButton };
    auto y = firstNavigationButtonYFor (h);

    for (auto* button : visualOrder)
    {
        const_cast<DarkNavigationButton*> (button)->setBounds (0, y, columnWidth, juce::jlimit (0, 50, h - y));
        y += 60;
    }

    // The banner fills the square at the foot of the column; on a low window,
    // where the buttons reach into that square, it takes the strip below the
    // last button instead (the footer logo's), so that it is never covered.
    const auto buttonsBottom = juce::jmin (h, y - 10);
    const auto square = juce::jmin (h, n);

    if (h - square >= buttonsBottom)
        maintenanceBanner.setBounds (0, h - square, columnWidth, square);
    else
        maintenanceBanner.setBounds (0, buttonsBottom, columnWidth, h - buttonsBottom);

    header.setBounds (n, 0, w - n, juce::jmin (h, headerHeight));
    pageViewport.setBounds (n, headerHeight, w - n, h - headerHeight);

    const auto pageWidth = pageWidthFor (w, h);
    const auto pageHeight = juce::jmax (500, h - headerHeight);

    if (pages != nullptr)
        for (juce::Component* page : { (juce::Component*) &pages->entries, (juce::Component*) &pages->upload,
                                       (juce::Component*) &pages->editor, (juce::Component*) &pages->reports,
                                       (juce::Component*) &pages->recompilations, (juce::Component*) &pages->settings,
                                       (juce::Component*) &pages->help })
            page->setSize (pageWidth, pageHeight);

    headerShadow.setBounds (n, headerHeight, w - n, 20);
    navigationShadow.setBounds (n - 30, 0, 30, h);

    renameBox.setBounds (w / 2 - 200, h / 2 - 125, 400, 250);
    loginView.setBounds (0, 0, w, h);
    updateNotice.setBounds (0, 0, w, h);
}

int MainComponent::pageWidthFor (int width, int)
{
    auto scrollBar = 0;

    if (auto* page = pageViewport.getViewedComponent())
    {
        const auto top = pageViewport.getLocalPoint (page, juce::Point<int>()).y;

        if (pageViewport.isShowing() && (top < 0 || top + page->getHeight() > pageViewport.getHeight()))
            scrollBar = pageViewport.getScrollBarThickness();
    }

    return juce::jmax (850, (width - navigationWidthFor (width)) - scrollBar);
}

void MainComponent::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (! wasResized || &component != pageViewport.getViewedComponent()
        || component.getWidth() == pageWidthFor (getWidth(), getHeight()))
        return;

    // Later, so that the page finishes its own layout first.
    juce::Component::SafePointer<MainComponent> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (self != nullptr)
            self->resized();
    });
}

void MainComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto n = navigationWidthFor (w);

    g.fillAll (ThemePalette::dark());

    const auto buttonsTop = firstNavigationButtonYFor (h);

    if (logo != nullptr)
    {
        const auto e = juce::jmin (w, n - 20);
        const auto x = juce::jmin (e, 20);
        logo->drawWithin (g, juce::Rectangle<int> (x, 0, e - x, juce::jmin (h, buttonsTop - 5)).toFloat(),
                          juce::RectanglePlacement::centred, 1.0f);
    }

    // Drawn only where the buttons leave room for it, never beneath them.
    // The footer logo makes way for the maintenance banner where they would meet.
    const auto footerArea = juce::Rectangle<int> (10, h - juce::jmin (h, 50) + 3,
                                                  juce::jmax (0, juce::jmin (w, n) - 20),
                                                  juce::jmax (0, juce::jmin (h, 40) - 6));
    const auto bannerShown = maintenanceBanner.getText().isNotEmpty()
                             && maintenanceBanner.getBounds().intersects (footerArea);

    if (footerLogo != nullptr && ! bannerShown && buttonsTop + navigationButtonsHeight <= h - footerLogoHeight)
        footerLogo->drawWithin (g, footerArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (pages == nullptr)
    {
        // Everything the first paint needs is there; the pages follow at once.
        juce::Component::SafePointer<MainComponent> self (this);
        juce::MessageManager::callAsync ([self] { if (self != nullptr) self->getPages(); });
    }
}

//==============================================================================
void MainComponent::timerCallback()
{
    stopTimer();
    getPages();

    if (! versionWorker.isThreadRunning())
        versionWorker.startThread();
}

void MainComponent::versionCheckEnded()
{
    // The worker triggers as its last step: its fields are complete by now.
    if (versionWorker.isUpdateAvailable())
    {
        updateNotice.setLink (versionWorker.getLink());
        updateNotice.setMessage (versionWorker.getResponseText());
        updateNotice.repaint();
        updateNotice.setVisible (true);
        updateNotice.toFront (false);
    }

    startMaintenanceCheck();
}

bool MainComponent::isMaintenanceCheckDue (juce::uint32 now, juce::uint32 lastCheck)
{
    return (juce::uint32) (now - lastCheck) > maintenanceRecheckInterval;
}

void MainComponent::checkMaintenanceAgain()
{
    const auto now = millisecondCounter();

    if (isMaintenanceCheckDue (now, maintenanceWorker.getLastCheckTime()) && ! isMaintenanceCheckPending())
    {
        maintenanceWorker.setLastCheckTime (now);
        maintenanceWorker.startThread();
    }
}

void MainComponent::startMaintenanceCheck()
{
    if (! isMaintenanceCheckPending())
        maintenanceWorker.startThread();
}

void MainComponent::maintenanceCheckEnded()
{
    if (maintenanceWorker.isMaintenanceActive())
    {
        maintenanceBanner.setText ("Maintenance Mode is Active", juce::dontSendNotification);
        repaint();

        if (! maintenanceMessageShown.exchange (true))
            showMessage ("Maintenance mode is active",
                         "Our server is temporarily undergoing maintenance. \n\n"
                         "While maintenance is ongoing, you will not be able to update or upload any credits, "
                         "and your Published Entries will appear to be empty. \n\n"
                         "We apologize for any inconvenience this causes, and will have everything back to normal ASAP.\n");
    }
    else
    {
        maintenanceBanner.setText ({}, juce::dontSendNotification);
        repaint();
    }

    maintenanceWorker.setLastCheckTime (millisecondCounter());
}

void MainComponent::resetMaintenanceMessageForTesting()
{
    maintenanceMessageShown = false;
}

//==============================================================================
void MainComponent::startLogOut()
{
    // Made on first use: its progress window is a desktop window of its own,
    // which the first paint does not need.
    if (logoutWorker == nullptr)
    {
        logoutWorker = std::make_unique<AccountActionThread> (&logoutResult, AccountActionThread::logOutAction);
        logoutWindow = std::make_unique<ProgressWindow> (*logoutWorker, "Loading...", true);
    }

    // Not while the last log-out's answer waits to be read from the worker:
    // a new run would overwrite it meanwhile.
    if (! logoutWorker->isThreadRunning() && ! logoutResult.isUpdatePending())
        logoutWindow->launch();
}

void MainComponent::logOutEnded()
{
    if (logoutWorker == nullptr)
        return;

    // The service may have carried out the request before the cancel: only
    // its answer to a check says whether the user is still logged in.
    if (logoutWorker->wasCancelled())
    {
        if (logoutCheckWorker == nullptr)
        {
            logoutCheckWorker = std::make_unique<AccountActionThread> (&logoutCheckResult, AccountActionThread::checkSessionAction);
            logoutCheckWindow = std::make_unique<ProgressWindow> (*logoutCheckWorker, "Loading...", true);
        }

        if (! logoutCheckWorker->isThreadRunning() && ! logoutCheckResult.isUpdatePending())
            logoutCheckWindow->launch();

        return;
    }

    // Whatever the service answers, the user asked to be logged out here.
    const auto status = logoutWorker->getStatus();
    const auto code = logoutWorker->getResponseCode();
    const auto told = status == 200 && code == 200;
    const auto alreadyEnded = status == 401 || code == 401;
    const auto reason = logoutWorker->getResponseMessage();

    endLocalSession();

    if (! told && ! alreadyEnded)
        showWarningMessage ("Logged out",
                            "You are logged out on this computer, but the service could not be told"
                            + (reason.isNotEmpty() ? ": " + reason : juce::String (".")));
}

void MainComponent::logOutCheckEnded()
{
    if (logoutCheckWorker == nullptr)
        return;

    const auto status = logoutCheckWorker->getStatus();
    const auto code = logoutCheckWorker->getResponseCode();

    if (! logoutCheckWorker->wasCancelled() && (status == 401 || code == 401))
    {
        endLocalSession();
        return showMessage ("Logged out", "The log-out was cancelled after the service had carried it out: you are logged out.");
    }

    if (! logoutCheckWorker->wasCancelled() && status == 200 && code == 200)
        return showMessage ("Cancelled", "The log-out was cancelled: you are still logged in.");

    showWarningMessage ("Cancelled", "The log-out was cancelled, and the service could not be asked whether it had "
                                     "carried it out. If a later request fails, please log out and log in again.");
}

void MainComponent::sessionEndedByService()
{
    // Nobody is logged in any more, or the next user is: nothing to end.
    if (loginView.isVisible() || UserSession::getInstance().isActive())
        return;

    // A request under way ends on its own, quickly, with the session gone;
    // its page is emptied once it has.
    if (pages != nullptr && pages->isBusy())
    {
        juce::Component::SafePointer<MainComponent> self (this);
        juce::Timer::callAfterDelay (50, [self] { if (self != nullptr) self->sessionEndedByService(); });
        return;
    }

    // The service may say why, and the user should hear it.
    const juce::String ended ("Your session has ended. Please log in again.");
    const auto reason = UserSession::getInstance().getEndedMessage();

    endLocalSession();
    showMessage ("Session ended", reason.isEmpty() ? ended : ended + "\n\n" + reason);
}

void MainComponent::endLocalSession()
{
    // The id and token go first, so that no request goes out with them again.
    UserSession::getInstance().end();
    firstTimeWorker.stop();
    AppLog::getInstance().clear();

    try
    {
        SessionConfig config;
        config.setSessionId ({});
        config.setSessionToken ({});
        config.setShouldPersist (false);

        if (const auto saved = config.save(); saved.failed())
            showWarningMessage ("An error occurred", FileWriteError::describe ("Could not write session file", saved));
    }
    catch (const std::exception& error)
    {
        showWarningMessage ("An error occurred", error.what());
    }

    forgetUserData();
    publishedButton.triggerClick();
    loginView.setVisible (true);
}

void MainComponent::forgetUserData()
{
    // Before the log-in view shows: nothing of the last user may stay
    // readable through it, nor go out with the next user's requests.
    header.setUserName ({});

    auto& shown = getPages();
    shown.entries.forgetUser();
    shown.upload.forgetUser();
    shown.recompilations.getContent().forgetUser();
}

void MainComponent::loginSucceeded()
{
    // The keys go from the card straight to the page: hiding the card while
    // it holds them would hand them to the navigation column meanwhile, and
    // a late focus event of the window could then take them back there.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && loginView.isParentOf (focused))
        focused->giveAwayKeyboardFocus();

    loginView.setVisible (false);

    if (auto* page = pageViewport.getViewedComponent(); page != nullptr && isShowing())
        focusFirstControlIn (*page);

    const auto& user = loginView.getUser();
    header.setUserName (user.firstName + " " + user.lastName);

    // The service hears of every log-in at once, whatever page shows.
    try
    {
        const auto session = UserSession::getInstance().getCredentials();
        firstTimeWorker.sendFor (session.id, session.token);
    }
    catch (const std::exception& error)
    {
        showWarningMessage ("An error occurred", error.what());
    }

    // The last user's search must not filter the new user's list.
    getPages().entries.clearSearch();

    // A file opened from outside behind the login view keeps its page.
    if (! prepareButton.getToggleState())
        publishedButton.triggerClick();
    else
        focusStartingControl();
}

void MainComponent::clearUnpersistedSession()
{
    try
    {
        SessionConfig config;

        if (! config.getShouldPersist())
        {
            config.setSessionId ({});
            config.setSessionToken ({});
            config.save();
        }
    }
    catch (const std::exception& error)
    {
        // The window is going away: the warning is shown if a message loop is
        // still running to show it.
        showWarningMessage ("An error occurred", error.what());
    }
}
