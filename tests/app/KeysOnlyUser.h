#pragma once

#include "AppTestHelpers.h"
#include "app/Application.h"
#include "app/JuceDialogs.h"
#include "app/MainWindow.h"
#include "documents/RinWriter.h"
#include "editor/EditorContainer.h"
#include "support/ClientStandin.h"
#include "support/RealKeys.h"
#include "support/StoredSession.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

// What the keys-only tests share: a user who never touches the mouse, whose
// every key goes through the X server to the window that holds the keyboard
// focus, as the user's own keys do.
namespace KeysOnlyUser
{
    /** The program's own windows for every box and chooser, as its start
        installs them where the system has no chooser of its own. */
    struct ProgramDialogs
    {
        ProgramDialogs() : previous (Dialogs::install (std::make_unique<JuceDialogs> (JuceDialogs::Choosers::own))) {}
        ~ProgramDialogs() { Dialogs::install (std::move (previous)); }

        std::unique_ptr<Dialogs> previous;
    };

    inline bool focusIsIn (juce::Component& root)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused != nullptr && root.isParentOf (focused);
    }

    /** Where the keys are, for a failure's message. */
    inline juce::String focusedName()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused == nullptr ? juce::String ("nothing")
                                  : focused->getComponentID() + " (" + typeid (*focused).name() + ")";
    }

    /** Presses Tab (or Shift+Tab) until the component holds the keys; every
        control passed on the way must be one the user sees. False when it
        was not reached. */
    inline bool tabTo (juce::Component& window, juce::Component& target, int limit = 200, bool backwards = false)
    {
        for (int i = 0; i < limit; ++i)
        {
            auto* before = juce::Component::getCurrentlyFocusedComponent();

            if (before == &target)
                return true;

            if (! RealKeys::press (backwards ? "shift+Tab" : "Tab")
                || ! pumpUntil ([&] { return juce::Component::getCurrentlyFocusedComponent() != before; }))
                return false;

            auto* now = juce::Component::getCurrentlyFocusedComponent();

            if (now == nullptr || ! window.isParentOf (now))
                return false;

            // Shown, and scrolled into view where a viewport holds it.
            EXPECT_TRUE (now->isShowing()) << now->getComponentID();

            auto* viewport = now->findParentComponentOfClass<juce::Viewport>();
            auto* viewed = viewport != nullptr ? viewport->getViewedComponent() : nullptr;

            if (viewed != nullptr && viewed->isParentOf (now))
            {
                EXPECT_TRUE (viewport->getViewArea().intersects (viewed->getLocalArea (now, now->getLocalBounds())))
                    << now->getComponentID() << " out of view";
            }
        }

        return juce::Component::getCurrentlyFocusedComponent() == &target;
    }

    /** A user with a kept session, so that the log-in form goes away by
        itself: the account, and the session stored in a fresh home. */
    struct KeptSession
    {
        KeptSession()
        {
            standin.addAccount ("keys@vellum.test", "key-pass", "Kay", "Board");
            const auto session = standin.openSession ("keys@vellum.test");
            stored = storeSessionFile (session.userId, session.token, true);
        }

        /** Starts the program; true once the log-in has loaded the user's
            list (once, behind its progress window) and the keys are on the
            page shown. */
        bool start (Application& application)
        {
            application.start ({ "--enable-tests" });
            auto& main = *application.getMainWindow()->getMainComponent();

            return stored
                   && pumpUntil ([&] { return ! main.getLoginView().isVisible()
                                              && standin.journalFor ("GET recordings").size() == 1
                                              && ! main.getEntriesPage().isBusy() && noModalWindow(); })
                   && pumpPostedMessages()
                   && pumpUntil ([&] { return focusIsIn (main.getEntriesPage()); });
        }

        StandinClient& standin = ClientStandin::fresh();
        TemporaryHome home;
        bool stored = false;
    };

    /** The program of a kept user, started with "Prepare Credits" shown and a
        file of the user's open in it. The dialogs are installed before it. */
    struct EditorWindow
    {
        /** Writes a record into the user's home folder; the file. */
        juce::File write (const juce::String& name, const Recording& record)
        {
            const auto file = user.home.folder().getChildFile (name);
            EXPECT_TRUE (RinWriter (record).writeToFile (file));
            return file;
        }

        bool start (const juce::File& file)
        {
            if (! user.start (application))
                return false;

            window = application.getMainWindow();
            main = window->getMainComponent();
            main->getNavigationButton ("Prepare Credits")->triggerClick();
            page = &main->getEditorPage();

            // The header shows the file's name, and its rename button, once painted.
            return pumpUntil ([&] { return focusIsIn (*page); }) && page->loadRinFile (file)
                   && pumpUntil ([&] { return main->getHeader().getRenameButton().isShowing(); });
        }

        ~EditorWindow() { application.shutdown(); }

        KeptSession user;
        Application application;
        MainWindow* window = nullptr;
        MainComponent* main = nullptr;
        EditorContainer* page = nullptr;
    };

    /** The windows of boxes and choosers that the user sees now, the one
        drawn on top last. */
    inline juce::Array<juce::Component*> visibleBoxes()
    {
        juce::Array<juce::Component*> boxes;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i);
                window != nullptr && window->isShowing() && dynamic_cast<juce::DocumentWindow*> (window) == nullptr
                && (dynamic_cast<juce::AlertWindow*> (window) != nullptr
                    || dynamic_cast<juce::FileChooserDialogBox*> (window) != nullptr))
                boxes.add (window);

        return boxes;
    }

    inline juce::String namesOf (const juce::Array<juce::Component*>& windows)
    {
        juce::StringArray names;

        for (auto* window : windows)
            names.add (window->getName());

        return names.joinIntoString (", ");
    }

    /** Waits until a box shows and holds the keys (the X server's too); the
        box, or null when none came. */
    inline juce::Component* waitForBoxWithKeys()
    {
        juce::Component* box = nullptr;

        pumpUntil ([&]
        {
            box = juce::Component::getCurrentlyModalComponent();
            return box != nullptr && box->isShowing() && box->hasKeyboardFocus (true)
                   && box->getPeer() != nullptr && box->getPeer()->isFocused();
        });

        return box != nullptr && box->hasKeyboardFocus (true) ? box : nullptr;
    }

    /** A file's bytes. */
    inline juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }
}
