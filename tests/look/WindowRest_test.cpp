#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    /** Hears one frame of its window, then stops listening within that frame,
        so the frame ends with nothing left to call. */
    struct OneFrameListener final : public juce::ComponentPeer::VBlankListener
    {
        explicit OneFrameListener (juce::ComponentPeer& peerToUse) : peer (peerToUse) {}

        void onVBlank() override
        {
            ++frames;
            peer.removeVBlankListener (this);
        }

        juce::ComponentPeer& peer;
        int frames = 0;
    };
}

// A window with nothing to paint lets its frame timer rest (the framework's
// module is patched for that); a vblank listener added then must still be
// called, from the next frame on, without waiting for a repaint.
TEST (WindowRest, AVBlankListenerAddedWhileTheWindowRestsIsCalled)
{
    // Never shown, so never painted: the window holds no image and has
    // nothing to paint, and its timer stops at the first frame without a
    // listener.
    juce::Component window;
    window.setSize (200, 100);
    window.addToDesktop (0);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    // Its first frame ends with no listener left, so the window rests after it.
    OneFrameListener first (*peer);
    peer->addVBlankListener (&first);
    ASSERT_TRUE (pumpUntil ([&] { return first.frames > 0; }));
    EXPECT_EQ (first.frames, 1);

    int frames = 0;
    auto attachment = std::make_unique<juce::VBlankAttachment> (&window, [&] { ++frames; });
    EXPECT_TRUE (pumpUntil ([&] { return frames > 0; }));

    attachment.reset();
    window.removeFromDesktop();
}
