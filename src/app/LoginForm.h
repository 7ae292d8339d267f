#pragma once

#include "app/LoginFormBase.h"
#include "look/BrdlColourButton.h"
#include "look/BrdlLabel.h"
#include "look/VellumTextEditor.h"

/** The login card's fields: e-mail, password, "Keep me logged in" and
    "LOG IN". The login view listens to the button and both editors. */
class LoginForm : public LoginFormBase
{
public:
    LoginForm (juce::Button::Listener* buttonListener, juce::TextEditor::Listener* editorListener);
    ~LoginForm() override;

    void resized() override;

    /** Return without Shift, Ctrl or Alt logs in, wherever the focus is on
        the card (the buttons pass it here too). */
    bool keyPressed (const juce::KeyPress& key) override;

    juce::String getEmail() const              { return emailEditor.getText(); }
    juce::String getPassword() const           { return passwordEditor.getText(); }
    void clearPassword()                       { passwordEditor.clear(); }
    bool shouldKeepLoggedIn() const            { return keepLoggedInToggle.getToggleState(); }
    juce::Button& getLoginButton() noexcept    { return loginButton; }

    /** The field where typing starts: the e-mail field, or the password
        field once an e-mail address is filled in. */
    juce::Component& getFieldToFocus() noexcept { return emailEditor.isEmpty() ? emailEditor : passwordEditor; }

private:
    /** Sends Return on the card's buttons to the card: a toggle clicked with
        the mouse keeps the focus, and would otherwise take Return as a click
        of its own. Space clicks the focused button (it switches "Keep me
        logged in"). Made before the buttons, so it outlives them. */
    struct ReturnOnButtons final : public juce::KeyListener
    {
        explicit ReturnOnButtons (LoginForm& formToTell) : form (formToTell) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
        LoginForm& form;
    };

    ReturnOnButtons returnOnButtons { *this };
    BrdlLabel emailLabel { "EMAIL", false };
    BrdlLabel passwordLabel { "PASSWORD", false };
    VellumTextEditor emailEditor { false };
    VellumTextEditor passwordEditor { false };
    juce::ToggleButton keepLoggedInToggle { "Keep me logged in" };
    BrdlColourButton loginButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoginForm)
};
