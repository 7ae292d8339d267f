#pragma once

/** A test waits for a condition with a bound that only catches a hang: far
    beyond what the step takes on a busy machine, never a measure of speed.
    Code built with the sanitizers runs several times slower (ctest gives each
    of its tests five times as long), so there every bound is stretched alike,
    and a step that is merely slow there is not taken for a hang. */
namespace WaitBounds
{
   #if defined (__SANITIZE_ADDRESS__)
    constexpr int slowdown = 5;
   #elif defined (__has_feature)
    #if __has_feature (address_sanitizer)
    constexpr int slowdown = 5;
    #else
    constexpr int slowdown = 1;
    #endif
   #else
    constexpr int slowdown = 1;
   #endif

    /** The bound to wait with, for a bound of timeoutMs in a normal build. */
    constexpr int scaled (int timeoutMs) { return timeoutMs * slowdown; }
}
