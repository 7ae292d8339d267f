#pragma once

#include "look/BrdlColourButton.h"
#include "look/ComboBoxesWithLabel.h"
#include "look/DayBox.h"
#include "look/EditorWithLabel.h"
#include "look/MonthBox.h"
#include "look/ProgressWindow.h"
#include "look/SvgButton.h"
#include "look/VellumTextEditor.h"
#include "look/YearBox.h"
#include "model/Recording.h"
#include "publishing/AlbumUploadThread.h"
#include "publishing/GetAlbumThread.h"
#include "publishing/UrlEditor.h"
#include "publishing/UrlPopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The form of the "Recompilations" page: a release's details and the links
    of its published recordings, sent to the service as a new release, or
    filled from a release that is already published. */
class RecompilationsContent : public juce::Component,
                              public juce::Button::Listener,
                              public juce::AsyncUpdater
{
public:
    RecompilationsContent();
    ~RecompilationsContent() override;

    /** Appends the track row "Track <number> URL", removable unless it is row 1. */
    void addTrackRow (int number, const juce::String& text);

    /** Labels the rows "Track 1 URL", "Track 2 URL" ... in their order. */
    void renumberTrackRows();

    int getNumTrackRows() const noexcept        { return trackRows.size(); }
    UrlEditor* getTrackRow (int index) const    { return trackRows[index]; }

    /** Height the form needs for its rows. */
    int getNeededHeight() const noexcept        { return 34 * trackRows.size() + 300; }

    /** The help button; the container shows its help overlay when it is clicked. */
    juce::Button& getHelpButton() noexcept      { return helpButton; }

    /** The release as the form holds it now, written into release and returned. */
    const Album& buildReleaseFromForm();
    void fillFormFromRelease (const Album& album);

    /** "year-month-day" when all three boxes have a choice, else empty. */
    juce::String getReleaseDate() const;
    void setReleaseDate (const juce::String& date);

    /** A link without the white space around it, from its last "/" on (or
        whole). Blanks inside are kept: no id holds one, and taking them out
        would send an id the user never typed. */
    static juce::String hashidFromUrl (const juce::String& text);

    /** True for an id that can be sent as one path segment as it is: ASCII
        letters, digits, "-" and "_", at least one. */
    static bool isPlainId (const juce::String& id);

    /** The id that a typed link names: what follows its last "/", or the
        whole text without a "/", when that is a plain id.
        Empty otherwise, so that a text that cannot be an id in a path ("?",
        "#", "..", control characters, nothing) is never sent as one. */
    static juce::String idFromLink (const juce::String& text);

    /** Empties the form and its track rows down to one empty row, and the
        link of the look-up. */
    void forgetUser();

    /** True while the look-up or the submission runs, or its outcome has
        not been read yet: no new run starts before then. */
    bool isBusy() const { return uploadThread.isThreadRunning() || getAlbumThread.isThreadRunning() || isUpdatePending(); }

    void buttonClicked (juce::Button* button) override;
    void handleAsyncUpdate() override;
    void visibilityChanged() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void lookUpRelease();
    void submitRelease();
    bool checkForm();
    void releaseCreated();
    void emptyForm();
    void deleteTrackRow (UrlEditor* row);
    void resetForm();
    void layOutAgain();

    using Field = EditorWithLabel<VellumTextEditor>;

    SvgButton helpButton;
    Album release;
    BrdlColourButton editButton { "EDIT RELEASE FROM URL", juce::Colour (0xff29abe2), false, juce::Colours::white };
    BrdlColourButton submitButton { "SUBMIT RELEASE", juce::Colour (0xff29abe2), false, juce::Colours::white };
    Field releaseName { "Release Name:", 120 };
    Field artistName { "Artist Name:", 120 };
    Field upcEan { "UPC/EAN:", 120 };
    Field catalogId { "Catalog ID: ", 120 };
    juce::OwnedArray<UrlEditor> trackRows;
    YearBox yearBox { 1 };
    MonthBox monthBox;
    DayBox dayBox;
    ComboBoxesWithLabel<BrdlComboBox> dateGroup { "Release Date:", 120 };
    UrlPopup urlPopup;
    AlbumUploadThread uploadThread { this };
    GetAlbumThread getAlbumThread { this };
    ProgressWindow uploadWindow { uploadThread, "Uploading...", true };
    ProgressWindow lookUpWindow { getAlbumThread, "Loading...", true };
    int pendingOperation = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecompilationsContent)
};
