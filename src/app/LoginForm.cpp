/*
 * Builds the login card's controls, lays them out in a centred column and makes Return anywhere on
 * the card click "LOG IN". ReturnOnButtons sends Return from the two buttons, which would
 * otherwise act on it themselves, to the card's keyPressed.
 */
#include "app/LoginForm.h"
#include "look/ThemePalette.h"

LoginForm::LoginForm (juce::Button::Listener* buttonListener, juce::TextEditor::Listener* editorListener)
    : loginButton ("LOG IN", ThemePalette::accent(), false, ThemePalette::white())
{
    for (auto* editor : { &emailEditor, &passwordEditor })
    {
        editor->setMultiLine (false);
        editor->setFont (juce::Font (16.0f));
        editor->addListener (editorListener);
    }

    passwordEditor.setPasswordCharacter ((juce::juce_wchar) 0x2022);
    emailEditor.setComponentID ("EMAIL");
    passwordEditor.setComponentID ("PASSWORD");

    keepLoggedInToggle.setComponentID ("Keep me logged in");
    keepLoggedInToggle.setToggleState (true, juce::dontSendNotification);

    loginButton.setComponentID ("LOG IN");
    loginButton.addListener (buttonListener);

    // Only the two buttons get this listener; the single-line editors report Return to the view's
    // editor listener instead.
    keepLoggedInToggle.addKeyListener (&returnOnButtons);
    loginButton.addKeyListener (&returnOnButtons);

    for (auto* child : std::initializer_list<juce::Component*> { &emailLabel, &passwordLabel, &emailEditor,
                                                                 &passwordEditor, &keepLoggedInToggle, &loginButton })
        addAndMakeVisible (child);

    // Tab goes round the card's own controls in reading order, never to the
    // pages beneath it.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    int order = 0;

    for (auto* control : std::initializer_list<juce::Component*> { &emailEditor, &passwordEditor, &keepLoggedInToggle, &loginButton })
    {
        control->setExplicitFocusOrder (++order);
        control->setWantsKeyboardFocus (true);
    }

    setWantsKeyboardFocus (true);
}

LoginForm::~LoginForm() = default;

void LoginForm::resized()
{
    // Fields span the width less 20 each side, anchored on the vertical middle m; w 400, h 300
    // gives b 360, x0 20, m 150, a toggle 165 wide and a button 100 wide at x 280, so the button's
    // right edge (380) meets the fields'.
    const auto w = getWidth();
    const auto b = w - 40;
    const auto x0 = w / 2 - b / 2;
    const auto m = getHeight() / 2;
    const auto toggleWidth = juce::jmin (b, 165);
    const auto buttonWidth = juce::jmin (b - toggleWidth, 100);

    emailLabel.setBounds (x0, m - 60, b, 25);
    emailEditor.setBounds (x0, m - 35, b, 30);
    passwordLabel.setBounds (x0, m - 5, b, 25);
    passwordEditor.setBounds (x0, m + 20, b, 30);
    keepLoggedInToggle.setBounds (x0, m + 75, toggleWidth, 50);
    loginButton.setBounds (w + x0 - buttonWidth - 40, m + 75, buttonWidth, 50);
}

bool LoginForm::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();

    // Modified Return returns false and is left to other handlers, so Shift+Return never logs in.
    if (key.getKeyCode() != juce::KeyPress::returnKey
        || modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
        return false;

    loginButton.triggerClick();
    return true;
}

bool LoginForm::ReturnOnButtons::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Space is consumed even when the origin is not a button, so it never reaches a parent.
    if (key == juce::KeyPress::spaceKey)
    {
        if (auto* button = dynamic_cast<juce::Button*> (origin))
            button->triggerClick();

        return true;
    }

    if (key.getKeyCode() != juce::KeyPress::returnKey)
        return false;

    // Used either way: Return never toggles or clicks a button of the card.
    form.keyPressed (key);
    return true;
}
