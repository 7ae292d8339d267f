#include "look/ProgressWindow.h"

#include "model/WorkerStop.h"
#include "publishing/AlbumUploadThread.h"
#include "publishing/GetAlbumThread.h"
#include "reports/PdfWriterThread.h"
#include "service/AccountActionThread.h"
#include "service/DeleteEntriesThread.h"
#include "service/GetEntriesThread.h"
#include "service/LogSender.h"
#include "service/UpdateThread.h"
#include "service/UploadThread.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

// Every worker that runs under a progress window reports to it, and the
// window leaves nothing of itself behind.
static_assert (std::is_base_of_v<ProgressReportingThread, AccountActionThread>);
static_assert (std::is_base_of_v<ProgressReportingThread, DeleteEntriesThread>);
static_assert (std::is_base_of_v<ProgressReportingThread, GetEntriesThread>);
static_assert (std::is_base_of_v<ProgressReportingThread, LogSender>);
static_assert (std::is_base_of_v<ProgressReportingThread, UpdateThread>);
static_assert (std::is_base_of_v<ProgressReportingThread, UploadThread>);
static_assert (std::is_base_of_v<ProgressReportingThread, AlbumUploadThread>);
static_assert (std::is_base_of_v<ProgressReportingThread, GetAlbumThread>);
static_assert (std::is_base_of_v<ProgressReportingThread, PdfWriterThread>);

namespace
{
    /** Notes every repaint asked of the component that owns it. The X
        server's own exposures repaint through the window's peer and never
        come here, so only repaints that the program asks for are seen. */
    struct RepaintRecorder final : public juce::CachedComponentImage
    {
        explicit RepaintRecorder (juce::RectangleList<int>& areasToFill) : areas (areasToFill) {}

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
        bool invalidateAll() override           { areas.add ({ 0, 0, 1 << 20, 1 << 20 }); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
        void releaseResources() override {}

        juce::RectangleList<int>& areas;
    };

    /** A window on the desktop that records the repaints asked of it. */
    struct DesktopProbe
    {
        explicit DesktopProbe (juce::Rectangle<int> screenBounds)
        {
            window.setCachedComponentImage (new RepaintRecorder (repainted));
            window.setBounds (screenBounds);
            window.addToDesktop (0);
            window.setVisible (true);
            EXPECT_TRUE (pumpPostedMessages());
            repainted.clear();
        }

        ~DesktopProbe() { window.removeFromDesktop(); }

        juce::Component window;
        juce::RectangleList<int> repainted;
    };

    /** A worker whose run lasts until the test lets it end (the bound only
        catches a test that never does). */
    struct HeldWorker final : public ProgressReportingThread
    {
        HeldWorker() : ProgressReportingThread ("held") {}
        ~HeldWorker() override { release.signal(); WorkerStop::stop (*this); }

        void run() override
        {
            setStatusMessage ("Held");
            release.wait (WaitBounds::scaled (20000));
        }

