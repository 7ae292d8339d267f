#include "app/Header.h"
#include "app/UpdateNotifier.h"

#include "documents/RinReader.h"
#include "editor/EditorPageHarness.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Ends in a word: the forms trim the blanks around a value.
    juce::String textOfSize (const juce::String& piece, int bytes)
    {
        return juce::String::repeatedString (piece, bytes / piece.getNumBytesAsUTF8()) + "end";
    }

    /** The window's parts that show outside texts, in a fresh home. */
    struct Scene
    {
        Scene()
        {
            notifier.setSize (1280, 1000);
            header.setSize (1280, 65);
        }

        juce::File writeFile (const Recording& record)
        {
            return writeTrack (home.folder(), "long.rin", record);
        }

        void open (const juce::File& file)
        {
            dialogs->answerOpenChooser ({ file });
            h.click ("Load RIN(s)");
        }

        /** "Save RIN", then the file as the program reads it again. */
        Recording saveAndReadBack()
        {
            h.click ("Save RIN");
            EXPECT_EQ (dialogs->messages().back().title, "Success!");
            return readRinFile (h.page.getCurrentFile());
        }

        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        EditorPageHarness h;
        UpdateNotifier notifier;
        Header header;
    };

    Recording recordWith (std::function<void (Recording&)> change)
    {
        auto record = makeTrack ("Artist", "Title", "Release", "1");
        change (record);
        return record;
    }
}

//==============================================================================
// How fast they are shown is measured in benchmarks (EditorShowLongTexts,
// LongTextsPaint); a layout that grew with the square of a text's length
// would hold this test far beyond its time limit.
TEST (LongTexts, AreShownAndKeptWhole)
{
    const auto title = textOfSize ("Long Title ", 2 * 1024 * 1024);
    const auto word = textOfSize ("w", 256 * 1024);
    const auto notice = textOfSize ("Update notice. ", 24 * 1024 * 1024);
    const auto userName = textOfSize ("Name ", 8 * 1024 * 1024);

    struct Case
    {
        const char* name;
        std::function<juce::Component& (Scene&)> show;     // returns what the window paints
        std::function<void (Scene&)> expectKeptWhole;
    };

    const Case cases[] = {
        { "2 MB title",
          [&] (Scene& s) -> juce::Component&
          {
              s.open (s.writeFile (recordWith ([&] (Recording& r) { r.details.title = title; })));
              return s.h.page;
          },
          [&] (Scene& s)
          {
              const auto back = s.saveAndReadBack().details.title;
              EXPECT_EQ (back.length(), title.length());
              EXPECT_TRUE (back == title);
          } },

        { "256 KB word in notes",
          [&] (Scene& s) -> juce::Component&
          {
              s.open (s.writeFile (recordWith ([&] (Recording& r) { r.details.privateNotes = word; })));
              return s.h.page;
          },
          [&] (Scene& s) { EXPECT_TRUE (s.saveAndReadBack().details.privateNotes == word); } },

        { "1,000 participants",
          [&] (Scene& s) -> juce::Component&
          {
              s.open (s.writeFile (recordWith ([] (Recording& r)
              {
                  const auto first = r.participants.getFirst();

                  for (int i = 1; i < 1000; ++i)
                  {
                      auto p = first;
                      p.name = "Participant " + juce::String (i + 1);
                      p.index = i + 1;
                      r.participants.add (p);
                  }
              })));
              s.h.click ("Participants");
              return s.h.page;
          },
          [] (Scene& s)
          {
              const auto back = s.saveAndReadBack().participants;
              ASSERT_EQ (back.size(), 1000);
              EXPECT_EQ (back[0].name, "Ann Singer");
              EXPECT_EQ (back[999].name, "Participant 1000");
          } },

        { "24 MB update notice",
          [&] (Scene& s) -> juce::Component&
          {
              s.notifier.setMessage (notice);
              return s.notifier;
          },
          [&] (Scene& s) { EXPECT_TRUE (s.notifier.getMessage() == notice); } },

        { "8 MB user name",
          [&] (Scene& s) -> juce::Component&
          {
              s.header.setUserName (userName);
              return s.header;
          },
          [&] (Scene& s) { EXPECT_TRUE (s.header.getUserName() == userName); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Scene scene;

        // A window paints what it shows more than once (shown, uncovered,
        // hovered): a text that is costly to lay out costs it each time.
        auto& shown = c.show (scene);
        juce::Image image;

        for (int paint = 0; paint < 3; ++paint)
            image = shown.createComponentSnapshot (shown.getLocalBounds());

        EXPECT_TRUE (image.isValid());
        c.expectKeptWhole (scene);
    }
}
