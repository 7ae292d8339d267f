#pragma once

#include "look/FocusReturn.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The window of every message box and question that the look and feel makes
    (LightTheme::createAlertWindow): the title beside its icon, the text below
    it, and its buttons at the foot.

    A text of any length keeps the window within the screen it is shown on,
    with a margin: the text scrolls inside it, and a line too long for the
    width (a file's whole path) wraps instead of running past the edge.

    Escape, and closing the window otherwise, answer as the button that
    changes nothing: the last one (the one that cancels, or the only one)
    unless the asker names another. Return presses the first; the button
    drawn pressed is the one that
    the held key will press, and it acts when the key is let go. Space presses
    the button that has the keyboard focus, and Tab moves between the buttons.
    A text longer than the window scrolls with Page Up and Down, Home and End
    and the arrows Up and Down, wherever the keys are in it.
    Once it closes, the keys go back to the control that held them before. */
class MessageBoxWindow final : public juce::AlertWindow
{
public:
    /** The buttons' texts in order; an empty text ends the list. Their results
        are those of JUCE's own boxes: a single button gives 0; two give 1 and
        0; three give 1, 2 and 0. screenArea is where the window must stay;
        empty for the screen of the window it belongs to. */
    MessageBoxWindow (const juce::String& title, const juce::String& message,
                      const juce::StringArray& buttonTexts, juce::MessageBoxIconType icon,
                      juce::Component* associatedComponent, juce::Rectangle<int> screenArea = {});
    ~MessageBoxWindow() override;

    /** The component that shows the text: it scrolls when the text is longer
        than the window leaves room for. */
    juce::TextEditor& getTextView() noexcept { return textView; }

    /** The margin kept free on every side of the screen. */
    static constexpr int screenMargin = 20;

    /** The button (by its place, from 0) that Escape presses and that closing
        the window answers as; the last one unless set. */
    void setEscapeButton (int index);

    /** A window closed by other means than its buttons answers as Escape does. */
    void userTriedToCloseWindow() override;

    void lookAndFeelChanged() override;
    void broughtToFront() override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;

private:
    /** A button of the box. The keys reach it through the window, which
        decides the button a key presses and presses it when the key is let
        go; the button itself takes none. */
    struct BoxButton final : public juce::TextButton
    {
        BoxButton (const juce::String& text, int resultToGive);
        bool keyPressed (const juce::KeyPress&) override { return false; }

        const int result;
        juce::KeyPress letter;
    };

    /** Reaches the keys that scroll the text before the text's own editor
        moves its hidden caret with them. */
    struct TextKeys final : public juce::KeyListener
    {
        explicit TextKeys (MessageBoxWindow& w) : window (w) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override { return window.scrollText (key); }
        MessageBoxWindow& window;
    };

    /** Page Up and Down, Home and End, Up and Down scroll a text longer than
        its view, wherever the box's keys are; true when the key did. */
    bool scrollText (const juce::KeyPress& key);

    /** The view in which the text scrolls. */
    juce::Viewport* textViewport();

    BoxButton* buttonFor (const juce::KeyPress& key) const;
    void layOut();
    int widthForText() const;
    static juce::Rectangle<int> screenAreaFor (juce::Component* associatedComponent);

    juce::TextEditor textView;
    juce::OwnedArray<BoxButton> buttons;   // in the order of their texts
    BoxButton* escapeButton = nullptr;
    BoxButton* heldButton = nullptr;
    int heldKeyCode = 0;
    juce::Rectangle<int> allowedArea;
    TextKeys textKeys { *this };
    KeysBackOnClose keysBack { *this };
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageBoxWindow)
};
