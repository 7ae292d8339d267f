#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of nearly every page and widget: white surfaces, dark grey text,
    the blue accent, square buttons, Montserrat text and a black title bar
    whose buttons are images. Page themes derive from it and change only what
    they need.

    It also maps the font names it uses to the faces compiled into the
    program, because FreeType does not register fonts created from memory;
    installed as the default look and feel it makes every plain font that
    names "Montserrat" (or nothing) draw in the embedded face. */
class LightTheme : public juce::LookAndFeel_V4
{
public:
    LightTheme();

    /** The font of every BrdlColourButton: the DIN-style face at height 20. */
    static juce::Font getColourButtonFont();

    /** True for the buttons that draw their caption in getColourButtonFont. */
    static bool isColourButton (const juce::Button& button);

    /** The embedded face that a font names, else what the framework's look
        and feel finds; DarkTheme resolves its fonts through this too. */
    static juce::Typeface::Ptr findTypefaceFor (juce::LookAndFeel& look, const juce::Font& font);

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOver, bool isButtonDown) override;
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isMouseOver, bool isButtonDown) override;

    juce::Font getAlertWindowFont() override;

    /** Every message box and question is a MessageBoxWindow: it stays within
        the screen whatever the length of its text, and answers to the keys. */
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;

    /** The keyboard focus is shown by a ring around the focused control. */
    std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component& component) override;

    /** The ring that every theme draws around the control holding the keyboard
        focus: a blue outline just outside the control's bounds. */
    static std::unique_ptr<juce::FocusOutline> createFocusRing();

    /** Text carets blink only in the field that holds the keyboard focus. */
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    /** The caret of every theme: it blinks while its field holds the keyboard
        focus, and otherwise rests (the framework's own keeps a timer running
        in every text field, focused or not, for as long as the field lives). */
    static juce::CaretComponent* createRestingCaret (juce::Component* keyFocusOwner);

    /** The caret that createRestingCaret() makes. It blinks with a timer of
        its own, so that the framework's (which never stops) is never started. */
    class RestingCaret final : public juce::CaretComponent
    {
    public:
        explicit RestingCaret (juce::Component* keyFocusOwner);

        void setCaretPosition (const juce::Rectangle<int>& characterArea) override;

        /** True while the caret blinks. */
        bool isBlinking() const { return blink.isTimerRunning(); }

    private:
        bool hasFocus() const;
        bool isShown() const;
        void tick();

        struct Blink final : public juce::Timer
        {
            std::function<void()> onTick;
            void timerCallback() override { onTick(); }
        };

        juce::Component* const owner;
        Blink blink;
    };

    /** The font of a combo box's shown value: 16 pixels, made smaller (down to
        12) to fit the box, then set on two lines where the box is high enough,
        so that a chosen value is read whole rather than cut. */
    static juce::Font getFittedComboBoxFont (const juce::Label& label);
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Font getLabelFont (juce::Label& label) override;
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    //==============================================================================
    void fillResizableWindowBackground (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                        juce::ResizableWindow& window) override;
    void drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                    juce::ResizableWindow& window) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow& window, int x, int y, int w, int h,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    //==============================================================================
    /** Steps shared by the themes' button backgrounds: the bounds inset by
        half a pixel, and the colour made more saturated while the button has
        the focus, less otherwise, and half transparent while disabled. */
    static juce::Rectangle<float> getButtonBounds (const juce::Button& button);
    static juce::Colour getButtonBaseColour (const juce::Button& button, juce::Colour backgroundColour);

    /** The base colour of LightTheme buttons: contrasted by 0.1 while pressed
        and by 0.05 while the mouse is over the button. */
    static juce::Colour getLightButtonColour (const juce::Button& button, juce::Colour backgroundColour,
                                              bool isMouseOver, bool isButtonDown);

    /** Fills the bounds with square corners and outlines them in 1 pixel. */
    static void fillSquareButton (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour fill, juce::Colour outline);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LightTheme)
};
