/*
 * Draws the "Role Profiles" box and runs its two buttons. Each button opens a file chooser in the
 * user's home folder, and a chosen file goes to exportProfilesTo or importProfilesFrom, which work
 * through a ProfileStore made for that one call. Every failure, whether returned as a result or
 * thrown, ends as a warning box. Only an import that succeeds with at least one profile shows the
 * success message and posts profilesImported to the parent. paintSettingsBox holds the frame and
 * title painting that any settings box can use.
 */
#include "app/ProfilesComponent.h"
#include "ui/Dialogs.h"
#include "documents/FileWriteError.h"
#include "documents/ProfileStore.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"
#include "ui/CommandMessages.h"

void paintSettingsBox (juce::Component& box, juce::Graphics& g, const juce::String& title)
{
    const auto w = box.getWidth();
    const auto h = box.getHeight();

    g.fillAll (ThemePalette::white());
    g.setColour (ThemePalette::frameGrey());
    g.drawRect (box.getLocalBounds(), 1);

    g.setColour (ThemePalette::text());
    g.setFont (getMontserratBoldFont().withHeight (18.0f));
    // The title is inset 50 px left and right and 25 px from the top. jmax keeps the width and
    // height at zero rather than negative on a box smaller than the insets; an 80 px wide box
    // gives width 0.
    g.drawFittedText (title, 50, 25, juce::jmax (0, w - 100), juce::jmax (0, h - 50), juce::Justification::topLeft, 1);
}

//==============================================================================
ProfilesComponent::ProfilesComponent()
    : exportButton ("EXPORT PROFILES", ThemePalette::accent(), false, ThemePalette::white()),
      importButton ("IMPORT PROFILES", ThemePalette::accent(), false, ThemePalette::white())
{
    exportButton.setComponentID ("EXPORT PROFILES");
    importButton.setComponentID ("IMPORT PROFILES");

    for (auto* button : { &exportButton, &importButton })
    {
        // The buttons act as plain push buttons: each click runs onClick and leaves no toggled
        // state behind.
        button->setClickingTogglesState (false);
        addAndMakeVisible (button);
    }

    exportButton.onClick = [this] { exportProfiles(); };
    importButton.onClick = [this] { importProfiles(); };
}

ProfilesComponent::~ProfilesComponent() = default;

void ProfilesComponent::paint (juce::Graphics& g)
{
    paintSettingsBox (*this, g, "Role Profiles");
}

void ProfilesComponent::resized()
{
    // The export button takes up to 170 px, then a gap of up to 10, and the import button gets the
    // rest, up to 170. With width 300: a 200, export 170, gap 10, import 20. With width 200:
    // export 100, gap 0, import 0. With height 100: buttons 40 high at y 35.
    const auto a = juce::jmax (0, getWidth() - 100);
    const auto m = juce::jmin (juce::jmax (0, getHeight()), 65);
    const auto buttonHeight = juce::jmin (m, 40);
    const auto e = juce::jmin (a, 170);
    const auto s = juce::jmin (a - e, 10);

    exportButton.setBounds (50, getHeight() - m, e, buttonHeight);
    importButton.setBounds (50 + e + s, getHeight() - m, juce::jmin (a - e - s, 170), buttonHeight);
}

//==============================================================================
void ProfilesComponent::exportProfiles()
{
    // The import chooser lists "*.sdt" only, so the export always carries the ending.
    const auto destination = chooseFileToSaveWithEnding ("Save profiles as...",
                                                         juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                                         ".sdt");

    // A default File is taken as no choice made, so nothing is written.
    if (destination != juce::File())
        exportProfilesTo (destination);
}

void ProfilesComponent::importProfiles()
{
    const auto chosen = Dialogs::get().chooseFilesToOpen ("Select profiles to import",
                                                          juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                                          "*.sdt", false);

    // An empty list leaves everything as it was; only the first chosen file is imported.
    if (! chosen.isEmpty())
        importProfilesFrom (chosen.getFirst());
}

void ProfilesComponent::exportProfilesTo (const juce::File& destination)
{
    try
    {
        ProfileStore store;

        if (const auto written = store.saveTo (destination); written.failed())
            showWarningMessage ("An error occurred",
                                FileWriteError::describe ("An error occurred exporting your profiles to \""
                                                              + destination.getFullPathName() + "\". Please try again",
                                                          written));
    }
    catch (const std::exception& error)
    {
        showWarningMessage ("An error occurred", error.what());
    }
}

void ProfilesComponent::importProfilesFrom (const juce::File& source)
{
    try
    {
        ProfileStore store;
        // importFrom sets this to the number of profiles added. Zero with no failure gets its own
        // warning instead of the success message.
        int imported = 0;

        if (const auto result = store.importFrom (source, imported); result.failed())
        {
            showWarningMessage ("An error occurred",
                                FileWriteError::describe ("An error occurred importing your profiles from \""
                                                              + source.getFullPathName() + "\". Please try again",
                                                          result));
            return;
        }

        if (imported == 0)
        {
            showWarningMessage ("No profiles found",
                                "\"" + source.getFileName() + "\" holds no profiles, so nothing was imported.");
            return;
        }
    }
    catch (const std::exception& error)
    {
        showWarningMessage ("An error occurred", error.what());
        // This return keeps a thrown import from reaching the success message and the reload
        // request.
        return;
    }

    // This is reached only after a successful import of at least one profile. A SettingsContainer
    // parent forwards the command to its viewport parent. Without a parent, the message is still
    // shown but no reload is asked for.
    showMessage ("Success!", "The profiles were successfully imported");

    if (auto* parent = getParentComponent())
        parent->postCommandMessage (CommandMessages::profilesImported);
}
