#pragma once

#include "documents/RinWriter.h"
#include "publishing/UploadContainer.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/RinFixtures.h"

#include <gtest/gtest.h>

#include <functional>

/** The upload page inside a scrolling viewport, as the main window shows it,
    with the means to act on it through its widgets: find a control by its
    component id, click it, type into it, and run the message loop. */
struct UploadPageHarness
{
    UploadPageHarness()
    {
        holder.setSize (1200, 900);
        holder.addAndMakeVisible (viewport);
        viewport.setBounds (holder.getLocalBounds());
        page.setBounds (0, 0, 1180, 900);
        viewport.setViewedComponent (&page, false);
    }

    ~UploadPageHarness()
    {
        viewport.setViewedComponent (nullptr, false);
    }

    //==============================================================================
    static juce::Component* find (juce::Component& root, const juce::String& id)
    {
        return findComponent (root, id);
    }

    juce::Component* find (const juce::String& id)   { return find (page, id); }

    /** A control inside an overlay or row: the overlay's id, then the control's. */
    juce::Component* find (const juce::String& parentId, const juce::String& id)
    {
        auto* parent = find (parentId);
        return parent != nullptr ? find (*parent, id) : nullptr;
    }

    /** Lets what was posted so far be handled: a click, and what it posts. */
    static void pump()
    {
        pumpPostedMessages();
    }

    /** After an action: waits until no upload runs and no progress window
        shows, and what the page posted has been handled, for checks that
        nothing more happens. */
    bool settle()
    {
        return pumpUntilIdle ([this] { return ! page.isUploading() && noModalWindow(); });
    }

    static bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 20000)
    {
        return ::pumpUntil (done, timeoutMs);
    }

    static bool click (juce::Component* component)
    {
        auto* button = dynamic_cast<juce::Button*> (component);

        if (button == nullptr || ! button->isEnabled())
            return false;

        button->triggerClick();
        pump();
        return true;
    }

    bool click (const juce::String& id)                              { return click (find (id)); }
    bool click (const juce::String& parentId, const juce::String& id) { return click (find (parentId, id)); }

    static void type (juce::Component* component, const juce::String& text)
    {
        auto* editor = dynamic_cast<juce::TextEditor*> (component);
        ASSERT_NE (editor, nullptr);
        editor->moveCaretToEnd();
        editor->insertTextAtCaret (text);
    }

    bool isShown (const juce::String& id)
    {
        auto* component = find (id);
        return component != nullptr && component->isVisible();
    }

    bool uploadEnabled()
    {
        auto* button = find ("UPLOAD");
        return button != nullptr && button->isEnabled();
    }

    static const juce::StringArray& consentIds()
    {
        static const juce::StringArray ids {
            "I have read and agree to the Vellum Terms",
            "For the purposes of royalty collection, music industry analysis, disambiguation, information publishing "
            "and display, I acknowledge full understanding that this service will use and provide all submitted "
            "information to third parties",
            "I have the consent of every individual listed in this upload to provide the information about them that "
            "is contained therein"
        };
        return ids;
    }

    void giveConsents()
    {
        for (const auto& id : consentIds())
            EXPECT_TRUE (click (id)) << id;
    }

    /** The three consents, UPLOAD, and the verification choice with its "OK". */
    void uploadVerifiedAs (const juce::String& choice)
    {
        giveConsents();
        ASSERT_TRUE (click ("UPLOAD"));
        ASSERT_TRUE (isShown ("Verification"));
        ASSERT_TRUE (click ("Verification", choice));
        ASSERT_TRUE (click ("Verification", "OK"));
        pump();
    }

    juce::Component holder;
    juce::Viewport viewport;
    UploadContainer page;
};

//==============================================================================
/** Small files for the upload page's tests. */
namespace UploadFixtures
{
    struct Track
    {
        juce::String title;
        juce::String releaseTitle;
        juce::String releaseArtist;
        juce::String releaseDate;
        juce::String trackNumber;
        juce::String discNumber;
        bool namesNoArtist = false;    // neither a release artist nor a recording artist
    };

    inline juce::File writeRin (const juce::File& folder, const juce::String& name, const Track& track)
    {
        auto recording = RinFixtures::typicalRecording();
        recording.details.title = track.title;
        recording.details.releaseTitle = track.releaseTitle;
        recording.details.releaseArtist = track.releaseArtist;
        recording.details.releaseDate = track.releaseDate;
        recording.details.discNumber = track.discNumber;

        if (track.namesNoArtist)
            recording.details.artistName = {};

        // The writer keeps only digits; other track texts are put in by hand,
        // as another program might have written them.
        const auto digitsOnly = track.trackNumber.containsOnly ("0123456789");
        recording.details.trackNumber = digitsOnly ? track.trackNumber : juce::String ("987654");

        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (RinWriter (recording).writeToFile (file));

        if (! digitsOnly)
            file.replaceWithText (file.loadFileAsString().replace (">987654<", ">" + track.trackNumber + "<"));

        return file;
    }

    inline juce::File writePng (const juce::File& folder, const juce::String& name, juce::Colour colour, int size = 8)
    {
        const auto file = folder.getChildFile (name);
        file.deleteFile();

        juce::Image image (juce::Image::RGB, size, size, true);
        juce::Graphics (image).fillAll (colour);

        juce::FileOutputStream out (file);
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        return file;
    }

    inline std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }
}
