#pragma once

#include "service/UserAccount.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The login view laid over the whole window until the user is logged in.
    A dimmed overlay until its form is built. */
class LoginContainer : public juce::Component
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

    /** The user of the last successful log-in. */
    const UserAccount& getUser() const noexcept { return user; }

private:
    Listener* owner;
    UserAccount user;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoginContainer)
};
