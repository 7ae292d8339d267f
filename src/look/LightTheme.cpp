/*
 * The shared light look and feel. The constructor fills the colour table from ThemePalette. Fonts
 * resolve through getTypefaceForFont to the embedded faces, or else to an installed face, with a
 * substitute for a missing Arial. Button backgrounds chain getButtonBounds, getButtonBaseColour,
 * getLightButtonColour and fillSquareButton, so derived themes can reuse each step. Title-bar
 * buttons are image buttons whose images are drawn from paths; positionDocumentWindowButtons
 * redraws the maximise images on every layout. The theme also supplies the alert window, the focus
 * ring and a caret that blinks only while its field is focused.
 */
#include "look/LightTheme.h"
#include "look/DisplayText.h"

#include "look/BrdlColourButton.h"
#include "look/BrdlComboBox.h"
#include "look/BrdlLabel.h"
#include "look/ComboBoxesWithLabel.h"
#include "look/EmbeddedFonts.h"
#include "look/LabelledEditor.h"
#include "look/MessageBoxWindow.h"
#include "look/RequiredComboBox.h"
#include "look/ThemePalette.h"

namespace
{
    //==============================================================================
    // The title-bar buttons are drawn from paths at run time, so the program
    // carries no image files for them.
    constexpr int titleButtonWidth = 45;
    // The image size. setTitleButtonImages lets the button rescale it, keeping proportions, when
    // positionDocumentWindowButtons sets the button's bounds.
    constexpr int titleButtonHeight = 29;

    // restore is used only by positionDocumentWindowButtons, for a maximise button whose toggle
    // state is on.
    enum class Glyph { close, minimise, maximise, restore };

    juce::Path makeGlyph (Glyph glyph)
    {
        // A 10x10 box centred in the 45x29 image, whose centre is (22.5, 14.5). The half-pixel
        // origin puts 1-pixel strokes on pixel centres, so they stay sharp.
        const juce::Rectangle<float> box (17.5f, 9.5f, 10.0f, 10.0f);
        juce::Path path;

        switch (glyph)
        {
            // Two separate subpaths, so the diagonals are not joined into one line.
            case Glyph::close:
                path.startNewSubPath (box.getTopLeft());
                path.lineTo (box.getBottomRight());
                path.startNewSubPath (box.getTopRight());
                path.lineTo (box.getBottomLeft());
                break;

            case Glyph::minimise:
                path.startNewSubPath (box.getX(), box.getCentreY());
                path.lineTo (box.getRight(), box.getCentreY());
                break;

            case Glyph::maximise:
                path.addRectangle (box);
                break;

            // The front window is the box less 2 pixels at the top and right: (17.5, 11.5, 8, 8).
            // The open path then traces the back window peeking out above and to the right: up
            // from (19.5, 11.5) to (19.5, 9.5), across to (27.5, 9.5), down to (27.5, 17.5) and
            // back left to x=25.5.
            case Glyph::restore:
            {
                const auto front = box.withTrimmedTop (2.0f).withTrimmedRight (2.0f);
                path.addRectangle (front);
                path.startNewSubPath (front.getX() + 2.0f, front.getY());
                path.lineTo (front.getX() + 2.0f, box.getY());
                path.lineTo (box.getRight(), box.getY());
                path.lineTo (box.getRight(), front.getBottom() - 2.0f);
                path.lineTo (front.getRight(), front.getBottom() - 2.0f);
                break;
            }
        }

        return path;
    }

    juce::Image makeTitleButtonImage (Glyph glyph, juce::Colour ground)
    {
        // The last argument clears the new image, then the whole ground is filled, so no
        // transparent pixels remain under the white glyph.
        juce::Image image (juce::Image::ARGB, titleButtonWidth, titleButtonHeight, true);
        juce::Graphics g (image);
        g.fillAll (ground);
        g.setColour (juce::Colours::white);
        g.strokePath (makeGlyph (glyph), juce::PathStrokeType (1.0f));
        return image;
    }

