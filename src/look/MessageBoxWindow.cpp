#include "look/MessageBoxWindow.h"

#include <algorithm>

namespace
{
    // The framework's own measures of an alert window, which the title's
    // place above the text follows.
    constexpr int buttonGap = 16;
    constexpr int footerMargin = 16;
    constexpr int textGap = 12;
    constexpr int smallestTextWidth = 300;
    constexpr int smallestWidth = 350;
    constexpr int sideMargin = 20;

    // From this many lines on, a text is taken for a list.
    constexpr int listLines = 5;

    // The column left of the title that the look and feel keeps for the icon.
    constexpr int iconColumn = 80;

    /** The shortcut letter of a button's text: its first letter in lower case. */
    juce::KeyPress letterOf (const juce::String& text)
    {
        return juce::KeyPress ((int) juce::CharacterFunctions::toLowerCase (text[0]), 0, 0);
    }
}

MessageBoxWindow::MessageBoxWindow (const juce::String& title, const juce::String& message,
                                    const juce::StringArray& buttonTexts, juce::MessageBoxIconType icon,
                                    juce::Component* associatedComponent, juce::Rectangle<int> screenArea)
    : juce::AlertWindow (title, {}, icon, associatedComponent)
{
    allowedArea = (screenArea.isEmpty() ? screenAreaFor (associatedComponent) : screenArea).reduced (screenMargin);

    juce::StringArray texts;

    for (const auto& text : buttonTexts)
    {
        if (text.isEmpty())
            break;

        texts.add (text);
    }

    if (texts.isEmpty())
        texts.add ("OK");

    // Each button answers to its first letter, as the framework's boxes do,
    // unless an earlier button took that letter.
    const auto count = texts.size();
    juce::Array<juce::TextButton*> textButtons;

    for (int i = 0; i < count; ++i)
    {
        auto* button = buttons.add (new BoxButton (texts[i], count == 1 || i == count - 1 ? 0 : i + 1));
        const auto letter = letterOf (texts[i]);

        if (count > 1 && ! std::any_of (buttons.begin(), buttons.end() - 1, [&] (BoxButton* b) { return b->letter == letter; }))
            button->letter = letter;

        button->onClick = [this, button] { exitModalState (button->result); };
        textButtons.add (button);
    }

    escapeButton = buttons.getLast();

    const auto widths = getLookAndFeel().getWidthsForTextButtons (*this, textButtons);

    for (int i = 0; i < count; ++i)
        buttons[i]->setSize (widths[i], getLookAndFeel().getAlertWindowButtonHeight());

    // The text scrolls within its own view; the framework's layout would
    // cut it at 2048 characters and let the window grow past the screen.
    textView.setMultiLine (true, true);
    textView.setReadOnly (true);
    textView.setCaretVisible (false);
    textView.setScrollbarsShown (true);
    textView.setPopupMenuEnabled (true);
    textView.setEscapeAndReturnKeysConsumed (false);
    textView.setComponentID ("Message Text");
    textView.setText (message, false);
    textView.setSize (widthForText(), 10);
    textView.addKeyListener (&textKeys);

    // The text first, the buttons after it: the framework lays the extra
    // components out in that order, below the title.
    addCustomComponent (&textView);

    for (auto* button : buttons)
        addCustomComponent (button);

    layOut();
}

MessageBoxWindow::~MessageBoxWindow()
{
    textView.removeKeyListener (&textKeys);

    while (getNumCustomComponents() > 0)
        removeCustomComponent (0);

    keysBack.giveBack();
}

//==============================================================================
MessageBoxWindow::BoxButton::BoxButton (const juce::String& text, int resultToGive)
    : result (resultToGive)
{
    // No name: the window would draw a component's name above it.
    setButtonText (text);
    setComponentID (text);
    setWantsKeyboardFocus (true);
    setExplicitFocusOrder (1);
    setMouseClickGrabsKeyboardFocus (false);
}

void MessageBoxWindow::setEscapeButton (int index)
{
    if (auto* button = buttons[index])
        escapeButton = button;
}

void MessageBoxWindow::userTriedToCloseWindow()
{
    exitModalState (escapeButton->result);
}

