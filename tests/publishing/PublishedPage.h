#pragma once

#include "look/LightTheme.h"
#include "look/NavigationButtonsHost.h"
#include "publishing/EntriesContainer.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/PixelSamples.h"
#include "support/ProgressWindows.h"
#include "support/ScriptedDialogs.h"
#include "support/SignedInStandin.h"
#include "ui/CommandMessages.h"

#include <gtest/gtest.h>

#include <functional>

/** The "Published Credits" page inside a viewport whose owner stands in for
    the main component, with a signed-in stand-in and scripted dialogs. */
struct PublishedPage
{
    struct Host final : public juce::Component,
                        public NavigationButtonsHost
    {
        Host()
        {
            viewport.setViewedComponent (&page, false);
            addAndMakeVisible (viewport);
            setSize (1200, 800);
        }

        void resized() override
        {
            viewport.setBounds (getLocalBounds());
            page.setSize (viewport.getWidth(), juce::jmax (page.getHeight(), viewport.getHeight()));
        }

        void refreshNavigationButtons() override { ++refreshes; }

        ScopedDefaultTheme<LightTheme> theme;

        EntriesContainer page;
        juce::Viewport viewport;
        int refreshes = 0;
    };

    /** Sends the page the command of the navigation button and waits for the rebuilt lists. */
    bool load()
    {
        return waitForRebuild ([this] { host.page.postCommandMessage (CommandMessages::reloadEntries); });
    }

    /** Does something and waits until the lists were rebuilt after it. */
    bool waitForRebuild (const std::function<void()>& action, int timeoutMs = 20000)
    {
        const auto before = host.refreshes;
        action();
        return pumpUntil ([&] { return host.refreshes > before; }, timeoutMs);
    }

    /** Types a search term into the field and presses Return in it. */
    bool search (const juce::String& term, int timeoutMs = 20000)
    {
        return waitForRebuild ([&]
        {
            auto* editor = dynamic_cast<juce::TextEditor*> (find ("Search Text"));
            EXPECT_NE (editor, nullptr);
            editor->selectAll();
            editor->insertTextAtCaret (term);
            editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        }, timeoutMs);
    }

    juce::Component* find (const juce::String& componentId)
    {
        return findComponent (host.page, componentId);
    }

    /** Scrolls the page as the user would, so that the entry's row is in
        sight, and returns that row; null when the list has no such entry. */
    static EntryRow* row (const EntryListComponent& list, const juce::String& id)
    {
        const auto index = list.indexOf (id);

        if (index < 0)
            return nullptr;

        scrollTo (list, index);
        return list.getShownRow (index);
    }

    /** Moves the viewport that holds the list so that the entry at index is in view. */
    static void scrollTo (const EntryListComponent& list, int index)
    {
        auto* viewport = list.findParentComponentOfClass<juce::Viewport>();

        if (viewport == nullptr || viewport->getViewedComponent() == nullptr)
            return;

        const auto rowTop = viewport->getViewedComponent()->getLocalPoint (&list, juce::Point<int> (0, EntryListComponent::firstRowY
                                                                                                       + index * EntryListComponent::rowHeight));
        viewport->setViewPosition (0, juce::jmax (0, rowTop.y - 100));
    }

    /** An action of either list's row box, by its name. */
    struct Choice
    {
        Choice (RecordingEntry::Action action) : releaseList (false), id ((int) action), deletes (action == RecordingEntry::Action::remove) {}
        Choice (ReleaseEntry::Action action) : releaseList (true), id ((int) action), deletes (action == ReleaseEntry::Action::remove) {}

        bool releaseList;
        int id;
        bool deletes;
    };

    /** The list whose rows offer the choice. */
    EntryListComponent& listOf (Choice choice)
    {
        return choice.releaseList ? static_cast<EntryListComponent&> (releases())
                                  : static_cast<EntryListComponent&> (recordings());
    }

    /** Picks an action in the action box of a row, as the box's menu does. */
    static void choose (const EntryListComponent& list, const juce::String& rowId, Choice action)
    {
        auto* found = row (list, rowId);
        ASSERT_NE (found, nullptr) << "no row " << rowId;
        found->getActionsBox().setSelectedId (action.id, juce::sendNotificationAsync);
    }

    /** Waits for the count of messages shown to reach count. */
    bool waitForMessages (size_t count)
    {
        return pumpUntil ([&] { return dialogs->messages().size() >= count; });
    }

    /** True when nothing of the page runs: no request, no download, no
        reload waiting for its timer, no progress window. */
    bool isIdle()
    {
        return ! host.page.isBusy() && ! host.page.isTimerRunning() && noModalWindow()
               && ! recordings().getDownloadThread().isDownloading()
               && ! releases().getDownloadThread().isDownloading();
    }

    /** After an action: waits until the page is idle and what it posted has
        been handled, so that a check that nothing more happened holds. */
    bool settle()
    {
        return pumpUntilIdle ([this] { return isIdle(); });
    }

    /** The texts of a list's rows, one line of "|"-separated texts per row. */
    static juce::StringArray rowTexts (const EntryListComponent& list)
    {
        juce::StringArray lines;

        for (int i = 0; i < list.getNumRows(); ++i)
            lines.add (list.getEntry (i).texts.joinIntoString ("|"));

        return lines;
    }

    RecordingEntriesComponent& recordings() { return host.page.getRecordingsList(); }
    RecordingReleasesComponent& releases()  { return host.page.getReleasesList(); }

    SignedInStandin user;
    ScriptedDialogs::Installation dialogs;
    Host host;
};
