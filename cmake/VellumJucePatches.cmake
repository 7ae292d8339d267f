# JUCE 7.0.5 paints its windows on Linux from a timer that each window runs at
# the display's rate (100 Hz where the display tells none) for as long as it
# exists, so a program at rest still wakes a hundred times a second. The
# module is compiled here from a copy whose window timer runs only while there
# is something to paint; everything else of the module is left as it is.

get_target_property (vellum_gui_basics_sources juce_gui_basics INTERFACE_SOURCES)
list (FILTER vellum_gui_basics_sources INCLUDE REGEX "/juce_gui_basics\\.cpp$")
list (LENGTH vellum_gui_basics_sources vellum_found)
if (NOT vellum_found EQUAL 1)
    message (FATAL_ERROR "The JUCE module juce_gui_basics has no juce_gui_basics.cpp to patch.")
endif()

get_filename_component (vellum_gui_basics_dir "${vellum_gui_basics_sources}" DIRECTORY)
set (vellum_patched_dir "${PROJECT_BINARY_DIR}/juce-patched/juce_gui_basics")
set (vellum_windowing "native/juce_linux_Windowing.cpp")

file (COPY "${vellum_gui_basics_dir}/" DESTINATION "${vellum_patched_dir}"
      PATTERN "juce_linux_Windowing.cpp" EXCLUDE)
file (READ "${vellum_gui_basics_dir}/${vellum_windowing}" vellum_text)

# vellum_patch (OLD NEW): replaces the one place of OLD; fails when JUCE changed.
function (vellum_patch old new)
    string (FIND "${vellum_text}" "${old}" position)
    if (position EQUAL -1)
        message (FATAL_ERROR "JUCE's ${vellum_windowing} is not the one this patch was made for.")
    endif()
    string (REPLACE "${old}" "${new}" patched "${vellum_text}")
    set (vellum_text "${patched}" PARENT_SCOPE)
endfunction()

# A repaint wakes the timer at the display's rate.
vellum_patch ([=[
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));
    }
]=] [=[
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));

        if (slowVBlank || ! vBlankManager.isTimerRunning())
        {
            slowVBlank = false;
            vBlankManager.stopTimer();
            updateVBlankTimer();
        }
    }
]=])

# With nothing left to paint it stops; while only the last image waits to be
# released (three seconds after its last use) it ticks twice a second.
vellum_patch ([=[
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

vellum_patch ([=[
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

vellum_patch ([=[
    LinuxVBlankManager vBlankManager { [this]() { onVBlank(); } };
]=] [=[
    LinuxVBlankManager vBlankManager { [this]() { onVBlank(); } };
    bool slowVBlank = false;
]=])

# Written only when it changed, so that a new configure compiles nothing again.
set (vellum_target "${vellum_patched_dir}/${vellum_windowing}")
set (vellum_old "")
if (EXISTS "${vellum_target}")
    file (READ "${vellum_target}" vellum_old)
endif()
if (NOT vellum_old STREQUAL vellum_text)
    file (WRITE "${vellum_target}" "${vellum_text}")
endif()

get_target_property (vellum_all_sources juce_gui_basics INTERFACE_SOURCES)
list (TRANSFORM vellum_all_sources REPLACE "^${vellum_gui_basics_dir}/juce_gui_basics\\.cpp$"
      "${vellum_patched_dir}/juce_gui_basics.cpp")
set_target_properties (juce_gui_basics PROPERTIES INTERFACE_SOURCES "${vellum_all_sources}")
