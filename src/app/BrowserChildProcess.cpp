#include "app/BrowserChildProcess.h"
#include "look/EmbeddedFonts.h"

#include <juce_events/juce_events.h>

// Only for the types and constants: every function of these libraries is
// looked up when the child starts, so that the program itself does not load
// the browser's libraries at every start.
#include <glib-unix.h>
#include <gtk/gtkx.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
    constexpr const char* childMarker = "--vellum-browser-child";

    extern "C" void exitOnTerminate (int)
    {
        _exit (0);
    }
}

//==============================================================================
bool BrowserChildProcess::isOnSite (const juce::URL& link, const juce::URL& siteRoot)
{
    return link.getScheme().equalsIgnoreCase (siteRoot.getScheme())
        && link.getDomain().equalsIgnoreCase (siteRoot.getDomain())
        && link.getPort() == siteRoot.getPort();
}

BrowserChildProcess::Decision BrowserChildProcess::decide (const juce::URL& link, const juce::URL& siteRoot,
                                                           bool newWindow, bool userClicked)
{
    // No window is ever opened inside the program, and no page of another
    // site is shown in it. A page that sends itself elsewhere opens nothing:
    // only the user's own click reaches the default browser.
    if (! newWindow && isOnSite (link, siteRoot))
        return { true, false };

    return { false, userClicked };
}

//==============================================================================
BrowserChildProcess::BrowserChildProcess (const juce::String& startUrl, const juce::String& siteRoot,
                                          Callbacks callbacksToUse, const juce::File& program)
    : callbacks (std::move (callbacksToUse))
{
    int down[2], up[2];

    if (::pipe2 (down, O_CLOEXEC) != 0)
        return;

    if (::pipe2 (up, O_CLOEXEC) != 0)
    {
        ::close (down[0]);
        ::close (down[1]);
        return;
    }

    const auto executable = (program == juce::File() ? juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                                     : program).getFullPathName();

    // Everything the child needs is made before the fork: between fork and
    // exec a child of a threaded program may only make plain system calls.
    std::vector<std::string> arguments { executable.toStdString(), childMarker,
                                         std::to_string (down[0]), std::to_string (up[1]),
                                         startUrl.toStdString(), siteRoot.toStdString() };
    std::vector<char*> argv;

    for (auto& argument : arguments)
        argv.push_back (argument.data());

    argv.push_back (nullptr);
    const auto parent = ::getpid();

    const auto pid = ::fork();

    if (pid == 0)
    {
        // The child ends when this process ends, however it ends.
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);

        if (::getppid() != parent)
            _exit (1);

        ::fcntl (down[0], F_SETFD, 0);
        ::fcntl (up[1], F_SETFD, 0);
        ::execv (argv[0], argv.data());
        _exit (127);
    }

    ::close (down[0]);
    ::close (up[1]);

    if (pid < 0)
    {
        ::close (down[1]);
        ::close (up[0]);
        return;
    }

    childPid = pid;
    toChild = down[1];
    fromChild = up[0];
    ::fcntl (fromChild, F_SETFL, ::fcntl (fromChild, F_GETFL) | O_NONBLOCK);

    juce::LinuxEventLoop::registerFdCallback (fromChild, [this] (int) { readFromChild(); });
    reading = true;
}

BrowserChildProcess::~BrowserChildProcess()
{
    stopReading();

    if (toChild >= 0)
        ::close (toChild);

    if (childPid <= 0)
        return;

    // The closed pipe already asks the child to go; the signal makes sure.
    ::kill (childPid, SIGTERM);

    int status = 0;

    if (::waitpid (childPid, &status, WNOHANG) == childPid)
        return;

    // Reaped aside, so that closing the page never waits for the child.
    std::thread ([pid = childPid]
    {
        int ignored = 0;

        for (int i = 0; i < 50; ++i)
        {
            if (::waitpid (pid, &ignored, WNOHANG) != 0)
                return;

            ::usleep (100 * 1000);
        }

        ::kill (pid, SIGKILL);
        ::waitpid (pid, &ignored, 0);
    }).detach();
}

void BrowserChildProcess::stopReading()
{
    if (reading)
        juce::LinuxEventLoop::unregisterFdCallback (fromChild);

    reading = false;

    if (fromChild >= 0)
        ::close (fromChild);

    fromChild = -1;
}

void BrowserChildProcess::readFromChild()
{
    char buffer[4096];

    for (;;)
    {
        const auto count = ::read (fromChild, buffer, sizeof (buffer));

        if (count > 0)
        {
            pending.append (buffer, (size_t) count);
            continue;
        }

        if (count < 0 && errno == EINTR)
            continue;

        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;

        // The child is gone: a closed pipe would wake the loop for good.
        stopReading();
        break;
    }

    for (;;)
    {
        // An empty block may have no storage at all, and memchr must never
        // be handed a null pointer, even for no bytes.
        if (pending.isEmpty())
            break;

        const auto* data = static_cast<const char*> (pending.getData());
        const auto* end = static_cast<const char*> (std::memchr (data, '\n', pending.getSize()));

        if (end == nullptr)
            break;

        const auto line = juce::String::fromUTF8 (data, (int) (end - data));
        pending.removeSection (0, (size_t) (end - data) + 1);
        handleLine (line);
    }
}

