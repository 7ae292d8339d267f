/*
 * Draws a dimming overlay with two exclusive statements on how an upload's credits were verified.
 * Clicking a toggle records its key in verificationType; confirm shows the error label when
 * nothing is ticked, otherwise posts verificationChosen to the parent and hides. Hiding clears
 * ticks and error without notification, so verificationType keeps its last value. The box is laid
 * out around getVisibleCentre, and paint re-runs resized when that centre has moved since the last
 * layout.
 */
#include "publishing/VerificationComponent.h"

#include "look/EmbeddedFonts.h"
#include "look/FocusInView.h"
#include "ui/CommandMessages.h"

namespace
{
    // Shared group ID that makes the two toggles exclusive: ticking one unticks the other.
    constexpr int verificationRadioGroup = 3295631;

    // Each piece of a statement has a fixed place beside the others; a face
    // wider than planned is squeezed a little rather than cut.
    void drawLine (juce::Graphics& g, const juce::Font& font, const juce::String& text, int x, int y, int width)
    {
        g.setFont (font);
        // One line, 10 pixels high; 0.7 is the narrowest horizontal squeeze allowed before JUCE
        // truncates instead.
        g.drawFittedText (text, x, y, width, 10, juce::Justification::centredLeft, 1, 0.7f);
    }
}

//==============================================================================
juce::Font VerificationComponent::VerificationTheme::getLabelFont (juce::Label&)
{
    return getMontserratRegularFont().withHeight (18.0f);
}

void VerificationComponent::VerificationTheme::drawTickBox (juce::Graphics& g, juce::Component& component,
                                                            float x, float y, float w, float h,
                                                            bool ticked, bool, bool, bool)
{
    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    // The frame uses tickDisabledColourId whether or not the box is ticked; the constructor sets
    // it black.
    g.drawRect (x, y, w, h, 1.0f);

    if (! ticked)
        return;

    auto tick = getTickShape (0.75f);
    // Inset 3 pixels left and right, 4 top and bottom; jmax keeps the area non-negative in tiny
    // boxes.
    const juce::Rectangle<float> area (x + 3.0f, y + 4.0f, juce::jmax (w - 6.0f, 0.0f), juce::jmax (h - 8.0f, 0.0f));
    g.setColour (component.findColour (juce::ToggleButton::tickColourId));
    g.fillPath (tick, tick.getTransformToScaleToFit (area, false));
}

//==============================================================================
VerificationComponent::VerificationComponent()
{
    keepKeysInBox (*this);
    setComponentID ("Verification");
    setLookAndFeel (&theme);

    authorizingAgentToggle.setComponentID ("Authorizing Agent");
    publishedDetailsToggle.setComponentID ("Physically Published Details");

    for (auto* toggle : { &authorizingAgentToggle, &publishedDetailsToggle })
    {
        toggle->setRadioGroupId (verificationRadioGroup);
        toggle->setClickingTogglesState (true);
        toggle->setColour (juce::ToggleButton::tickColourId, juce::Colours::black);
        toggle->setColour (juce::ToggleButton::tickDisabledColourId, juce::Colours::black);
        addAndMakeVisible (toggle);
    }

    authorizingAgentToggle.onClick = [this] { verificationType = "authorizing_agent"; };
    publishedDetailsToggle.onClick = [this] { verificationType = "published_details"; };

    okButton.setComponentID ("OK");
    okButton.onClick = [this] { confirm(); };
    addAndMakeVisible (okButton);

    cancelButton.setComponentID ("CANCEL");
    cancelButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (cancelButton);

    errorLabel.setComponentID ("Verification Error");
    errorLabel.setColour (juce::Label::textColourId, juce::Colour (0xffff0000));
    errorLabel.setJustificationType (juce::Justification::centred);
    addChildComponent (errorLabel);
}

VerificationComponent::~VerificationComponent()
{
    // Cleared before the members go, since theme is declared after, and so destroyed before, the
    // toggles and buttons that draw with it.
    setLookAndFeel (nullptr);
}

