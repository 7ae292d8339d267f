#include "app/LoginContainer.h"

#include "model/WorkerStop.h"
#include "documents/FileLocations.h"
#include "ui/Dialogs.h"
#include "documents/FileWriteError.h"
#include "documents/SessionConfig.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"
#include "service/AppLog.h"
#include "service/UserSession.h"

namespace
{
    constexpr int formWidth = 450;
    constexpr int formHeight = 500;
}

LoginContainer::LoginContainer (Listener* ownerToTell)
    : owner (ownerToTell)
{
    setLookAndFeel (&theme);
    setOpaque (false);

    // Tab goes round the card only: nothing under it takes the keys.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    checkStoredSession();
}

LoginContainer::~LoginContainer()
{
    setLookAndFeel (nullptr);
    form = nullptr;

    WorkerStop::stop ({ accountWorker.get() });

    cancelPendingUpdate();

    // The session of a run is held as long as the view that opened it.
    UserSession::getInstance().forget();
}

void LoginContainer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xd9000000));
}

void LoginContainer::resized()
{
    layOutForm();
}

void LoginContainer::visibilityChanged()
{
    // Each showing of the view starts from an empty card.
    juce::Button::Listener* buttonListener = this;
    juce::TextEditor::Listener* editorListener = this;
    form = std::make_unique<LoginForm> (buttonListener, editorListener);
    addAndMakeVisible (*form);
    layOutForm();

    // The keys go to the card as soon as it shows, not after a click.
    if (isVisible())
        focusFirstField();
}

void LoginContainer::focusOfChildComponentChanged (FocusChangeType)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* parent = getParentComponent();

    if (! isShowing() || focused == nullptr || isParentOf (focused) || parent == nullptr)
        return;

    // Only a control under the card: what lies over it (the update notice)
    // keeps the keys it takes.
    auto* under = focused;

    while (under != nullptr && under->getParentComponent() != parent)
        under = under->getParentComponent();

    if (under != nullptr && parent->getIndexOfChildComponent (under) < parent->getIndexOfChildComponent (this))
        focusFirstField();
}

void LoginContainer::focusFirstField()
{
    if (form != nullptr && isShowing())
        form->getFieldToFocus().grabKeyboardFocus();
}

void LoginContainer::layOutForm()
{
    if (form != nullptr)
        form->setBounds (getLocalBounds().withSizeKeepingCentre (formWidth, formHeight));
}

//==============================================================================
void LoginContainer::checkStoredSession()
{
    // Without a session file nothing is stored to check; opening one here
    // would create and sync it to disk before the window first appears.
    if (! sessionConfigFile().existsAsFile())
        return;

    try
    {
        SessionConfig session;

        if (! session.getShouldPersist())
            return;
    }
    catch (const std::exception& error)
    {
        showWarningMessage ("An error occurred", error.what());
        return;
    }

    // The log holds only what happened since the current user logged in.
    AppLog::getInstance().clear();

    auto& worker = getAccountWorker();
    worker.setAction (AccountActionThread::checkSessionAction);
    checkingStoredSession = true;
    accountWindow->launch();
}

void LoginContainer::buttonClicked (juce::Button* button)
{
    if (form != nullptr && button == &form->getLoginButton())
        logIn();
}

void LoginContainer::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (form != nullptr)
        form->getLoginButton().triggerClick();
}

void LoginContainer::logIn()
{
    auto& worker = getAccountWorker();

    // The last answer is read from the worker once its update comes; a new
    // run would overwrite it meanwhile.
    if (form == nullptr || worker.isThreadRunning() || isUpdatePending())
        return;

    email = form->getEmail();
    AppLog::getInstance().clear();

    // The service expects the password as Base64 of its UTF-8 bytes. Once the
    // worker has it, the form forgets it, and the worker drops its own copy
    // when the request starts, so no copy outlives the request.
    worker.setAction (AccountActionThread::logInAction);
    worker.setCredentials (email, juce::Base64::toBase64 (form->getPassword()));
    form->clearPassword();

    accountWindow->launch();
}

AccountActionThread& LoginContainer::getAccountWorker()
{
    if (accountWorker == nullptr)
    {
        accountWorker = std::make_unique<AccountActionThread> (static_cast<juce::AsyncUpdater*> (this), AccountActionThread::noAction);
        accountWindow = std::make_unique<ProgressWindow> (*accountWorker, "Loading...", true);
    }

    return *accountWorker;
}