void BrowserChildProcess::handleLine (const juce::String& line)
{
    const auto kind = line.upToFirstOccurrenceOf (" ", false, false);
    const auto value = line.fromFirstOccurrenceOf (" ", false, false);

    if (kind == "window" && callbacks.windowReady != nullptr)
        callbacks.windowReady ((unsigned long) value.getLargeIntValue());
    else if (kind == "loaded" && callbacks.pageLoaded != nullptr)
        callbacks.pageLoaded (value);
    else if (kind == "clicked" && callbacks.linkClicked != nullptr)
        callbacks.linkClicked (value);
}

//==============================================================================
namespace
{
    /** The functions of GTK and WebKit that the child uses, looked up in the
        browser's library and the ones it loads. */
    struct Browser
    {
       #define VELLUM_BROWSER_FUNCTION(name) decltype (&::name) name = nullptr;
       #define VELLUM_BROWSER_FUNCTIONS(X) \
            X (gdk_set_allowed_backends) X (gtk_init_check) X (gtk_plug_new) X (gtk_plug_get_id) \
            X (gtk_scrolled_window_new) X (gtk_container_add) X (gtk_widget_show_all) X (gtk_main) \
            X (gtk_main_quit) X (g_signal_connect_data) X (g_unix_fd_add) \
            X (webkit_settings_new) X (webkit_settings_set_hardware_acceleration_policy) \
            X (webkit_web_view_new_with_settings) X (webkit_web_view_load_uri) X (webkit_web_view_get_uri) \
            X (webkit_policy_decision_use) X (webkit_policy_decision_ignore) \
            X (webkit_navigation_policy_decision_get_navigation_action) \
            X (webkit_navigation_action_get_request) X (webkit_navigation_action_is_user_gesture) \
            X (webkit_uri_request_get_uri)

        VELLUM_BROWSER_FUNCTIONS (VELLUM_BROWSER_FUNCTION)
       #undef VELLUM_BROWSER_FUNCTION

