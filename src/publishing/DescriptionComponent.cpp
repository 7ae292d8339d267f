/*
 * Runs the overlay in which a release's description is edited. showFor fills the heading and the
 * editor and shows the overlay. Save first tells the listener passed to the constructor, then
 * hides the overlay; Cancel empties the editor and hides it. The white box is centred in whatever
 * part of the overlay the enclosing viewport shows, and paint lays the children out again whenever
 * that part has moved since the last resized().
 */
#include "publishing/DescriptionComponent.h"

#include "look/BrdlViewportChild.h"
#include "look/EmbeddedFonts.h"
#include "look/FocusInView.h"
#include "look/ThemePalette.h"

DescriptionComponent::DescriptionComponent (juce::Button::Listener* saveListener)
{
    setComponentID ("Description");

    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, ThemePalette::text());
    titleLabel.setFont (getMontserratSemiBoldFont().withHeight (18.0f));
    addAndMakeVisible (titleLabel);

    editor.setComponentID ("Description Text");
    addAndMakeVisible (editor);

    saveButton.setComponentID ("Save");
    saveButton.addListener (saveListener);
    // This only hides the overlay and leaves the text in the editor. JUCE calls the button's
    // listeners before onClick, so the save listener can still read getText().
    saveButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (saveButton);

    cancelButton.setComponentID ("CANCEL");
    cancelButton.onClick = [this] { discardAndClose(); };
    addAndMakeVisible (cancelButton);

    keepKeysInBox (*this);
}

void DescriptionComponent::showFor (const juce::String& title, const juce::String& artist, const juce::String& description)
{
    releaseTitle = title;
    releaseArtist = artist;
    // Two releases may share a title: the artist tells which one this is.
    titleLabel.setText ("Edit description for '" + title + "' "
                            + (artist.isEmpty() ? juce::String ("(no artist)") : "by " + artist) + ":",
                        juce::dontSendNotification);
    editor.setText (description, juce::dontSendNotification);
    // toFront (false) brings the overlay above its siblings without taking keyboard focus.
    toFront (false);
    setVisible (true);
    // Called directly because showing the overlay need not change its size, yet the page may have
    // scrolled since the box was last placed.
    resized();
}

void DescriptionComponent::discardAndClose()
{
    // After a cancel, getText() returns an empty string until showFor sets new text.
    editor.clear();
    setVisible (false);
}

juce::Rectangle<int> DescriptionComponent::visibleArea() const
{
    // With many rows the overlay is far taller than the window: the box goes
    // where the page's viewport shows the overlay, where the user is looking.
    if (auto* viewport = findEnclosingViewport (*this))
    {
        if (auto* viewed = viewport->getViewedComponent())
        {
            // The viewport's view area is given in the viewed component's coordinates. It is
            // converted into this overlay's coordinates and then clipped to the overlay.
            const auto shown = getLocalArea (viewed, viewport->getViewArea()).getIntersection (getLocalBounds());

            if (! shown.isEmpty())
                return shown;
        }
    }

    return getLocalBounds();
}

juce::Rectangle<int> DescriptionComponent::boxBounds() const
{
    const auto area = visibleArea();
    // The box keeps 50 pixels spare and is never taller than roomForBox - 50. A 300-pixel view
    // gives min (250, 400) = 250, and an 800-pixel view gives 400. The width is always 450.
    const auto height = juce::jmin (area.getHeight() - 50, roomForBox - 50);
    return area.withSizeKeepingCentre (450, juce::jmax (0, height));
}

void DescriptionComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 127));

    // The page was scrolled since the box was placed: it follows the view.
    const auto box = boxBounds();

    // laidOutBox holds the box from the last layout. When the two differ, the children move to the
    // new box before it is drawn.
    if (box != laidOutBox)
        resized();

    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (box.toFloat(), 30.0f);
}

void DescriptionComponent::resized()
{
    const auto box = boxBounds();
    laidOutBox = box;
    const auto top = box.getY();
    const auto cx = box.getCentreX();
    const auto b = box.getHeight();

    titleLabel.setBounds (cx - 220, top + 25, 440, 75);
    // For a box 400 high, the editor spans top+110 to top+290 and the buttons span top+325 to
    // top+375. Below 220 the editor's height is clamped to 0.
    editor.setBounds (cx - 210, top + 110, 420, juce::jmax (0, b - 220));
    saveButton.setBounds (cx - 145, top + b - 75, 100, 50);
    cancelButton.setBounds (cx + 45, top + b - 75, 100, 50);
}
