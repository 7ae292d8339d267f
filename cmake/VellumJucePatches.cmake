# JUCE 7.0.5 paints its windows on Linux from a timer that each window runs at
# the display's rate (100 Hz where the display tells none) for as long as it
# exists, so a program at rest still wakes a hundred times a second. The
# module juce_gui_basics is compiled here from a copy (in the build folder)
# whose window timer runs only while there is something to paint or a vblank
# listener to call, and which handles at once the X events that a round trip
# to the server leaves in Xlib's queue; everything else of the module is left
# as it is.
#
# The patch is made for JUCE's files of exactly these SHA-256 sums. When the
# system's JUCE changes, configuring stops and says so; to re-make the patch:
#  1. compare each file named below with the version this patch was made for
#     (Debian's juce-modules-source 7.0.5+ds-1) and carry every vellum_patch
#     block below over to the new text, or drop the ones JUCE now does itself;
#  2. record the new files' sums (sha256sum FILE) below;
#  3. check the rest with VELLUM_IDLE_SPELL=10 benchmarks/idle-cpu/run BUILD
#     and run the suite (tests/look/WindowRest_test.cpp covers the listener).
# VELLUM_PATCH_JUCE_WINDOWS=OFF builds with JUCE's own module instead.

option (VELLUM_PATCH_JUCE_WINDOWS "Compile JUCE's Linux windows with a repaint timer that rests (cmake/VellumJucePatches.cmake)" ON)

if (NOT VELLUM_PATCH_JUCE_WINDOWS)
    return()
endif()

set (vellum_windowing "native/juce_linux_Windowing.cpp")
set (vellum_vblank_attachment "windows/juce_VBlankAttachement.cpp")
set (vellum_x_window_system "native/x11/juce_linux_XWindowSystem.cpp")
set (vellum_original_sha256_${vellum_windowing} 20c9f9c5ca1276c63fff0ee6013ae73bb77ce47b82f3282e8bd2c358d0c3fd5c)
set (vellum_original_sha256_${vellum_vblank_attachment} d033e82b5ca3914b522fa82ee86100f75913117da8d3a846269ad05916ebd333)
set (vellum_original_sha256_${vellum_x_window_system} 7df227ec74c7c5fabb6cf4047c662d4ef9f873081001ae0a8960baad40024d3d)

get_target_property (vellum_gui_basics_sources juce_gui_basics INTERFACE_SOURCES)
list (FILTER vellum_gui_basics_sources INCLUDE REGEX "/juce_gui_basics\\.cpp$")
list (LENGTH vellum_gui_basics_sources vellum_found)
if (NOT vellum_found EQUAL 1)
    message (FATAL_ERROR "The JUCE module juce_gui_basics has no juce_gui_basics.cpp to patch.")
endif()

get_filename_component (vellum_gui_basics_dir "${vellum_gui_basics_sources}" DIRECTORY)
set (vellum_patched_dir "${PROJECT_BINARY_DIR}/juce-patched/juce_gui_basics")

# The copy must follow the system's module: a JUCE update configures again,
# rather than compiling the old copy against the new headers of the others.
file (GLOB_RECURSE vellum_module_files "${vellum_gui_basics_dir}/*")
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vellum_module_files})

file (COPY "${vellum_gui_basics_dir}/" DESTINATION "${vellum_patched_dir}"
      PATTERN "juce_linux_Windowing.cpp" EXCLUDE
      PATTERN "juce_VBlankAttachement.cpp" EXCLUDE
      PATTERN "juce_linux_XWindowSystem.cpp" EXCLUDE)