void LoginContainer::handleAsyncUpdate()
{
    auto& worker = getAccountWorker();

    // Cancelled before the service answered: the form stays for another try,
    // and a stored session is neither used nor forgotten.
    if (worker.wasCancelled())
    {
        email.clear();
        checkingStoredSession = false;
        showMessage ("Cancelled", "The log-in was cancelled.");
        return;
    }

    // A service that could not be reached said nothing about the stored
    // session: it stays for the next start, which checks it again.
    if (checkingStoredSession && worker.couldNotReachService())
    {
        checkingStoredSession = false;
        showWarningMessage (serviceUnreachableTitle, describeUnreachableService (worker));
        return;
    }

    const auto accepted = worker.getStatus() == 200 && worker.getResponseCode() == 200;

    // Without a token no request of the session could be signed, and
    // without a user id that the service wrote (the id of "true" is no id)
    // every request would name another user or none: the window would look
    // logged in while the service refuses everything.
    const auto withoutToken = accepted && (worker.getToken().isEmpty() || worker.getUser().id.isEmpty());
    const auto succeeded = accepted && ! withoutToken;

    // The requests of the run carry the session from now, whatever becomes
    // of the session file, which is only for the next start.
    if (succeeded)
    {
        user = worker.getUser();
        UserSession::getInstance().start (user.id, worker.getToken());
    }
    else
    {
        email.clear();
    }

    // Only an answer of the service can refuse a session: a log-in that did
    // not reach it leaves the stored one as it was.
    const auto storeError = succeeded || ! worker.couldNotReachService() ? storeSession (succeeded) : juce::String();
    checkingStoredSession = false;

    if (succeeded)
    {
        if (storeError.isNotEmpty())
            showWarningMessage ("An error occurred", storeError);

        if (owner != nullptr)
            owner->loginSucceeded();

        return;
    }

    const auto& reply = worker.getResponseMessage();
    auto reason = reply;

    if (withoutToken)
        reason = "The service did not open a session. Please log in again.";
    else if (reason.isEmpty())
        reason = "Please make sure you have an active internet connection, and try again.";

    showWarningMessage ("An error occurred during login", reason);

    // The worker reports a session file it could not open as its own failure,
    // so the same text is not shown twice.
    if (storeError.isNotEmpty() && storeError != reply)
        showWarningMessage ("An error occurred", storeError);
}

juce::String LoginContainer::describeUnreachableService (const AccountActionThread& worker)
{
    auto reason = worker.getResponseMessage();

    if (reason.isEmpty() && worker.getStatus() >= 500)
        reason = "The service answered with the error " + juce::String (worker.getStatus()) + ".";

    return "The service could not be reached, so your stored log-in could not be checked. It is kept, "
           "and will be checked again the next time Vellum Publisher starts."
           + (reason.isNotEmpty() ? "\n\nReason: " + reason : juce::String())
           + "\n\nPlease make sure you have an active internet connection. You can also log in here.";
}

juce::String LoginContainer::storeSession (bool succeeded)
{
    try
    {
        SessionConfig session;
        const auto keep = succeeded && (checkingStoredSession || (form != nullptr && form->shouldKeepLoggedIn()));

        if (succeeded)
        {
            session.setSessionId (user.id);
            session.setSessionToken (getAccountWorker().getToken());
            session.setShouldPersist (keep);
        }
        else
        {
            session.setSessionId ({});
            session.setSessionToken ({});
            session.setShouldPersist (false);
        }

        if (const auto saved = session.save(); saved.failed())
            return FileWriteError::describe (! succeeded ? "The stored session could not be emptied: the session file could not be written."
                                             : keep ? "Your log-in was not stored, so \"Keep me logged in\" was not kept: "
                                                      "the session file could not be written."
                                                    : "Your log-in was not stored: the session file could not be written.",
                                             saved);

        return {};
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
}

//==============================================================================
LoginContainer::LoginTheme::LoginTheme()
{
    const juce::Colour lightGrey (0xffd3d3d3);

    setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    setColour (juce::Label::textColourId, ThemePalette::text());
    setColour (juce::TextButton::buttonColourId, ThemePalette::accent());
    setColour (juce::TextButton::textColourOffId, ThemePalette::white());
    setColour (juce::TextEditor::backgroundColourId, lightGrey);
    setColour (juce::TextEditor::outlineColourId, lightGrey);
}

juce::Font LoginContainer::LoginTheme::getTextButtonFont (juce::TextButton& button, int)
{
    if (isColourButton (button))
        return getColourButtonFont();

    return getMontserratSemiBoldFont().withHeight (20.0f);
}

juce::Font LoginContainer::LoginTheme::getLabelFont (juce::Label&)
{
    return getMontserratRegularFont().withHeight (18.0f);
}

void LoginContainer::LoginTheme::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // As the light theme draws it, with a caption that grows with the button.
    const auto fontSize = juce::jmin ((float) button.getHeight() * 0.75f, 20.0f);
    const auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (getMontserratRegularFont().withHeight (fontSize));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 10).withTrimmedRight (2),
                      juce::Justification::centredLeft, 10);
}