    struct TitleButtonImages
    {
        juce::Image normal, over, down;
    };

    // Normal, mouse-over and pressed images, all with a white glyph. Only the close button gets
    // red grounds when hovered and pressed; the others use palette greys.
    TitleButtonImages imagesFor (Glyph glyph)
    {
        const auto black = ThemePalette::black();

        if (glyph == Glyph::close)
            return { makeTitleButtonImage (glyph, black),
                     makeTitleButtonImage (glyph, juce::Colours::red),
                     makeTitleButtonImage (glyph, juce::Colour (0xffc00000)) };

        return { makeTitleButtonImage (glyph, black),
                 makeTitleButtonImage (glyph, ThemePalette::dark()),
                 makeTitleButtonImage (glyph, ThemePalette::headerGrey()) };
    }

    void setTitleButtonImages (juce::ImageButton& button, const TitleButtonImages& images)
    {
        // The flags resize the button to the image now, rescale the images when the button's size
        // changes, and keep their proportions. Opacity 1 with transparent overlay colours draws
        // each image unchanged.
        button.setImages (true, true, true,
                          images.normal, 1.0f, juce::Colours::transparentBlack,
                          images.over, 1.0f, juce::Colours::transparentBlack,
                          images.down, 1.0f, juce::Colours::transparentBlack);
    }
}

//==============================================================================
LightTheme::LightTheme()
{
    const auto white = ThemePalette::white();
    const auto text = ThemePalette::text();
    const auto accent = ThemePalette::accent();

    setColour (juce::TextButton::buttonColourId, white);
    // The on and off colours are both white, so this theme does not show a toggled text button by
    // its colour; LightNoOverlay adds the accent tint for that.
    setColour (juce::TextButton::buttonOnColourId, white);
    setColour (juce::TextButton::textColourOffId, text);
    setColour (juce::TextButton::textColourOnId, text);
    setColour (juce::ToggleButton::textColourId, text);
    setColour (juce::ToggleButton::tickColourId, accent);
    setColour (juce::ToggleButton::tickDisabledColourId, text);
    setColour (juce::TextEditor::backgroundColourId, white);
    setColour (juce::TextEditor::textColourId, text);
    setColour (juce::ScrollBar::thumbColourId, accent);
    setColour (juce::ScrollBar::trackColourId, white);
    setColour (juce::ScrollBar::backgroundColourId, white);
    setColour (juce::ComboBox::backgroundColourId, white);
    setColour (juce::ComboBox::textColourId, text);
    setColour (juce::ComboBox::arrowColourId, accent);
    setColour (juce::PopupMenu::backgroundColourId, white);
    setColour (juce::PopupMenu::textColourId, text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accent);
    setColour (juce::PopupMenu::highlightedTextColourId, ThemePalette::offWhite());
    setColour (juce::Label::backgroundColourId, white);
    setColour (juce::Label::textColourId, text);

    // Fonts that name no face then ask for "Montserrat", which findTypefaceFor can map to the
    // embedded face.
    setDefaultSansSerifTypefaceName ("Montserrat");
}

juce::Font LightTheme::getColourButtonFont()
{
    return getAlteDinFont().withHeight (20.0f);
}

bool LightTheme::isColourButton (const juce::Button& button)
{
    // The cast also matches classes derived from BrdlColourButton.
    return dynamic_cast<const BrdlColourButton*> (&button) != nullptr;
}

namespace
{
    // Debian ships no Arial, and FreeType's font list knows no substitutes:
    // the face would come out empty. Liberation Sans and URW's Nimbus Sans
    // (which the set-up installs) are drawn to Arial's widths.
    juce::Font withInstalledFamily (juce::Font font)
    {
        // Fonts naming any other face pass through unchanged. For Arial, the installed face list
        // is queried on every call.
        if (font.getTypefaceName() != "Arial")
            return font;

        const auto installed = juce::Font::findAllTypefaceNames();

        if (installed.contains ("Arial"))
            return font;

        // Liberation Sans is tried first. If neither face is installed, the font keeps asking for
        // Arial.
        for (auto* twin : { "Liberation Sans", "Nimbus Sans" })
        {
            if (installed.contains (twin))
            {
                font.setTypefaceName (twin);
                break;
            }
        }

        return font;
    }
}