# vellum_read_original (FILE VARIABLE): JUCE's FILE, refused unless it is the
# one the patch was made for.
function (vellum_read_original file variable)
    set (path "${vellum_gui_basics_dir}/${file}")
    file (SHA256 "${path}" sum)
    if (NOT sum STREQUAL "${vellum_original_sha256_${file}}")
        message (FATAL_ERROR
            "${path} is not the file that cmake/VellumJucePatches.cmake was made for "
            "(SHA-256 ${sum}, expected ${vellum_original_sha256_${file}}): the system's JUCE has changed. "
            "Re-make the patch as the comment at the top of cmake/VellumJucePatches.cmake says, "
            "or configure with -DVELLUM_PATCH_JUCE_WINDOWS=OFF to build with JUCE's module as it is "
            "(windows at rest then wake a hundred times a second).")
    endif()
    file (READ "${path}" text)
    set (${variable} "${text}" PARENT_SCOPE)
endfunction()

# vellum_patch (VARIABLE OLD NEW): replaces the one place of OLD in VARIABLE.
function (vellum_patch variable old new)
    string (FIND "${${variable}}" "${old}" position)
    if (position EQUAL -1)
        message (FATAL_ERROR "cmake/VellumJucePatches.cmake: a block no longer matches its file; see the comment at its top.")
    endif()
    string (REPLACE "${old}" "${new}" patched "${${variable}}")
    set (${variable} "${patched}" PARENT_SCOPE)
endfunction()

# Written only when it changed, so that a new configure compiles nothing again.
function (vellum_write_patched file text)
    set (target "${vellum_patched_dir}/${file}")
    set (old "")
    if (EXISTS "${target}")
        file (READ "${target}" old)
    endif()
    if (NOT old STREQUAL text)
        file (WRITE "${target}" "${text}")
    endif()
endfunction()

#==============================================================================
vellum_read_original (${vellum_windowing} windowing)

# A repaint wakes the timer at the display's rate.
vellum_patch (windowing [=[
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));
    }
]=] [=[
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));

        wakeVBlankTimer();
    }

    /** Runs the window's timer at the display's rate again, when it rests or
        ticks slowly: something is to be painted, or a vblank listener called. */
    void wakeVBlankTimer()
    {
        if (slowVBlank || ! vBlankManager.isTimerRunning())
        {
            slowVBlank = false;
            vBlankManager.stopTimer();
            updateVBlankTimer();
        }
    }
]=])

# With nothing left to paint and no listener it stops; while only the last
# image waits to be released (three seconds after its last use) it ticks
# twice a second.
vellum_patch (windowing [=[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();
    }
]=] [=[
        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();

        if (! vBlankListeners.isEmpty() || (repainter != nullptr && repainter->hasWork()))
            return;

        if (repainter != nullptr && repainter->holdsImage())
        {
            if (! slowVBlank)
            {
                slowVBlank = true;
                vBlankManager.startTimer (500);
            }

            return;
        }

        slowVBlank = false;
        vBlankManager.stopTimer();
    }
]=])

