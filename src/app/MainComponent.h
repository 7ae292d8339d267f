#pragma once

#include "app/DarkNavigationButton.h"
#include "app/Header.h"
#include "app/HelpContainer.h"
#include "app/LoginContainer.h"
#include "app/OkCancelBoxWithEditor.h"
#include "app/SettingsContainer.h"
#include "app/UpdateNotifier.h"
#include "editor/EditorContainer.h"
#include "look/BrdlLabel.h"
#include "look/BrdlViewport.h"
#include "look/FocusInView.h"
#include "look/ProgressWindow.h"
#include "look/FocusRings.h"
#include "look/LightTheme.h"
#include "look/NavigationButtonsHost.h"
#include "publishing/EntriesContainer.h"
#include "publishing/RecompilationsContainer.h"
#include "publishing/UploadContainer.h"
#include "reports/ReportsContainer.h"
#include "service/AccountActionThread.h"
#include "service/FirstTimeRequestThread.h"
#include "service/GetVersionThread.h"
#include "service/MaintenanceModeCheckThread.h"

#include <functional>

class MainWindow;

/** The content of the main window: the dark navigation column with its logos
    and page buttons, the header, the viewport that shows the selected page,
    the login view laid over everything until the user is logged in, the
    rename box, and the start-up checks (version, maintenance) with their
    notice and banner.

    Pages reach it only through BrdlViewportChild::getViewportParent,
    handleCommandMessage and the callbacks it hands them. */
class MainComponent final : public juce::Component,
                            public LoginContainer::Listener,
                            public NavigationButtonsHost,
                            private juce::Button::Listener,
                            private juce::ComponentListener,
                            private juce::Timer
{
public:
    /** owner may be null (the component then asks no unsaved-changes question). */
    explicit MainComponent (MainWindow* owner);
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** CommandMessages::profilesImported reloads the participant profiles. */
    void handleCommandMessage (int commandId) override;

    /** Redraws every navigation button that the mouse is not over in its
        resting state; the published-credits page calls it after rebuilding
        its lists, which can leave a button drawn as hovered. */
    void refreshNavigationButtons() override;

    /** Runs the maintenance check again when the last one is more than five
        minutes old and none is running. */
    void checkMaintenanceAgain();

    void loginSucceeded() override;

    /** Gives the keyboard focus to where the user starts on what the window
        shows now: the update notice's first button, the log-in card's first
        field to fill, the rename box's field, or the shown page's first
        control. The window calls it when it takes the focus itself. */
    void focusStartingControl();

    /** False for a control that lies under what covers the window now (the
        update notice, the log-in view, the rename box): the keys must not
        go there. */
    bool isUncovered (juce::Component& control) const;

    //==============================================================================
    /** The viewport of the pages. A page shown is replaced, by another page
        or by itself, only when mayLeave says it may be left: the editor page
        first asks whether its changes should be saved, and stays when the
        answer leaves changes unsaved. */
    class ModDetectionViewport final : public BrdlViewport
    {
    public:
        ModDetectionViewport() = default;

        /** False when the change was refused (mayLeave said no). */
        bool setViewedComponent (juce::Component* newComponent, bool deleteWhenDone = true);

        /** Whether the page shown may be left; without it every page may. */
        std::function<bool (juce::Component& shown)> mayLeave;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModDetectionViewport)
    };

    //==============================================================================
    /** The size the component takes at start-up for a display's user area:
        100 pixels less in both directions (200 in width on displays wider
        than 1440), at most 1500 by 1000. */
    static juce::Point<int> initialSizeFor (juce::Rectangle<int> userArea);

    /** The width of the navigation column for a component of the given width:
        15 pixels per full 100, between 180 and 240. */
    static int navigationWidthFor (int width);

    /** Where the first of the eight navigation buttons starts, 60 apart, in a
        component of the given height: 165 down, below the logo, or higher on
        a low window, so that the last button ends above the footer logo. */
    static int firstNavigationButtonYFor (int height);

    /** True when the last maintenance check, at lastCheck, is more than five
        minutes before now (both from the wrapping millisecond counter). */
    static bool isMaintenanceCheckDue (juce::uint32 now, juce::uint32 lastCheck);

    /** The base name that the header shows for a file: the name without its
        last extension, unless the only dot is its first character. */
    static juce::String headerNameFor (const juce::File& file);

    //==============================================================================
    bool isEditorPageShown() const noexcept          { return editorPageShown; }
    EditorContainer& getEditorPage()                 { return getPages().editor; }
    EntriesContainer& getEntriesPage()               { return getPages().entries; }

    /** True once the seven pages exist: they are built just after the first
        paint (or when first needed), so the window appears without waiting
        for them. */
    bool arePagesBuilt() const noexcept              { return pages != nullptr; }
    Header& getHeader() noexcept                     { return header; }
    LoginContainer& getLoginView() noexcept          { return loginView; }
    UpdateNotifier& getUpdateNotice() noexcept       { return updateNotice; }
    OkCancelBoxWithEditor& getRenameBox() noexcept   { return renameBox; }

    /** Opens a RIN file handed over by another start or named on the command
        line: once the open record's changes were offered for saving, on the
        editor page. False when the answer kept the changes, and the file
        was not opened; a file that cannot be opened is told. */
    bool openRinFile (const juce::File& file);

    /** True while a box that acts on what it was opened for is open (the
        rename box, the album box, the upload page's description and
        attribution boxes): a file handed over waits until it closes, as it
        waits for a dialog. */
    bool isBoxOpen() const;
    juce::Label& getMaintenanceBanner() noexcept     { return maintenanceBanner; }
    ModDetectionViewport& getPageViewport() noexcept { return pageViewport; }
    MainWindow* getOwnerWindow() const noexcept      { return ownerWindow; }

    /** The navigation button that shows this text, or null. */
    DarkNavigationButton* getNavigationButton (const juce::String& text);

    /** The navigation button that is on, or null before any page was chosen. */
    DarkNavigationButton* selectedNavigationButton();

    /** True from the start of a maintenance check until its result was taken. */
    bool isMaintenanceCheckPending() const { return maintenanceWorker.isThreadRunning() || maintenanceResult.isUpdatePending(); }

    /** The clock of the maintenance re-check; tests set their own. */
    void setMillisecondCounter (std::function<juce::uint32()> counter) { millisecondCounter = std::move (counter); }

    /** Forgets that the maintenance message was shown in this process; for tests. */
    static void resetMaintenanceMessageForTesting();

    static constexpr int headerHeight = 65;