juce::Typeface::Ptr LightTheme::findTypefaceFor (juce::LookAndFeel& look, const juce::Font& font)
{
    if (auto embedded = findEmbeddedTypeface (font))
        return embedded;

    // The explicitly qualified call is not virtual. It reaches the framework's lookup even when
    // look is a LightTheme, whose own override calls back into this function and would otherwise
    // recurse without end.
    return look.juce::LookAndFeel::getTypefaceForFont (withInstalledFamily (font));
}

juce::Typeface::Ptr LightTheme::getTypefaceForFont (const juce::Font& font)
{
    // The lookup is a static helper so that themes not derived from LightTheme can resolve fonts
    // the same way.
    return findTypefaceFor (*this, font);
}

//==============================================================================
juce::Rectangle<float> LightTheme::getButtonBounds (const juce::Button& button)
{
    // For a 100x30 button this gives (0.5, 0.5, 99, 29). A 1-pixel outline on it then covers
    // pixels 0..99 and 0..29 exactly. jmax keeps a zero-sized button from giving width -1.
    return { 0.5f, 0.5f, (float) juce::jmax (0, button.getWidth() - 1), (float) juce::jmax (0, button.getHeight() - 1) };
}

juce::Colour LightTheme::getButtonBaseColour (const juce::Button& button, juce::Colour backgroundColour)
{
    // hasKeyboardFocus(true) also counts focus held by a child. Saturation is multiplied by 1.3
    // while focused and by 0.9 otherwise; alpha is halved while disabled.
    return backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                           .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
}

juce::Colour LightTheme::getLightButtonColour (const juce::Button& button, juce::Colour backgroundColour,
                                               bool isMouseOver, bool isButtonDown)
{
    const auto base = getButtonBaseColour (button, backgroundColour);

    // The pressed state is checked first, since the mouse is normally also over a pressed button.
    // contrasting() moves the colour toward black or white, whichever contrasts more.
    if (isButtonDown)
        return base.contrasting (0.1f);

    if (isMouseOver)
        return base.contrasting (0.05f);

    return base;
}

void LightTheme::fillSquareButton (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour fill, juce::Colour outline)
{
    g.setColour (fill);
    g.fillRect (bounds);
    g.setColour (outline);
    g.drawRect (bounds, 1.0f);
}

void LightTheme::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                       bool isMouseOver, bool isButtonDown)
{
    const auto base = getLightButtonColour (button, backgroundColour, isMouseOver, isButtonDown);
    // The outline takes the fill colour, so the base theme shows no frame. LightNoOverlay passes
    // white instead.
    fillSquareButton (g, getButtonBounds (button), base, base);
}

juce::Font LightTheme::getTextButtonFont (juce::TextButton& button, int)
{
    // The button height is ignored. Colour buttons use the DIN face at 20, and every other text
    // button uses Montserrat Regular 14.
    if (isColourButton (button))
        return getColourButtonFont();

    return getMontserratRegularFont().withHeight (14.0f);
}

void LightTheme::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOver, bool isButtonDown)
{
    // fontSize only sizes the tick box; the caption is always drawn in Bold 18. For h=30, fontSize
    // is 15 and the box is 16.5 wide. For h=16 it is 12 and 13.2. The box sits 4 pixels from the
    // left and is centred vertically.
    const auto fontSize = juce::jmin (15.0f, (float) button.getHeight() * 0.75f);
    const auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), isMouseOver, isButtonDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (getMontserratBoldFont().withHeight (18.0f));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // The text starts 10 pixels after the rounded box width (17 + 10 = 27 for h=30) and may wrap
    // to 10 lines.
    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 10).withTrimmedRight (2),
                      juce::Justification::centredLeft, 10);
}