        juce::WaitableEvent release;
    };
}

TEST (ProgressWindow, RepaintsWhatLayBeneathItOnceItIsHidden)
{
    HeldWorker worker;
    ProgressWindow window (worker, "Fetching Entries...", true);
    auto* progressWindow = &window.getAlertWindow();

    // A page window under the middle of the progress window, as the main
    // window lies under it in the application.
    const auto covered = progressWindow->getScreenBounds();
    DesktopProbe page (covered.withSizeKeepingCentre (covered.getWidth() + 200, covered.getHeight() + 200));

    window.launch();
    ASSERT_TRUE (pumpUntil ([&] { return progressWindow->isVisible(); }));
    ASSERT_TRUE (pumpPostedMessages());
    page.repainted.clear();

    worker.release.signal();
    // The window is hidden and the repaint asked for in the same callback.
    ASSERT_TRUE (pumpUntil ([&] { return ! progressWindow->isVisible(); }));

    const auto beneath = page.window.getLocalArea (nullptr, progressWindow->getScreenBounds());
    EXPECT_TRUE (page.repainted.containsRectangle (beneath)) << page.repainted.getBounds().toString();
}

TEST (ProgressWindow, RepaintsOnlyTheVisibleWindowsUnderTheHiddenOne)
{
    const juce::Rectangle<int> pageBounds (100, 100, 400, 300);

    struct Case
    {
        const char* name;
        juce::Rectangle<int> hiddenWindow;
        bool pageVisible;
        juce::Rectangle<int> expected;
    };

    const Case cases[] = {
        { "inside the page", { 200, 150, 100, 50 }, true, { 100, 50, 100, 50 } },
        { "over the page's right edge", { 450, 150, 100, 50 }, true, { 350, 50, 50, 50 } },
        { "beside the page", { 600, 150, 100, 50 }, true, {} },
        { "over a hidden page", { 200, 150, 100, 50 }, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DesktopProbe page (pageBounds);
        page.window.setVisible (c.pageVisible);
        page.repainted.clear();

        juce::Component hidden;
        hidden.setBounds (c.hiddenWindow);
        hidden.addToDesktop (0);

        ProgressWindow::repaintWindowsBeneath (hidden);
        hidden.removeFromDesktop();

        EXPECT_EQ (page.repainted.getBounds(), c.expected);
    }
}

TEST (ProgressWindow, CancelEndsTheRunWhichIsCancelledOnlyWhenItsWorkWasNotDone)
{
    /** A worker that runs until it is asked to exit, then says whether its
        work got done all the same. */
    struct CancellableWorker final : public ProgressReportingThread
    {
        explicit CancellableWorker (bool done) : ProgressReportingThread ("cancellable"), workDone (done) {}
        ~CancellableWorker() override { WorkerStop::stop (*this); }

        void run() override
        {
            while (! threadShouldExit())
                wait (10);

            noteRunEnded (workDone);
        }

        const bool workDone;
    };

    for (const bool workDone : { false, true })
    {
        SCOPED_TRACE (workDone ? "work done before the cancel took effect" : "work cut short");
        CancellableWorker worker (workDone);
        ProgressWindow window (worker, "Loading...", true);
        std::vector<bool> closes;
        window.onClose = [&] (bool cancelledByUser) { closes.push_back (cancelledByUser); };
        window.launch();

        auto* cancel = findComponent<juce::Button> (window.getAlertWindow(), "Cancel");
        ASSERT_NE (cancel, nullptr);
        EXPECT_EQ (cancel->getButtonText(), "Cancel");

        click (*cancel);
        ASSERT_TRUE (pumpUntil ([&] { return ! worker.isThreadRunning() && ! window.getAlertWindow().isVisible(); }));
        EXPECT_EQ (worker.wasCancelled(), ! workDone);
        EXPECT_EQ (closes, std::vector<bool> { true });
    }
}

TEST (ProgressWindow, TheProgressBarAnimatesOnlyWhileItsWindowShows)
{
    // The bar runs a timer whenever it is itself visible; every page holds
    // such windows from the start, so a visible bar in a hidden window would
    // keep the program busy at rest.
    HeldWorker worker;
    ProgressWindow window (worker, "Fetching Entries...", true);
    auto* progressWindow = &window.getAlertWindow();

    juce::ProgressBar* bar = nullptr;
    for (auto* child : progressWindow->getChildren())
        if (auto* found = dynamic_cast<juce::ProgressBar*> (child))
            bar = found;
    ASSERT_NE (bar, nullptr);

    EXPECT_FALSE (progressWindow->isVisible());
    EXPECT_FALSE (bar->isVisible()) << "before the run";

    window.launch();
    ASSERT_TRUE (pumpUntil ([&] { return progressWindow->isVisible(); }));
    EXPECT_TRUE (bar->isVisible()) << "during the run";

    worker.release.signal();
    ASSERT_TRUE (pumpUntil ([&] { return ! progressWindow->isVisible(); }));
    EXPECT_FALSE (bar->isVisible()) << "after the run";
}

TEST (ProgressWindow, ShowsTheWorkersStatusAndSaysWhenTheRunEndedByItself)
{
    HeldWorker worker;
    ProgressWindow window (worker, "Fetching Entries...", true);
    std::vector<bool> closes;
    window.onClose = [&] (bool cancelledByUser) { closes.push_back (cancelledByUser); };

    window.launch();
    ASSERT_TRUE (pumpUntil ([&] { return window.getAlertWindow().getDescription().contains ("Held"); }));
    EXPECT_EQ (window.getAlertWindow().getName(), "Fetching Entries...");
    EXPECT_TRUE (window.getAlertWindow().isCurrentlyModal());

    worker.release.signal();
    ASSERT_TRUE (pumpUntil ([&] { return ! closes.empty(); }));
    EXPECT_EQ (closes, std::vector<bool> { false });
    EXPECT_FALSE (worker.wasCancelled());
    EXPECT_TRUE (noModalWindow());
}

TEST (ProgressWindow, AWorkerThatDoesNotStopNeitherFreezesTheWindowNorHoldsItsDismissal)
{
    // Cancel leaves the window up, keeping the page from a new run, and the
    // message loop runs on; once a stop's bound has passed the window says
    // that it is stopping. A quit dismisses every modal window: that one
    // goes at once. Either way the run is told only once it has ended.
    struct Case { const char* name; std::function<void (ProgressWindow&)> callOff; bool staysUntilTheRunEnds; };
    const Case cases[] = {
        { "Cancel",    [] (ProgressWindow& w) { click (*findComponent<juce::Button> (w.getAlertWindow(), "Cancel")); }, true },
        { "dismissed", [] (ProgressWindow& w) { w.getAlertWindow().exitModalState (0); },                               false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // It ignores the signal to exit until the test lets it go.
        HeldWorker worker;
        ProgressWindow window (worker, "Fetching Entries...", true);
        std::vector<bool> closes;
        window.onClose = [&] (bool cancelledByUser) { closes.push_back (cancelledByUser); };

        window.launch();
        ASSERT_TRUE (pumpUntil ([&] { return window.getAlertWindow().isVisible(); }));
        c.callOff (window);

        if (c.staysUntilTheRunEnds)
        {
            ASSERT_TRUE (pumpUntil ([&] { return window.getAlertWindow().getDescription().contains ("Stopping..."); },
                                    WorkerStop::boundMs + 20000))
                << window.getAlertWindow().getDescription();
            EXPECT_TRUE (window.getAlertWindow().isCurrentlyModal());
        }
        else
        {
            ASSERT_TRUE (pumpUntil ([&] { return ! window.getAlertWindow().isVisible(); }));
        }

        EXPECT_TRUE (worker.isThreadRunning()) << "the window did not wait for the run";
        EXPECT_TRUE (worker.threadShouldExit());
        EXPECT_TRUE (closes.empty());

        worker.release.signal();
        ASSERT_TRUE (pumpUntil ([&] { return ! closes.empty(); }));
        EXPECT_EQ (closes, std::vector<bool> { true });
        EXPECT_FALSE (window.getAlertWindow().isVisible());
        EXPECT_TRUE (noModalWindow());
    }
}
