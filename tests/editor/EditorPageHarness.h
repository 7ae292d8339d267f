#pragma once

#include "documents/RinWriter.h"
#include "editor/EditorContainer.h"
#include "look/LightTheme.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/PixelSamples.h"

#include <gtest/gtest.h>

/** The editor page on its own, as the main component's viewport shows it,
    with helpers that act through the page's own widgets. The page needs no
    frame: it asks its questions and keeps its document itself. */
class EditorPageHarness
{
public:
    EditorPageHarness()
    {
        page.setSize (1280, 1000);
    }

    //==============================================================================
    template <typename Type = juce::Component>
    Type* find (const juce::String& id)
    {
        return findComponent<Type> (page, id);
    }

    template <typename Type>
    Type* findFirst (juce::Component* from = nullptr)
    {
        from = from != nullptr ? from : &page;

        for (auto* child : from->getChildren())
        {
            if (auto* typed = dynamic_cast<Type*> (child))
                return typed;

            if (auto* found = findFirst<Type> (child))
                return found;
        }

        return nullptr;
    }

    /** Clicks a control by its id as a user would and lets the click arrive. */
    void click (const juce::String& id)
    {
        auto* control = find (id);
        ASSERT_NE (control, nullptr) << id;

        if (auto* button = dynamic_cast<juce::Button*> (control))
            button->triggerClick();
        else
            press (*control);

        pump();
    }

    /** A mouse press on a control that acts on the press itself. */
    static void press (juce::Component& control)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> centre (control.getWidth() / 2.0f, control.getHeight() / 2.0f);
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 1.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &control, &control, now, centre, now, 1, false);
        control.mouseDown (event);
    }

    /** Replaces a field's text by typing into it. */
    void type (const juce::String& id, const juce::String& text)
    {
        auto* editor = find<juce::TextEditor> (id);
        ASSERT_NE (editor, nullptr) << id;
        editor->selectAll();
        editor->insertTextAtCaret (text);
    }

    juce::String text (const juce::String& id)
    {
        auto* editor = find<juce::TextEditor> (id);
        return editor != nullptr ? editor->getText() : juce::String ("<missing>");
    }

    /** The rows of the loaded-file list from top to bottom. */
    juce::Array<RecentProjectButton*> rows()
    {
        juce::Array<RecentProjectButton*> found;
        collectRows (page, found);
        std::sort (found.begin(), found.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
        return found;
    }

    juce::StringArray rowNames()
    {
        juce::StringArray names;
        for (auto* row : rows())
            names.add (row->getName());
        return names;
    }

    /** The name of the row that is on, or "" when none is. */
    juce::String selectedRowName()
    {
        for (auto* row : rows())
            if (row->getToggleState())
                return row->getName();
        return {};
    }

    void clickRow (const juce::String& name)
    {
        for (auto* row : rows())
            if (row->getName() == name)
            {
                row->triggerClick();
                pump();
                return;
            }

        ADD_FAILURE() << "no row " << name;
    }

    /** The close icon in the same place as the named row. */
    void clickCloseIcon (const juce::String& name)
    {
        for (auto* row : rows())
        {
            if (row->getName() != name)
                continue;

            for (auto* sibling : row->getParentComponent()->getChildren())
                if (sibling->getComponentID() == "Close" && sibling->getY() == row->getY())
                {
                    static_cast<juce::Button*> (sibling)->triggerClick();
                    pump();
                    return;
                }
        }

        ADD_FAILURE() << "no close icon for " << name;
    }

    static void pump()
    {
        pumpPostedMessages();
    }

    //==============================================================================
    ScopedDefaultTheme<LightTheme> theme;
    EditorContainer page;

private:
    static void collectRows (juce::Component& from, juce::Array<RecentProjectButton*>& found)
    {
        for (auto* child : from.getChildren())
        {
            if (auto* row = dynamic_cast<RecentProjectButton*> (child))
                found.add (row);
            else
                collectRows (*child, found);
        }
    }
};

//==============================================================================
/** A small record for the page's tests. */
inline Recording makeTrack (const juce::String& artist, const juce::String& title,
                            const juce::String& release = {}, const juce::String& trackNumber = {})
{
    Recording r;
    r.details.artistName = artist;
    r.details.title = title;
    r.details.releaseTitle = release;
    r.details.trackNumber = trackNumber;

    Participant singer;
    singer.name = "Ann Singer";
    singer.index = 1;
    singer.role = { "Voice", "Vocals" };
    r.participants.add (singer);
    r.equipment.add ("Tape Machine");
    return r;
}

inline juce::File writeTrack (const juce::File& folder, const juce::String& fileName, const Recording& record)
{
    auto file = folder.getChildFile (fileName);
    EXPECT_TRUE (RinWriter (record).writeToFile (file));
    return file;
}
