#pragma once

#include "app/LoginForm.h"
#include "look/LightTheme.h"
#include "look/ProgressWindow.h"
#include "service/AccountActionThread.h"
#include "service/UserAccount.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The login view laid over the whole window until the user is logged in:
    a dimmed overlay with the login card in its middle. It logs in on the
    account worker, keeps the session in the session file and tells its
    owner. A session stored with "Keep me logged in" is checked with the
    service as soon as the view is made, so such a user need not type. */
class LoginContainer : public juce::Component,
                       private juce::Button::Listener,
                       private juce::TextEditor::Listener,
                       private juce::AsyncUpdater
{
public:
    /** Told when a log-in or the check of a stored session succeeded. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void loginSucceeded() = 0;
    };

    explicit LoginContainer (Listener* owner);
    ~LoginContainer() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    /** The card keeps the keys while it shows: a control under it that takes
        them (the window handing them back to where they were before the card
        showed) gives them back to the card at once. */
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    /** The user of the last successful log-in. */
    const UserAccount& getUser() const noexcept { return user; }

    /** The title of the message shown when the check of a stored session
        could not reach the service. */
    static constexpr const char* serviceUnreachableTitle = "Could not reach the service";

    /** Gives the keyboard focus to the card's field where typing starts. */
    void focusFirstField();

    /** The card shown; null until the view was first shown or hidden. */
    LoginForm* getForm() const noexcept { return form.get(); }

    //==============================================================================
    /** The login view's look: light grey fields, blue DIN buttons and
        Montserrat texts on the white card. */
    class LoginTheme : public LightTheme
    {
    public:
        LoginTheme();

        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        juce::Font getLabelFont (juce::Label&) override;
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

private:
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void handleAsyncUpdate() override;

    void checkStoredSession();
    void logIn();
    juce::String storeSession (bool succeeded);
    static juce::String describeUnreachableService (const AccountActionThread& worker);
    void layOutForm();

    Listener* owner;
    std::unique_ptr<LoginForm> form;
    AccountActionThread& getAccountWorker();

    // Made on first use: its progress window is a desktop window of its own,
    // which the first paint does not need.
    std::unique_ptr<AccountActionThread> accountWorker;
    std::unique_ptr<ProgressWindow> accountWindow;
    UserAccount user;
    juce::String email;
    bool checkingStoredSession = false;
    LoginTheme theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoginContainer)
};
