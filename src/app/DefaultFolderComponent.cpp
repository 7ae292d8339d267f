/*
 * Lays out and drives the "Default Folder" box. Two toggles in one radio group choose between the
 * home folder and the folder typed in the field, and the "..." button fills that field from a
 * directory chooser. Turning a toggle on writes the choice to the session file at once. When the
 * write fails, a warning is shown and the toggles go back to the last stored choice, or to none.
 */
#include "app/DefaultFolderComponent.h"
#include "app/ProfilesComponent.h"
#include "ui/Dialogs.h"
#include "documents/FileWriteError.h"
#include "documents/SessionConfig.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

namespace
{
    // Shared radio group id of the two toggles, so turning one on turns the other off.
    constexpr int folderChoiceGroup = 3567;
}

DefaultFolderComponent::DefaultFolderComponent()
    : browseButton ("...", ThemePalette::white(), true, ThemePalette::text())
{
    homeToggle.setComponentID ("Open File Selection Boxes at User's Home Folder");
    folderToggle.setComponentID ("Open File Selection Boxes at this Folder:");
    browseButton.setComponentID ("...");
    folderField.setComponentID ("Folder");

    for (auto* toggle : { &homeToggle, &folderToggle })
    {
        toggle->setRadioGroupId (folderChoiceGroup);
        toggle->addListener (this);
    }

    // A white button on the white box is seen by its outline, as the field is.
    browseButton.setOutlineColour (ThemePalette::frameGrey());
    // "..." only opens the chooser; it never stays pressed.
    browseButton.setClickingTogglesState (false);
    browseButton.addListener (this);
    folderField.setMultiLine (false);

    for (auto* child : std::initializer_list<juce::Component*> { &homeToggle, &folderToggle, &browseButton, &folderField })
        addAndMakeVisible (child);
}

DefaultFolderComponent::~DefaultFolderComponent() = default;

void DefaultFolderComponent::paint (juce::Graphics& g)
{
    paintSettingsBox (*this, g, "Default Folder");
}

void DefaultFolderComponent::resized()
{
    // a and b are the inner width and height inside 50-pixel margins, and r is the row height, at
    // most 25. y puts the folder row at the bottom. For example, 400×150 gives a=300, b=50, r=25,
    // y=75.
    const auto a = juce::jmax (0, getWidth() - 100);
    const auto b = juce::jmax (0, getHeight() - 100);
    const auto r = juce::jmin (b, 25);
    const auto y = 50 + b - r;
    // The folder toggle is as wide as its caption needs (after the tick box
    // and before a gap), so the caption is neither squeezed nor touching
    // the field; the field keeps the rest.
    const auto captionWidth = juce::roundToInt (std::ceil (getMontserratBoldFont().withHeight (18.0f)
                                                               .getStringWidthFloat (folderToggle.getButtonText())));
    // The caption width plus 29 for the tick box and 12 for the gap, capped so that at least 200
    // pixels stay for the field and the button. With a=300 the cap is 100.
    const auto t = juce::jmin (juce::jmax (0, a - 200), captionWidth + 29 + 12);
    const auto u = juce::jmin (a - t, 50);
    // c is the height above the folder row minus a 10-pixel gap. The home row, at most 25 high,
    // sits at its bottom. With b=50 and r=25: c=15, v=15, so the home row is at y=50.
    const auto c = (b - r) - juce::jmin (b - r, 10);
    const auto v = juce::jmin (c, 25);

    folderToggle.setBounds (50, y, t, r);
    browseButton.setBounds (50 + a - u, y, u, r);
    // The field fills what is left between the toggle and the button, less a 10-pixel gap, and
    // never goes below zero width.
    folderField.setBounds (50 + t, y, juce::jmax (0, a - t - u - 10), r);
    homeToggle.setBounds (50, 50 + c - v, a, v);
}

void DefaultFolderComponent::buttonClicked (juce::Button* button)
{
    if (button == &browseButton)
    {
        const auto folder = Dialogs::get().chooseDirectory ("Select Folder to Use",
                                                            juce::File::getSpecialLocation (juce::File::userHomeDirectory));

        // An empty result from the chooser leaves the field as it was.
        if (folder != juce::File())
            folderField.setText (folder.getFullPathName(), true);
    }
    else if (button == &homeToggle || button == &folderToggle)
    {
        // The radio group also "clicks" the toggle it turns off: only the
        // one turned on stores, so one change makes one write.
        auto& toggle = *dynamic_cast<juce::ToggleButton*> (button);

        if (! toggle.getToggleState())
            return;

        // The home toggle stores the home folder's full path. The folder toggle stores the field's
        // text as it stands.
        const auto stored = storeRinDirectory (&toggle == &homeToggle
                                                   ? juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName()
                                                   : folderField.getText());

        if (stored)
        {
            // Remembered so that a later failed write can restore this choice.
            keptToggle = &toggle;
            return;
        }

        // The box shows what was kept.
        if (keptToggle != nullptr)
            keptToggle->setToggleState (true, juce::dontSendNotification);
        else
            toggle.setToggleState (false, juce::dontSendNotification);
    }
}

// Returns true only when the session was saved. Both a failed save and any std::exception show a
// warning and return false.
bool DefaultFolderComponent::storeRinDirectory (const juce::String& directory)
{
    try
    {
        SessionConfig session;
        session.setRinDirectory (directory);

        if (const auto saved = session.save(); saved.failed())
        {
            showWarningMessage ("An error occurred",
                                FileWriteError::describe ("The default folder was not kept: the session file could not be written.",
                                                          saved));
            return false;
        }

        return true;
    }
    catch (const std::exception& error)
    {
        showWarningMessage ("An error occurred", error.what());
        return false;
    }
}
