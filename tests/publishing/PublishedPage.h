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
        return waitForRebuild ([this] { host.page.postCommandMessage (512); });
    }

    /** Does something and waits until the lists were rebuilt after it. */
    bool waitForRebuild (const std::function<void()>& action)
    {
        const auto before = host.refreshes;
        action();
        return pumpUntil ([&] { return host.refreshes > before; });
    }

    /** Types a search term into the field and presses Return in it. */
    bool search (const juce::String& term)
    {
        return waitForRebuild ([&]
        {
            auto* editor = dynamic_cast<juce::TextEditor*> (find ("Search Text"));
            EXPECT_NE (editor, nullptr);
            editor->selectAll();
            editor->insertTextAtCaret (term);
            editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        });
    }

    juce::Component* find (const juce::String& componentId)
    {
        return findComponent (host.page, componentId);
    }

    static EntryRow* row (const EntryListComponent& list, const juce::String& id)
    {
        for (int i = 0; i < list.getNumRows(); ++i)
            if (list.getRow (i)->getComponentID() == id)
                return list.getRow (i);

        return nullptr;
    }

    /** Picks an action in the action box of a row, as the box's menu does. */
    static void choose (const EntryListComponent& list, const juce::String& rowId, int action)
    {
        auto* found = row (list, rowId);
        ASSERT_NE (found, nullptr) << "no row " << rowId;
        found->getActionsBox().setSelectedId (action, juce::sendNotificationAsync);
    }

    /** Waits for the count of messages shown to reach count. */
    bool waitForMessages (size_t count)
    {
        return pumpUntil ([&] { return dialogs->messages().size() >= count; });
    }

    /** The texts of a list's rows, one line of "|"-separated texts per row. */
    static juce::StringArray rowTexts (const EntryListComponent& list)
    {
        juce::StringArray lines;

        for (int i = 0; i < list.getNumRows(); ++i)
        {
            juce::StringArray texts;

            for (auto* label : list.getRow (i)->getLabels())
                texts.add (label->getText());

            lines.add (texts.joinIntoString ("|"));
        }

        return lines;
    }

    RecordingEntriesComponent& recordings() { return host.page.getRecordingsList(); }
    RecordingReleasesComponent& releases()  { return host.page.getReleasesList(); }

    SignedInStandin user;
    ScriptedDialogs::Installation dialogs;
    Host host;
};