void VerificationComponent::confirm()
{
    // Ticks are checked, not verificationType, since closing clears the ticks but keeps the
    // string; a choice left from an earlier opening does not count.
    const auto chosen = authorizingAgentToggle.getToggleState() || publishedDetailsToggle.getToggleState();
    errorLabel.setVisible (! chosen);

    if (! chosen)
        return;

    // The message is posted to the parent asynchronously; with no parent nothing is posted, but
    // the overlay still closes.
    if (auto* page = getParentComponent())
        page->postCommandMessage (CommandMessages::verificationChosen);

    setVisible (false);
}

void VerificationComponent::visibilityChanged()
{
    if (! isVisible())
    {
        errorLabel.setVisible (false);
        // With dontSendNotification onClick does not run, so the recorded type stays.
        authorizingAgentToggle.setToggleState (false, juce::dontSendNotification);
        publishedDetailsToggle.setToggleState (false, juce::dontSendNotification);
    }

    // Runs on showing too, so the layout follows a visible centre that moved while hidden.
    resized();
}

//==============================================================================
void VerificationComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 127));

    const auto centre = getVisibleCentre();

    // The box follows what the viewport shows, so a scroll moves the toggles too.
    if (centre != laidOutCentre)
        resized();

    const auto cx = centre.x;
    const auto cy = centre.y;

    g.setColour (juce::Colours::white);
    // The 450 by 500 box spans cx ± 225 and cy ± 250, enclosing the buttons, which end at cy +
    // 223.
    g.fillRoundedRectangle ((float) (cx - 225), (float) (cy - 250), 450.0f, 500.0f, 30.0f);

    g.setColour (juce::Colours::black);
    g.setFont (getAlteDinFont().withHeight (44.0f));
    g.drawFittedText ("How was the information verified?", cx - 175, cy - 230, 350, 150, juce::Justification::centred, 2);

    const auto bold = getMontserratBoldFont().withHeight (18.0f);
    const auto regular = getMontserratRegularFont().withHeight (18.0f);

    // Each statement starts with its bold title and continues in regular type on the same row,
    // then wraps by hand on rows 20 pixels apart.
    drawLine (g, bold, "Authorizing Agent.", cx - 150, cy - 65, 130);
    drawLine (g, regular, "The person with the highest ", cx - 10, cy - 65, 230);
    drawLine (g, regular, "authority to authorize credits and details for ", cx - 150, cy - 45, 370);
    drawLine (g, regular, "this project has officially approved all of the  ", cx - 150, cy - 25, 370);
    drawLine (g, regular, "credits, details, and artwork in this upload for ", cx - 150, cy - 5, 370);
    drawLine (g, regular, "immediate publication.", cx - 150, cy + 15, 370);

    drawLine (g, bold, "Physically Published Details", cx - 150, cy + 55, 180);
    drawLine (g, regular, "The information was", cx + 40, cy + 55, 180);
    drawLine (g, regular, "entered from officially published information", cx - 150, cy + 75, 370);
    drawLine (g, regular, "on a physical product in your possession.", cx - 150, cy + 95, 370);
}

void VerificationComponent::resized()
{
    const auto centre = getVisibleCentre();
    // Remembered so paint can tell when the visible centre has moved since this layout.
    laidOutCentre = centre;

    const auto cx = centre.x;
    const auto cy = centre.y;

    // Each toggle is 30 pixels tall around its statement's first row, starting 40 pixels left of
    // the text, where its tick box is drawn.
    authorizingAgentToggle.setBounds (cx - 190, cy - 75, 410, 30);
    publishedDetailsToggle.setBounds (cx - 190, cy + 45, 410, 30);
    // The error takes two lines below the second statement's last line.
    errorLabel.setBounds (cx - 200, cy + 112, 400, 40);
    okButton.setBounds (cx - 125, cy + 158, 250, 30);
    cancelButton.setBounds (cx - 125, cy + 193, 250, 30);
}