void LightTheme::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                              bool ticked, bool, bool, bool)
{
    const juce::Rectangle<float> box (x, y, w, h);
    // The frame always uses tickDisabledColourId (the text colour set in the constructor),
    // whatever the enabled state. The last three flags are ignored.
    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));

    if (! ticked)
    {
        g.drawRoundedRectangle (box, 4.0f, 1.0f);
        return;
    }

    // A ticked box gets a 2-pixel frame instead of 1, and the tick is drawn in the accent colour.
    g.drawRoundedRectangle (box, 4.0f, 2.0f);

    // The tick area is inset 3 pixels at each side and 4 at top and bottom; a 16.5 box gives
    // 10.5x8.5. jmax stops tiny boxes from going negative.
    const juce::Rectangle<float> tickArea (x + 3.0f, y + 4.0f, juce::jmax (0.0f, w - 6.0f), juce::jmax (0.0f, h - 8.0f));
    const auto tick = getTickShape (0.75f);
    g.setColour (component.findColour (juce::ToggleButton::tickColourId));
    // With preserveProportions false, the tick is stretched to fill the area exactly.
    g.fillPath (tick, tick.getTransformToScaleToFit (tickArea, false));
}

//==============================================================================
juce::Font LightTheme::getAlertWindowFont()
{
    return getMontserratRegularFont().withHeight (16.0f);
}

juce::AlertWindow* LightTheme::createAlertWindow (const juce::String& title, const juce::String& message,
                                                  const juce::String& button1, const juce::String& button2,
                                                  const juce::String& button3, juce::MessageBoxIconType iconType,
                                                  int numButtons, juce::Component* associatedComponent)
{
    // numButtons is clamped to 1..3, and the names from that index on are dropped. For 2, button3
    // is removed; for 0 or less, only button1 stays. The new window is returned for the caller to
    // own.
    juce::StringArray buttons { button1, button2, button3 };
    buttons.removeRange (juce::jlimit (1, 3, numButtons), 3);
    return new MessageBoxWindow (title, message, buttons, iconType, associatedComponent);
}

void LightTheme::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                               juce::TextLayout& textLayout)
{
    // As the framework draws it, except that the icon stays inside the column
    // that the window keeps free for it left of the text, never beneath it.
    constexpr int iconColumn = 80;
    constexpr float cornerSize = 4.0f;

    // The 2-pixel stroke is centred on the window edge. The fill below covers all but its outer
    // pixel, leaving about a 1-pixel border.
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced (1);
    // Clipping to the inset bounds keeps the icon and text from drawing over that border.
    g.reduceClipRegion (bounds);
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    auto textLeft = bounds.getX();

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // The icon sits in the 80-pixel column, at (16, 28), 48x44. Warning boxes get a rounded
        // triangle with '!'. Info boxes get a circle with 'i', and any other icon type a circle
        // with '?'.
        const juce::Rectangle<float> iconArea (16.0f, 28.0f, 48.0f, 44.0f);
        juce::Path icon;
        juce::juce_wchar character = '!';
        juce::Colour colour (0x66ff2a00);

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            icon.addTriangle (iconArea.getCentreX(), iconArea.getY(), iconArea.getRight(), iconArea.getBottom(),
                              iconArea.getX(), iconArea.getBottom());
            icon = icon.createPathWithRoundedCorners (4.0f);
        }
        else
        {
            character = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
            colour = juce::Colour (0xff00b0b9).withAlpha (0.4f);
            // A 44x44 circle centred in the 48x44 area.
            icon.addEllipse (iconArea.withSizeKeepingCentre (44.0f, 44.0f));
        }

        juce::GlyphArrangement mark;
        // The character is 0.6 of 44 = 26.4 high, fitted into the lower 0.8 of the area, starting
        // 8.8 pixels below its top.
        mark.addFittedText (getMontserratBoldFont().withHeight (iconArea.getHeight() * 0.6f), juce::String::charToString (character),
                            iconArea.getX(), iconArea.getY() + iconArea.getHeight() * 0.2f,
                            iconArea.getWidth(), iconArea.getHeight() * 0.8f, juce::Justification::centred, 1);
        mark.createPath (icon);
        // Even-odd filling makes the character's outline, added to the same path, cut a hole
        // through the shape instead of filling over it.
        icon.setUsingNonZeroWinding (false);

        g.setColour (colour);
        g.fillPath (icon);
        textLeft += iconColumn;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The textArea argument is ignored. Text starts 30 pixels down and stops 20 pixels above the
    // height of the button row.
    textLayout.draw (g, juce::Rectangle<int> (textLeft, 30, bounds.getWidth(),
                                              bounds.getHeight() - getAlertWindowButtonHeight() - 20).toFloat());
}