void MessageBoxWindow::broughtToFront()
{
    juce::AlertWindow::broughtToFront();
    takeKeysOnceMapped (*this);
}

juce::Rectangle<int> MessageBoxWindow::screenAreaFor (juce::Component* associatedComponent)
{
    auto& displays = juce::Desktop::getInstance().getDisplays();
    const juce::Component* owner = associatedComponent != nullptr ? associatedComponent->getTopLevelComponent() : nullptr;

    if (owner == nullptr)
        owner = juce::TopLevelWindow::getActiveTopLevelWindow();

    if (owner == nullptr && juce::TopLevelWindow::getNumTopLevelWindows() > 0)
        owner = juce::TopLevelWindow::getTopLevelWindow (0);

    const auto* display = owner != nullptr && owner->isOnDesktop() ? displays.getDisplayForRect (owner->getScreenBounds())
                                                                   : displays.getPrimaryDisplay();

    return display != nullptr ? display->userArea : juce::Rectangle<int> (0, 0, 1024, 768);
}

int MessageBoxWindow::widthForText() const
{
    // A list (a file a line) as wide as its longest line, so that its lines
    // stay whole where the screen allows; a few sentences in the balanced
    // width the framework gives them. Longer lines wrap.
    const auto font = getLookAndFeel().getAlertWindowMessageFont();
    const auto lines = juce::StringArray::fromLines (textView.getText());
    auto widest = 0.0f, total = 0.0f;

    for (const auto& line : lines)
    {
        widest = juce::jmax (widest, font.getStringWidthFloat (line));
        total += font.getStringWidthFloat (line);
    }

    const auto balanced = 300.0f + 2.0f * std::sqrt (font.getHeight() * total);
    const auto wanted = lines.size() >= listLines ? widest : juce::jmin (widest, balanced);
    const auto largest = juce::jmax (smallestTextWidth, (int) ((float) allowedArea.getWidth() * 0.7f) - iconColumn - sideMargin);
    return juce::jlimit (smallestTextWidth, largest, (int) std::ceil (wanted) + 16);
}

void MessageBoxWindow::lookAndFeelChanged()
{
    juce::AlertWindow::lookAndFeelChanged();

    if (! layingOut)
        layOut();
}

void MessageBoxWindow::layOut()
{
    const juce::ScopedValueSetter<bool> guard (layingOut, true);

    textView.applyFontToAllText (getLookAndFeel().getAlertWindowMessageFont());
    textView.applyColourToAllText (findColour (juce::AlertWindow::textColourId));
    textView.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    textView.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textView.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textView.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    textView.setJustification (getAlertType() == juce::MessageBoxIconType::NoIcon ? juce::Justification::centredTop
                                                                                   : juce::Justification::topLeft);

    // The framework has placed the title; the window is as wide as the
    // title, the text and the buttons need, and the rest is laid out here.
    // Beside an icon the text keeps to the title's column, right of it.
    const auto top = textView.getY();
    const auto textLeft = getAlertType() == juce::MessageBoxIconType::NoIcon ? sideMargin : iconColumn;
    const auto titleWidth = (int) std::ceil (getLookAndFeel().getAlertWindowTitleFont().getStringWidthFloat (getName()));

    auto buttonsWidth = -buttonGap;
    auto buttonHeight = 0;

    for (auto* button : buttons)
    {
        buttonsWidth += button->getWidth() + buttonGap;
        buttonHeight = juce::jmax (buttonHeight, button->getHeight());
    }

    const auto width = juce::jmin (std::max ({ smallestWidth, textLeft + textView.getWidth() + sideMargin,
                                               textLeft + titleWidth + sideMargin, buttonsWidth + 2 * sideMargin }),
                                   allowedArea.getWidth());
    const auto textWidth = juce::jmin (textView.getWidth(), width - textLeft - sideMargin);

    textView.setSize (textWidth, 10);
    const auto textHeight = textView.getTextHeight() + 8;
    const auto footer = textGap + buttonHeight + footerMargin;
    const auto roomForText = juce::jmax (0, allowedArea.getHeight() - top - footer);
    const auto shownTextHeight = juce::jmin (textHeight, roomForText);
    const auto height = top + shownTextHeight + footer;

    const auto centre = isVisible() ? getBounds().getCentre() : allowedArea.getCentre();
    setBounds (juce::Rectangle<int> (width, height).withCentre (centre).constrainedWithin (allowedArea));

    const auto textX = textLeft == iconColumn ? iconColumn : (width - textWidth) / 2;
    textView.setBounds (textX, top, textWidth, shownTextHeight);

    // Only a text that scrolls is a control the keys may reach. Its view
    // opens at the text's first line.
    textView.setWantsKeyboardFocus (shownTextHeight < textHeight);

    if (auto* view = textViewport(); view != nullptr && ! isVisible())
        view->setViewPosition (0, 0);

    auto x = (width - buttonsWidth) / 2;

    for (auto* button : buttons)
    {
        button->setTopLeftPosition (x, height - footerMargin - buttonHeight);
        x += button->getWidth() + buttonGap;
    }
}