private:
    /** The width that the shown page takes: the viewport's, less its scroll
        bar's while the page is higher than the viewport. */
    int pageWidthFor (int width, int height);

    /** A shown page that grew higher than the viewport (rows added) narrows
        by the vertical scroll bar, so that no sideways scroll bar appears. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** The update notice that closes hands the keys back to what it covered. */
    void componentVisibilityChanged (juce::Component& component) override;

    /** A control under what covers the window (the log-in card, the update
        notice, the rename box) never keeps the keys, however it got them:
        they go to the cover at once, before any key reaches the control. */
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    void setFocusOrder();

    /** One asynchronous updater per worker, so that results of workers that
        end close together are each handled. */
    class ResultUpdater final : public juce::AsyncUpdater
    {
    public:
        explicit ResultUpdater (std::function<void()> handlerToCall) : handler (std::move (handlerToCall)) {}
        void handleAsyncUpdate() override { handler(); }

    private:
        std::function<void()> handler;
    };

    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    void installClickActions();
    void showPage (DarkNavigationButton& button, juce::Component& page, std::function<void()> beforeHeading = {});
    void openServiceHomePage();
    void openRenameBox();
    void renameOpenFile (const juce::String& typedName);
    void renameBoxClosed();
    void showOpenFileName();
    void giveFocusBackAfterRenameBox();
    void setOtherChildrenEnabled (bool shouldBeEnabled);
    void startMaintenanceCheck();
    void startLogOut();

    void versionCheckEnded();
    void maintenanceCheckEnded();
    void logOutEnded();
    void logOutCheckEnded();
    void sessionEndedByService();
    void endLocalSession();
    void forgetUserData();

    static void clearUnpersistedSession();
    std::array<DarkNavigationButton*, 8> navigationButtonsInMemberOrder();

    //==============================================================================
    /** The program's look, made the default before any other member exists:
        members measure texts while they are made (the account workers' progress
        windows do), and with JUCE's own default look that would read every
        system font before the first paint. The destructor resets the default
        before the members go; this one goes last. */
    struct DefaultTheme
    {
        DefaultTheme() { juce::LookAndFeel::setDefaultLookAndFeel (&theme); }

        LightTheme theme;
    };

    DefaultTheme defaultTheme;
    FocusRings focusRings;
    FocusInView focusInView;
    bool editorPageShown = false;
    MainWindow* ownerWindow;
    std::unique_ptr<juce::Drawable> logo;
    std::unique_ptr<juce::Drawable> footerLogo;
    Header header;

    DarkNavigationButton publishedButton { "Published Credits", true };
    DarkNavigationButton uploadButton { "Upload Credits", true };
    DarkNavigationButton prepareButton { "Prepare Credits", true };
    DarkNavigationButton exportButton { "Export PDF", true };
    DarkNavigationButton recompilationsButton { "Recompilations", true };
    DarkNavigationButton settingsButton { "Settings", true };
    DarkNavigationButton searchButton { "Search", false };
    DarkNavigationButton helpButton { "Help", true };

    /** The seven pages, in the order they are made. */
    struct Pages
    {
        explicit Pages (MainComponent& owner);

        /** True while a worker that uses the user's session runs, or its
            outcome has not been read yet. */
        bool isBusy() const
        {
            return entries.isBusy() || entries.isDownloadUnderWay() || upload.isBusy()
                || recompilations.getContent().isBusy() || editor.isLookingUpParticipant();
        }

        EntriesContainer entries;
        UploadContainer upload;
        EditorContainer editor;
        ReportsContainer reports;
        RecompilationsContainer recompilations;
        SettingsContainer settings;
        HelpContainer help;
    };

    Pages& getPages();
    std::unique_ptr<Pages> pages;

    LoginContainer loginView;
    OkCancelBoxWithEditor renameBox;
    juce::Component::SafePointer<juce::Component> focusBeforeRenameBox;
    bool coveringKeys = false;
    juce::ImageButton headerShadow, navigationShadow;

    ResultUpdater logoutResult { [this] { logOutEnded(); } };
    ResultUpdater logoutCheckResult { [this] { logOutCheckEnded(); } };
    ResultUpdater versionResult { [this] { versionCheckEnded(); } };
    ResultUpdater maintenanceResult { [this] { maintenanceCheckEnded(); } };

    std::unique_ptr<AccountActionThread> logoutWorker;
    std::unique_ptr<AccountActionThread> logoutCheckWorker;
    std::unique_ptr<ProgressWindow> logoutWindow;
    std::unique_ptr<ProgressWindow> logoutCheckWindow;
    GetVersionThread versionWorker { &versionResult, "publisher" };
    UpdateNotifier updateNotice;
    MaintenanceModeCheckThread maintenanceWorker { &maintenanceResult };
    FirstTimeRequestThread firstTimeWorker;
    BrdlLabel maintenanceBanner;
    ModDetectionViewport pageViewport;

    std::function<juce::uint32()> millisecondCounter { [] { return juce::Time::getMillisecondCounter(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