        bool load()
        {
            auto* library = ::dlopen ("libwebkit2gtk-4.0.so.37", RTLD_NOW | RTLD_GLOBAL);

            if (library == nullptr)
                library = ::dlopen ("libwebkit2gtk-4.0.so", RTLD_NOW | RTLD_GLOBAL);

            if (library == nullptr)
                return false;

            bool complete = true;
           #define VELLUM_BROWSER_LOOKUP(name) \
                name = reinterpret_cast<decltype (name)> (::dlsym (RTLD_DEFAULT, #name)); \
                complete = complete && name != nullptr;
            VELLUM_BROWSER_FUNCTIONS (VELLUM_BROWSER_LOOKUP)
           #undef VELLUM_BROWSER_LOOKUP
            return complete;
        }
       #undef VELLUM_BROWSER_FUNCTIONS
    };

    struct Child
    {
        Browser browser;
        int fromParent = -1;
        int toParent = -1;
        juce::URL siteRoot;
        bool clickPending = false;

        void send (const juce::String& kind, const juce::String& value)
        {
            // One message a line: a link never holds a line break, and one
            // that did would be cut there rather than read as two.
            const auto line = (kind + " " + value.upToFirstOccurrenceOf ("\n", false, false)
                                                 .upToFirstOccurrenceOf ("\r", false, false) + "\n").toStdString();
            size_t written = 0;

            while (written < line.size())
            {
                const auto count = ::write (toParent, line.data() + written, line.size() - written);

                if (count < 0 && errno == EINTR)
                    continue;

                if (count <= 0)
                {
                    // The program is gone.
                    browser.gtk_main_quit();
                    return;
                }

                written += (size_t) count;
            }
        }

        gboolean decidePolicy (WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
        {
            if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
            {
                browser.webkit_policy_decision_use (decision);
                return TRUE;
            }

            auto* navigation = browser.webkit_navigation_policy_decision_get_navigation_action ((WebKitNavigationPolicyDecision*) decision);
            const auto* uri = browser.webkit_uri_request_get_uri (browser.webkit_navigation_action_get_request (navigation));
            const auto link = juce::String::fromUTF8 (uri != nullptr ? uri : "");

            // The first navigation after a click is the one the click made;
            // anything later, or without a click, is the page's own doing.
            const auto userClicked = clickPending && browser.webkit_navigation_action_is_user_gesture (navigation);

            if (browser.webkit_navigation_action_is_user_gesture (navigation))
                clickPending = false;

            const auto decided = BrowserChildProcess::decide (juce::URL (link), siteRoot,
                                                              type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION,
                                                              userClicked);
            if (decided.follow)
                browser.webkit_policy_decision_use (decision);
            else
                browser.webkit_policy_decision_ignore (decision);

            if (decided.handOver)
                send ("clicked", link);

            return TRUE;
        }

        static gboolean decidePolicyCallback (WebKitWebView*, WebKitPolicyDecision* decision,
                                              WebKitPolicyDecisionType type, gpointer self)
        {
            return static_cast<Child*> (self)->decidePolicy (decision, type);
        }

        static void loadChangedCallback (WebKitWebView* view, WebKitLoadEvent event, gpointer self)
        {
            auto& child = *static_cast<Child*> (self);

            if (event == WEBKIT_LOAD_FINISHED)
            {
                const auto* uri = child.browser.webkit_web_view_get_uri (view);
                child.send ("loaded", juce::String::fromUTF8 (uri != nullptr ? uri : ""));
            }
        }

        static gboolean buttonPressCallback (GtkWidget*, GdkEventButton* event, gpointer self)
        {
            if (event->type == GDK_BUTTON_PRESS && (event->button == 1 || event->button == 2))
                static_cast<Child*> (self)->clickPending = true;

            return FALSE;
        }

        static gboolean keyPressCallback (GtkWidget*, GdkEventKey* event, gpointer self)
        {
            // A focused link is followed with Return as with a click.
            if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter)
                static_cast<Child*> (self)->clickPending = true;

            return FALSE;
        }

        static gboolean parentPipeCallback (gint fd, GIOCondition, gpointer self)
        {
            auto& child = *static_cast<Child*> (self);
            char buffer[256];

            for (;;)
            {
                const auto count = ::read (fd, buffer, sizeof (buffer));

                if (count > 0)
                    continue;

                if (count < 0 && errno == EINTR)
                    continue;

                if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return TRUE;

                // The program closed the pipe or ended: so does the browser.
                child.browser.gtk_main_quit();
                return FALSE;
            }
        }

        int run (const juce::String& startUrl)
        {
            if (! browser.load())
                return 2;

            // The browser crashes on other back ends when embedded in an X window.
            browser.gdk_set_allowed_backends ("x11");

            // The toolkit's text uses fontconfig: it is loaded here first, so
            // that its one-time loss stays out of a sanitizer run's report.
            loadFontconfig();

            if (! browser.gtk_init_check (nullptr, nullptr))
                return 3;

            auto* settings = browser.webkit_settings_new();
            browser.webkit_settings_set_hardware_acceleration_policy (settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

            auto* plug = browser.gtk_plug_new (0);
            auto* scrolled = browser.gtk_scrolled_window_new (nullptr, nullptr);
            auto* view = browser.webkit_web_view_new_with_settings (settings);

            browser.gtk_container_add ((GtkContainer*) scrolled, view);
            browser.gtk_container_add ((GtkContainer*) plug, scrolled);

            const auto connect = [this] (gpointer instance, const char* signal, GCallback callback)
            {
                browser.g_signal_connect_data (instance, signal, callback, this, nullptr, (GConnectFlags) 0);
            };

            connect (view, "decide-policy", G_CALLBACK (decidePolicyCallback));
            connect (view, "load-changed", G_CALLBACK (loadChangedCallback));
            connect (view, "button-press-event", G_CALLBACK (buttonPressCallback));
            connect (view, "key-press-event", G_CALLBACK (keyPressCallback));

            browser.gtk_widget_show_all (plug);

            ::fcntl (fromParent, F_SETFL, ::fcntl (fromParent, F_GETFL) | O_NONBLOCK);
            browser.g_unix_fd_add (fromParent, (GIOCondition) (G_IO_IN | G_IO_HUP | G_IO_ERR), parentPipeCallback, this);

            send ("window", juce::String ((juce::uint64) browser.gtk_plug_get_id ((GtkPlug*) plug)));
            browser.webkit_web_view_load_uri ((WebKitWebView*) view, startUrl.toRawUTF8());
            browser.gtk_main();
            return 0;
        }
    };
}

bool runAsBrowserChildIfAsked (int argc, char* argv[], int& exitCode)
{
    if (argc < 2 || std::strcmp (argv[1], childMarker) != 0)
        return false;

    // Ending on SIGTERM, also in the middle of a page, and with the program.
    std::signal (SIGTERM, exitOnTerminate);
    std::signal (SIGPIPE, SIG_IGN);
    ::prctl (PR_SET_PDEATHSIG, SIGTERM);

    if (argc != 6)
    {
        exitCode = 1;
        return true;
    }

    Child child;
    child.fromParent = std::atoi (argv[2]);
    child.toParent = std::atoi (argv[3]);
    child.siteRoot = juce::URL (juce::String::fromUTF8 (argv[5]));
    exitCode = child.run (juce::String::fromUTF8 (argv[4]));
    return true;
}