MessageBoxWindow::BoxButton* MessageBoxWindow::buttonFor (const juce::KeyPress& key) const
{
    if (key.getModifiers().isAnyModifierKeyDown() && ! key.getModifiers().isShiftDown())
        return nullptr;

    auto* focused = dynamic_cast<BoxButton*> (juce::Component::getCurrentlyFocusedComponent());

    if (! buttons.contains (focused))
        focused = nullptr;

    // Return presses the first button, or the one the user moved to with Tab.
    if (key.isKeyCode (juce::KeyPress::returnKey))
        return focused != nullptr ? focused : buttons.getFirst();

    if (key.isKeyCode (juce::KeyPress::escapeKey))
        return escapeButton;

    if (key.isKeyCode (juce::KeyPress::spaceKey))
        return focused;

    for (auto* button : buttons)
        if (button->letter.isValid() && key == button->letter)
            return button;

    return nullptr;
}

juce::Viewport* MessageBoxWindow::textViewport()
{
    for (auto* child : textView.getChildren())
        if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
            return viewport;

    return nullptr;
}

bool MessageBoxWindow::scrollText (const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    auto* view = textViewport();
    auto* text = view != nullptr ? view->getViewedComponent() : nullptr;

    if (text == nullptr || text->getHeight() <= view->getViewHeight())
        return false;

    const auto line = juce::roundToInt (getLookAndFeel().getAlertWindowMessageFont().getHeight());
    const auto page = juce::jmax (line, view->getViewHeight() - line);
    const auto top = view->getViewPositionY();
    const auto last = text->getHeight() - view->getViewHeight();
    int to = top;

    if (key.isKeyCode (juce::KeyPress::upKey))             to = top - line;
    else if (key.isKeyCode (juce::KeyPress::downKey))      to = top + line;
    else if (key.isKeyCode (juce::KeyPress::pageUpKey))    to = top - page;
    else if (key.isKeyCode (juce::KeyPress::pageDownKey))  to = top + page;
    else if (key.isKeyCode (juce::KeyPress::homeKey))      to = 0;
    else if (key.isKeyCode (juce::KeyPress::endKey))       to = last;
    else return false;

    view->setViewPosition (view->getViewPositionX(), juce::jlimit (0, last, to));
    return true;
}

bool MessageBoxWindow::keyPressed (const juce::KeyPress& key)
{
    if (scrollText (key))
        return true;

    auto* button = buttonFor (key);

    if (button == nullptr)
        return juce::AlertWindow::keyPressed (key);

    // A key held down presses its button when it is let go, and the button
    // is drawn pressed meanwhile; a key whose state the system does not
    // report (sent by another program) presses it at once.
    if (juce::KeyPress::isKeyCurrentlyDown (key.getKeyCode()))
    {
        heldButton = button;
        heldKeyCode = key.getKeyCode();
        button->setState (juce::Button::buttonDown);
    }
    else
    {
        button->triggerClick();
    }

    return true;
}

bool MessageBoxWindow::keyStateChanged (bool)
{
    if (heldButton == nullptr || juce::KeyPress::isKeyCurrentlyDown (heldKeyCode))
        return false;

    auto* button = std::exchange (heldButton, nullptr);
    button->setState (juce::Button::buttonNormal);
    button->triggerClick();
    return true;
}