std::unique_ptr<juce::FocusOutline> LightTheme::createFocusOutlineForComponent (juce::Component&)
{
    // Every component gets the same ring, whichever component it is.
    return createFocusRing();
}

std::unique_ptr<juce::FocusOutline> LightTheme::createFocusRing()
{
    struct Ring final : public juce::FocusOutline::OutlineWindowProperties
    {
        juce::Rectangle<int> getOutlineBounds (juce::Component& focused) override
        {
            // Around the control where its parent leaves room, else over its
            // own edge: a ring the parent cut off would show as a sliver.
            auto bounds = focused.getScreenBounds().expanded (3);

            // For a control flush with its parent's left edge, the 3-pixel left extension is cut
            // off, so the ring's left side is drawn over the control itself.
            if (auto* parent = focused.getParentComponent())
                bounds = bounds.getIntersection (parent->getScreenBounds());

            return bounds;
        }

        void drawOutline (juce::Graphics& g, int width, int height) override
        {
            // The accent ring, lined inside with the text colour so that it
            // also shows on a control of the accent colour.
            const auto area = juce::Rectangle<float> ((float) width, (float) height);
            // The 2-pixel accent stroke fills the outer pixels 0..2, and the 1-pixel text-colour
            // line fills 2..3. Together they use the 3 pixels that getOutlineBounds adds.
            g.setColour (ThemePalette::accent());
            g.drawRoundedRectangle (area.reduced (1.0f), 3.0f, 2.0f);
            g.setColour (ThemePalette::text());
            g.drawRoundedRectangle (area.reduced (2.5f), 2.0f, 1.0f);
        }
    };

    // The FocusOutline takes ownership of the Ring and asks it for bounds and drawing.
    return std::make_unique<juce::FocusOutline> (std::make_unique<Ring>());
}

juce::Font LightTheme::getFittedComboBoxFont (const juce::Label& label)
{
    constexpr float largest = 16.0f, smallest = 12.0f;
    const auto font = getMontserratRegularFont().withHeight (largest);
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    const auto available = (float) area.getWidth();
    // Widths are measured at 16. For available=140 and needed=160, the one-line size is floor(16 *
    // 140 / 160) = 14.
    const auto needed = font.getStringWidthFloat (label.getText());

    // A label with no usable width keeps the 16 font; shrinking could not help it.
    if (needed <= available || available <= 0.0f)
        return font;

    const auto oneLine = juce::jmax (smallest, std::floor (largest * available / needed));

    // Text width need not scale exactly with height, so the reduced size is measured again before
    // it is accepted.
    if (font.withHeight (oneLine).getStringWidthFloat (label.getText()) <= available)
        return font.withHeight (oneLine);

    // Two lines of at most the smallest size, as high as the box allows.
    return font.withHeight (juce::jlimit (9.0f, smallest, std::floor ((float) area.getHeight() / 2.0f)));
}

juce::Font LightTheme::getPopupMenuFont()
{
    // The only font here set by point height; the others use pixel height.
    return getMontserratRegularFont().withPointHeight (14.0f);
}

juce::Font LightTheme::getComboBoxFont (juce::ComboBox&)
{
    return getMontserratRegularFont().withHeight (14.0f);
}

