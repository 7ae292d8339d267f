#include "look/MessageBoxWindow.h"

#include "service/FocusReturn.h"

namespace
{
    // The framework's own measures of an alert window, which the title's
    // place above the text follows.
    constexpr int buttonGap = 16;
    constexpr int footerMargin = 16;
    constexpr int textGap = 12;
    constexpr int smallestTextWidth = 300;
    constexpr int sideMargin = 20;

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
    : juce::AlertWindow (title, {}, icon, associatedComponent),
      focusedBefore (juce::Component::getCurrentlyFocusedComponent())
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

    // Return is the first button's, Escape the last one's (the only one's
    // when there is one); each button also answers to its first letter, as
    // the framework's boxes do, unless an earlier button took that letter.
    juce::Array<juce::KeyPress> lettersTaken;
    const auto count = texts.size();

    for (int i = 0; i < count; ++i)
    {
        const auto result = count == 1 || i == count - 1 ? 0 : i + 1;
        const auto letter = letterOf (texts[i]);
        const auto letterFree = count > 1 && texts[i].isNotEmpty() && ! lettersTaken.contains (letter);
        lettersTaken.add (letter);

        addButton (texts[i], result,
                   i == 0 ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress(),
                   i == count - 1 ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());

        // The framework keeps its buttons to itself; the new one is the
        // button of this text not yet known.
        for (auto* child : getChildren())
        {
            auto* button = dynamic_cast<juce::TextButton*> (child);

            if (button != nullptr && button->getButtonText() == texts[i] && ! buttons.contains (button))
            {
                buttons.add (button);

                if (letterFree)
                    button->addShortcut (letter);

                break;
            }
        }
    }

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

    addCustomComponent (&textView);
    layOut();
}

MessageBoxWindow::~MessageBoxWindow()
{
    removeCustomComponent (0);
    giveFocusBack();
}

void MessageBoxWindow::visibilityChanged()
{
    juce::AlertWindow::visibilityChanged();

    if (! isVisible())
        giveFocusBack();
}

void MessageBoxWindow::giveFocusBack()
{
    returnKeyboardFocus (*this, focusedBefore);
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
    // As wide as the longest paragraph, between the framework's usual width
    // and what the screen allows; longer lines wrap.
    const auto font = getLookAndFeel().getAlertWindowMessageFont();
    auto widest = 0.0f;

    for (const auto& line : juce::StringArray::fromLines (textView.getText()))
        widest = juce::jmax (widest, font.getStringWidthFloat (line));

    const auto largest = juce::jmax (smallestTextWidth, (int) ((float) allowedArea.getWidth() * 0.7f) - iconColumn - sideMargin);
    return juce::jlimit (smallestTextWidth, largest, (int) std::ceil (widest) + 16);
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

    // The framework has placed the title and sized the window around the
    // text's width; the heights and the buttons are laid out here.
    // Beside an icon the text keeps to the title's column, right of it.
    const auto top = textView.getY();
    const auto textLeft = getAlertType() == juce::MessageBoxIconType::NoIcon ? sideMargin : iconColumn;
    auto width = juce::jmin (juce::jmax (getWidth(), textLeft + textView.getWidth() + sideMargin), allowedArea.getWidth());
    const auto textWidth = juce::jmin (textView.getWidth(), width - textLeft - sideMargin);

    auto buttonsWidth = -buttonGap;
    auto buttonHeight = 0;

    for (auto* button : buttons)
    {
        buttonsWidth += button->getWidth() + buttonGap;
        buttonHeight = juce::jmax (buttonHeight, button->getHeight());
    }

    width = juce::jmin (juce::jmax (width, buttonsWidth + 2 * sideMargin), allowedArea.getWidth());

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

    // Only a text that scrolls is a control the keys may reach.
    textView.setWantsKeyboardFocus (shownTextHeight < textHeight);

    auto x = (width - buttonsWidth) / 2;

    for (auto* button : buttons)
    {
        button->setTopLeftPosition (x, height - footerMargin - buttonHeight);
        x += button->getWidth() + buttonGap;
    }
}

bool MessageBoxWindow::keyPressed (const juce::KeyPress& key)
{
    // Space presses the focused button, as it does in the system's own boxes.
    if (key == juce::KeyPress::spaceKey)
    {
        if (auto* button = dynamic_cast<juce::Button*> (juce::Component::getCurrentlyFocusedComponent()))
        {
            if (isParentOf (button))
            {
                button->triggerClick();
                return true;
            }
        }
    }

    return juce::AlertWindow::keyPressed (key);
}