vellum_patch (windowing [=[
        void performAnyPendingRepaintsNow()
        {
            if (XWindowSystem]=] [=[
        bool hasWork() const
        {
            return ! regionsNeedingRepaint.isEmpty()
                || XWindowSystem::getInstance()->getNumPaintsPendingForWindow (peer.windowH) > 0;
        }

        bool holdsImage() const { return image.isValid(); }

        void performAnyPendingRepaintsNow()
        {
            if (XWindowSystem]=])

vellum_patch (windowing [=[
    LinuxVBlankManager vBlankManager { [this]() { onVBlank(); } };
]=] [=[
    LinuxVBlankManager vBlankManager { [this]() { onVBlank(); } };
    bool slowVBlank = false;
]=])

# The peer's own addVBlankListener is inline in a header that every user of
# JUCE compiles, so the listener's side (below) tells the window instead.
vellum_patch (windowing [=[
bool LinuxComponentPeer::isActiveApplication = false;
]=] [=[
bool LinuxComponentPeer::isActiveApplication = false;

void vellumVBlankListenerAdded (ComponentPeer& peer)
{
    if (auto* linuxPeer = dynamic_cast<LinuxComponentPeer*> (&peer))
        linuxPeer->wakeVBlankTimer();
}
]=])

vellum_write_patched (${vellum_windowing} "${windowing}")

#==============================================================================
vellum_read_original (${vellum_vblank_attachment} vblank_attachment)

# A listener added while its window rests is called from the next frame on,
# not only after something repaints.
vellum_patch (vblank_attachment [=[
void VBlankAttachment::updatePeer()
{
    if (owner != nullptr)
    {
        if (auto* peer = owner->getPeer())
        {
            peer->addVBlankListener (this);
]=] [=[
#if JUCE_LINUX || JUCE_BSD
 void vellumVBlankListenerAdded (ComponentPeer&);
#endif

void VBlankAttachment::updatePeer()
{
    if (owner != nullptr)
    {
        if (auto* peer = owner->getPeer())
        {
            peer->addVBlankListener (this);
           #if JUCE_LINUX || JUCE_BSD
            vellumVBlankListenerAdded (*peer);
           #endif
]=])

vellum_write_patched (${vellum_vblank_attachment} "${vblank_attachment}")

#==============================================================================
vellum_read_original (${vellum_x_window_system} x_window_system)

# The X events come in through the connection's file descriptor, which the
# message loop watches. A round trip to the server (the sync that destroying
# a window waits for, a look at which window holds the keys) reads whatever
# the server sent meanwhile into Xlib's queue, where the descriptor no longer
# shows it: the exposure that a closed box leaves on the window beneath, or a
# key the user pressed, would wait there until the next input arrived, and a
# box's picture stay on the screen. Whenever Xlib's lock is let go with
# events in its queue, the descriptor's handler is run for them from a
# message posted then (one at a time), which also wakes the window's resting
# timer for an exposure.
vellum_patch (x_window_system [=[
namespace juce
{
]=] [=[
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{

static std::atomic<bool> vellumQueuedXEventsPosted { false };

/** Hands the X events that a round trip left in Xlib's queue to the message
    loop's handler of the connection, from a message posted now; called with
    Xlib's lock held. */
static void vellumHandleQueuedXEvents (::Display* display)
{
    if (vellumQueuedXEventsPosted.load() || X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) <= 0
        || vellumQueuedXEventsPosted.exchange (true))
        return;

    MessageManager::callAsync ([]
    {
        vellumQueuedXEventsPosted = false;

        if (auto* windowSystem = XWindowSystem::getInstanceWithoutCreating())
            if (auto* connection = windowSystem->getDisplay())
                LinuxEventLoopInternal::invokeEventLoopCallbackForFd (X11Symbols::getInstance()->xConnectionNumber (connection));
    });
}
]=])

vellum_patch (x_window_system [=[
XWindowSystemUtilities::ScopedXLock::~ScopedXLock()
{
    if (auto* xWindow = XWindowSystem::getInstanceWithoutCreating())
        if (auto* d = xWindow->getDisplay())
            X11Symbols::getInstance()->xUnlockDisplay (d);
}
]=] [=[
XWindowSystemUtilities::ScopedXLock::~ScopedXLock()
{
    if (auto* xWindow = XWindowSystem::getInstanceWithoutCreating())
    {
        if (auto* d = xWindow->getDisplay())
        {
            vellumHandleQueuedXEvents (d);
            X11Symbols::getInstance()->xUnlockDisplay (d);
        }
    }
}
]=])

vellum_write_patched (${vellum_x_window_system} "${x_window_system}")

#==============================================================================
get_target_property (vellum_all_sources juce_gui_basics INTERFACE_SOURCES)
list (TRANSFORM vellum_all_sources REPLACE "^${vellum_gui_basics_dir}/juce_gui_basics\\.cpp$"
      "${vellum_patched_dir}/juce_gui_basics.cpp")
set_target_properties (juce_gui_basics PROPERTIES INTERFACE_SOURCES "${vellum_all_sources}")