juce::Font LightTheme::getLabelFont (juce::Label& label)
{
    // Labels inside fields (combo-box text, the labels of labelled fields and
    // the "*" of a BrdlLabel) are smaller than labels standing on a page.
    const auto* parent = label.getParentComponent();

    // Labels of a combo box return here, before the test below.
    if (dynamic_cast<const juce::ComboBox*> (parent) != nullptr)
        return getFittedComboBoxFont (label);

    // These are exact template instances, so ComboBoxesWithLabel with any other box type falls
    // through to the page-label font.
    const auto isInsideField = dynamic_cast<const juce::ComboBox*> (parent) != nullptr
                            || dynamic_cast<const ComboBoxesWithLabel<BrdlComboBox>*> (parent) != nullptr
                            || dynamic_cast<const ComboBoxesWithLabel<RequiredComboBox>*> (parent) != nullptr
                            || dynamic_cast<const LabelledEditor*> (parent) != nullptr
                            || dynamic_cast<const BrdlLabel*> (parent) != nullptr;

    if (isInsideField)
        return getMontserratRegularFont().withHeight (16.0f);

    return getMontserratSemiBoldFont().withHeight (20.0f);
}

//==============================================================================
void LightTheme::fillResizableWindowBackground (juce::Graphics& g, int, int, const juce::BorderSize<int>&,
                                                juce::ResizableWindow&)
{
    // The window background is filled with the dark palette colour, whatever the border or size.
    g.fillAll (ThemePalette::dark());
}

// An empty body, so resizable windows are drawn without a border.
void LightTheme::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                            juce::ResizableWindow&)
{
}

void LightTheme::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                             int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                             bool drawTitleTextOnLeft)
{
    // Nothing is drawn for a zero-width or zero-height title bar.
    if (w * h == 0)
        return;

    g.fillAll (ThemePalette::black());

    const auto isActive = window.isActiveWindow();
    auto textW = getMontserratRegularFont().withHeight (18.0f).getStringWidth (window.getName());
    auto iconW = 0;
    auto iconH = 0;

    if (icon != nullptr && icon->getHeight() > 0)
    {
        iconH = 14;
        // The icon is scaled to 14 pixels high, plus a 4-pixel gap: a 32x32 icon gives iconW = 18.
        iconW = icon->getWidth() * 14 / icon->getHeight() + 4;
    }

    textW = juce::jmin (titleSpaceW, textW + iconW);
    auto textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);

    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (icon != nullptr && iconH > 0)
    {
        // The icon is drawn at 0.6 opacity while the window is inactive.
        g.setOpacity (isActive ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        textX += iconW;
        textW -= iconW;
    }

    // A text colour set on the window or on this theme wins. Otherwise the colour is contrasted
    // against the window background, more strongly when the window is active.
    if (window.isColourSpecified (juce::DocumentWindow::textColourId) || isColourSpecified (juce::DocumentWindow::textColourId))
        g.setColour (window.findColour (juce::DocumentWindow::textColourId));
    else
        g.setColour (window.findColour (juce::ResizableWindow::backgroundColourId).contrasting (isActive ? 0.7f : 0.4f));

    g.setFont (getMontserratRegularFont().withHeight (16.0f));
    g.drawText (window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}

juce::Button* LightTheme::createDocumentWindowButton (int buttonType)
{
    // A button type other than the three listed keeps an image button with no images. The caller
    // owns the returned button.
    auto* button = new juce::ImageButton (juce::String());

    switch (buttonType)
    {
        case juce::DocumentWindow::closeButton:     setTitleButtonImages (*button, imagesFor (Glyph::close)); break;
        case juce::DocumentWindow::minimiseButton:  setTitleButtonImages (*button, imagesFor (Glyph::minimise)); break;
        case juce::DocumentWindow::maximiseButton:  setTitleButtonImages (*button, imagesFor (Glyph::maximise)); break;
        default: break;
    }

    return button;
}

void LightTheme::positionDocumentWindowButtons (juce::DocumentWindow&, int x, int y, int w, int h,
                                                juce::Button* minimiseButton, juce::Button* maximiseButton,
                                                juce::Button* closeButton, bool positionTitleBarButtonsOnLeft)
{
    // The maximise images are replaced on every layout, so they follow the button's current toggle
    // state.
    if (auto* maximise = dynamic_cast<juce::ImageButton*> (maximiseButton))
    {
        if (maximise->getToggleState())
        {
            // Full screen: one restore image for normal and pressed, a lighter
            // ground under the mouse.
            const auto restore = makeTitleButtonImage (Glyph::restore, ThemePalette::black());
            setTitleButtonImages (*maximise, { restore, makeTitleButtonImage (Glyph::restore, ThemePalette::dark()), restore });
        }
        else
        {
            setTitleButtonImages (*maximise, imagesFor (Glyph::maximise));
        }
    }

    // Buttons are laid out from the outer edge inward, 45 pixels apart. On the right: close at
    // x+w-45, maximise at x+w-90, minimise at x+w-135. On the left: close, minimise, maximise from
    // x.
    const auto step = positionTitleBarButtonsOnLeft ? titleButtonWidth : -titleButtonWidth;
    auto buttonX = positionTitleBarButtonsOnLeft ? x : x + w - titleButtonWidth;

    juce::Button* order[] = { closeButton,
                              positionTitleBarButtonsOnLeft ? minimiseButton : maximiseButton,
                              positionTitleBarButtonsOnLeft ? maximiseButton : minimiseButton };

    for (auto* button : order)
    {
        // A missing button is skipped without leaving a gap for it.
        if (button == nullptr)
            continue;

        // Each button is as high as the title bar; the width is always titleButtonWidth, whatever
        // w is.
        button->setBounds (buttonX, y, titleButtonWidth, h);
        buttonX += step;
    }
}

void LightTheme::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Label drawing is delegated, passing this theme so that its fonts and colours are used.
    DisplayText::drawLabel (*this, g, label);
}

