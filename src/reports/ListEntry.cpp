/*
 * Lays out and paints one row of a list. The constructor installs the member theme, listens to the
 * actions box and adds the export button and icon as visible children. resized() works left to
 * right: the icon, or any leading components, each get a square cell the row's height; the actions
 * box or the export button takes a block of up to 150 points at the right end; and the labels
 * share what remains. Each gap and width is clamped, so a narrow row shrinks cells down to zero
 * width rather than overlapping.
 */
#include "reports/ListEntry.h"

#include "look/ThemePalette.h"
#include "look/VellumArtwork.h"

ListEntry::ListEntry (bool isShaded, bool withActionsBox, bool withExportButton)
    : icon (VellumArtwork::recordingIconSvg(), VellumArtwork::recordingIconSvg(), VellumArtwork::recordingIconSvg(), false),
      showActionsBox (withActionsBox),
      showExportButton (withExportButton),
      shaded (isShaded)
{
    // The theme is a member, so the destructor must clear this pointer before the member is
    // destroyed.
    setLookAndFeel (&theme);

    actionsBox.addListener (this);

    exportButton.setComponentID ("Export Report");
    // The caption's outline takes the row's background colour, shaded grey or white, so the
    // outline blends into the row.
    exportButton.getCaption().setColour (juce::Label::outlineColourId, shaded ? shadedColour() : ThemePalette::white());
    addAndMakeVisible (exportButton);

    icon.setComponentID ("Recording");
    addAndMakeVisible (icon);
}

ListEntry::~ListEntry()
{
    // Cleared here so the component never refers to the theme after the theme has been destroyed.
    setLookAndFeel (nullptr);
}

void ListEntry::addLabel (juce::Component& label)
{
    labels.add (&label);
    addAndMakeVisible (label);
}

void ListEntry::comboBoxChanged (juce::ComboBox* box)
{
    // Resets the box to no selection without notifying, so the box shows no item afterwards and
    // the next pick, even of the same item, is again a change.
    box->setSelectedId (0, juce::dontSendNotification);
}

void ListEntry::paint (juce::Graphics& g)
{
    if (shaded)
        g.fillAll (shadedColour());
}

void ListEntry::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto x = juce::jmin (w, 10);

    auto placeCell = [&] (juce::Component& cell)
    {
        const auto side = juce::jmin (w - x, h);
        cell.setBounds (x, 0, side, h);
        x += side;
        x += juce::jmin (w - x, 10);
    };

    // The icon is shown only when no leading components take its place.
    icon.setVisible (leadingComponents.isEmpty());

    if (leadingComponents.isEmpty())
        placeCell (icon);
    else
        for (auto* leading : leadingComponents)
            placeCell (*leading);

    const auto available = w - x;
    auto labelSpace = available;

    if (showActionsBox || showExportButton)
    {
        const auto block = juce::jmin (available, 150);
        juce::Component& shown = showActionsBox ? static_cast<juce::Component&> (actionsBox)
                                                : static_cast<juce::Component&> (exportButton);
        // Example: w = 400, h = 40 and the icon takes 10 to 50, so x = 60 and available = 340. The
        // block is 150, and the control is inset by 10 on every side to (260, 10, 130, 20).
        // labelSpace becomes 190.
        shown.setBounds (x + (available - block) + 10, 10,
                         block > 20 ? block - 20 : 0,
                         h > 20 ? h - 20 : 0);
        labelSpace = available - block;
    }

    if (labels.isEmpty())
        return;

    // Continuing the example with two labels: labelX = 90, rest = 160 and share = 80. The first
    // label is 80 wide, then the gap leaves rest = 70, so the last label is cut to 70 by the gaps.
    auto labelX = x + juce::jmin (labelSpace, 30);
    auto rest = x + labelSpace - labelX;
    const auto share = rest / labels.size();

    for (auto* label : labels)
    {
        const auto width = juce::jmin (rest, share);
        label->setBounds (labelX, 0, width, h);
        labelX += width;
        rest -= width;
        const auto gap = juce::jmin (rest, 10);
        labelX += gap;
        rest -= gap;
    }
}
