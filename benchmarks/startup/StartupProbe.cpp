// Starts a program and reports, in milliseconds from just before its exec,
// when its first top-level window was mapped and when anything was first
// drawn into that window (the X Damage extension), then its resident memory
// after a given idle time. Output: one line "map=<ms> paint=<ms> rss_kib=<n>".
//
// usage: vellum-startup-probe IDLE_SECONDS PROGRAM [ARGUMENTS...]
// DISPLAY names the X server to watch.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
    using Clock = std::chrono::steady_clock;

    // Uses the steady clock, so a change of the wall clock cannot shift the figures.
    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    // The kernel gives VmRSS in kB; strtol skips the spaces after "VmRSS:" and stops at " kB".
    // Returns -1 when the file cannot be opened or has no such line, e.g. once the process has
    // gone.
    long residentKib (pid_t pid)
    {
        std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
        std::string line;

        while (std::getline (status, line))
            if (line.rfind ("VmRSS:", 0) == 0)
                return std::strtol (line.c_str() + 6, nullptr, 10);

        return -1;
    }

    // Swallows every X error, so a window that vanishes before its Damage object is made does not
    // end the probe through Xlib's default handler.
    int ignoreErrors (Display*, XErrorEvent*) { return 0; }
}

int main (int argc, char** argv)
{
    // Setup failures exit with 2, kept apart from 1, which means no map or no paint was seen.
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s IDLE_SECONDS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }

    const auto idleSeconds = std::atof (argv[1]);
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "cannot open the display\n");
        return 2;
    }

    XSetErrorHandler (ignoreErrors);

    int damageEvent = 0, damageError = 0;

    if (! XDamageQueryExtension (display, &damageEvent, &damageError))
    {
        std::fprintf (stderr, "the X server has no Damage extension\n");
        return 2;
    }

    const auto root = DefaultRootWindow (display);
    // SubstructureNotify on the root reports each top-level window's MapNotify. The sync applies
    // the selection before the fork, so an early map cannot be missed.
    XSelectInput (display, root, SubstructureNotifyMask);
    XSync (display, False);

    // Taken before the fork, so both times include process creation and exec.
    const auto start = Clock::now();
    const auto pid = fork();

    if (pid == 0)
    {
        execvp (argv[2], argv + 2);
        // Reached only if exec failed; _exit skips exit handlers and the stdio buffers copied from
        // the parent.
        _exit (127);
    }

    double mapped = -1, painted = -1;
    Window window = 0;
    Damage damage = 0;

    // Gives up after 20 s, leaving painted, and maybe mapped, at -1.
    while (painted < 0 && millisecondsSince (start) < 20000)
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);

            // Only the first top-level map counts; later maps, e.g. of menus or dialogs, are
            // ignored once window is set.
            if (event.type == MapNotify && window == 0 && event.xmap.event == root)
            {
                mapped = millisecondsSince (start);
                window = event.xmap.window;
                // ReportNonEmpty sends one notify when the window's damage first becomes
                // non-empty, which marks the first drawing.
                damage = XDamageCreate (display, window, XDamageReportNonEmpty);
                XSync (display, False);
            }
            else if (event.type == damageEvent + XDamageNotify && window != 0)
            {
                painted = millisecondsSince (start);
            }
        }

        if (painted < 0)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    if (damage != 0)
        XDamageDestroy (display, damage);

    // Measured from the start, not from the paint: with IDLE_SECONDS 5 and a paint at 800 ms, this
    // sleeps about 4.2 s more; if that time has passed, it returns at once.
    const auto idleUntil = start + std::chrono::milliseconds ((long) (idleSeconds * 1000));
    std::this_thread::sleep_until (idleUntil);
    const auto rss = residentKib (pid);

    kill (pid, SIGTERM);
    int status = 0;

    // Waits up to 500 × 10 ms = 5 s for a clean exit before the forced kill below.
    for (int i = 0; i < 500 && waitpid (pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    if (waitpid (pid, &status, WNOHANG) == 0)
    {
        kill (pid, SIGKILL);
        // The blocking wait reaps the killed child.
        waitpid (pid, &status, 0);
    }

    XCloseDisplay (display);
    std::printf ("map=%.1f paint=%.1f rss_kib=%ld\n", mapped, painted, rss);
    // The line is printed even on failure, with -1 for each time not seen.
    return mapped < 0 || painted < 0 ? 1 : 0;
}