//==============================================================================
LightTheme::RestingCaret::RestingCaret (juce::Component* keyFocusOwner)
    : juce::CaretComponent (keyFocusOwner), owner (keyFocusOwner)
{
    // The timer is a member, so it stops when the caret is destroyed and the captured this can
    // never outlive the caret.
    blink.onTick = [this] { tick(); };
}

void LightTheme::RestingCaret::setCaretPosition (const juce::Rectangle<int>& characterArea)
{
    // Called on every move of the caret and when the field gains or loses
    // the focus: the blinking starts here, and rests in a field without it.
    if (hasFocus())
        blink.startTimer (380);
    else
        blink.stopTimer();

    setVisible (isShown());
    // The caret is a 2-pixel-wide bar at the left of the character cell.
    setBounds (characterArea.withWidth (2));
}

bool LightTheme::RestingCaret::hasFocus() const
{
    // With no owner the caret counts as focused, so it always blinks.
    return owner == nullptr || owner->hasKeyboardFocus (false);
}

bool LightTheme::RestingCaret::isShown() const
{
    // A field that keeps the focus under a modal box goes on blinking,
    // hidden: nothing else would restart it when the box closes.
    return hasFocus() && (owner == nullptr || ! owner->isCurrentlyBlockedByAnotherModalComponent());
}

// Each 380 ms tick flips visibility, giving a 760 ms blink. A caret that lost focus without a
// setCaretPosition call stops its own timer here.
void LightTheme::RestingCaret::tick()
{
    if (! hasFocus())
    {
        blink.stopTimer();
        setVisible (false);
        return;
    }

    // While a modal box blocks the field, isShown() is false, so each tick hides the caret and the
    // timer keeps running.
    setVisible (isShown() && ! isVisible());
}

juce::CaretComponent* LightTheme::createCaretComponent (juce::Component* keyFocusOwner)
{
    return createRestingCaret (keyFocusOwner);
}

juce::CaretComponent* LightTheme::createRestingCaret (juce::Component* keyFocusOwner)
{
    // The new caret is returned for the text field to own.
    return new RestingCaret (keyFocusOwner);
}
