#pragma once

#include "model/Recording.h"
#include "reports/PdfDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

//==============================================================================
/**
    The PDF credit report of one recording on US Letter pages: the details and
    the participants' e-mail addresses first, then four participants per page.

    Build one per record, call write() once and discard it.
*/
class CreditReport
{
public:
    explicit CreditReport (Recording recordingToPrint);

    /** Lays out every page and writes the file. Returns false when the file
        cannot be opened, written or closed, or when the juce::Thread that
        writes it is asked to exit before the pages are laid out (no file is
        made then), with the reason in error when it is given. */
    bool write (const char* path, std::string* error = nullptr);

    /** Characters of one printed field that did not print as they are. */
    struct UnprintedCharacters
    {
        juce::String field;       ///< as the report labels it, "Participant 2, Name" in a block
        juce::String characters;  ///< each once, in the order they appear
    };

    /** The fields whose characters printed as "?", in the order they are drawn;
        filled by write(). */
    const std::vector<UnprintedCharacters>& getUnprintedCharacters() const noexcept { return unprinted; }

    /** The fields whose tabs or line breaks printed as spaces, in the order
        they are drawn; filled by write(). */
    const std::vector<UnprintedCharacters>& getCharactersPrintedAsSpaces() const noexcept { return printedAsSpaces; }

    /** The fields too long for their place even at the smallest size, which
        were cut and end in "...", in the order they are drawn; filled by write(). */
    const juce::StringArray& getCutFields() const noexcept { return cutFields; }

    //==============================================================================
    /** How many lines of the e-mail list fit on page 1 and on each page that
        continues it. */
    static constexpr int emailLinesOnFirstPage = 11;
    static constexpr int emailLinesPerContinuationPage = 33;

    /** The smallest size a value is shrunk to before it is cut with "...". */
    static constexpr int smallestTextSize = 6;

    /** "format bitDepth/sampleRate", or empty when any of the three is empty. */
    static std::string formatSourceText (const juce::String& format,
                                         const juce::String& sampleRate,
                                         const juce::String& bitDepth);

private:
    //==============================================================================
    void drawHeaderLogo();
    void drawTitleBlock (const RecordingDetails& details);
    void drawRecordingDetails (const RecordingDetails& details);
    int drawEmailAddresses (const juce::Array<Participant>& participants);
    void drawCredits (const juce::Array<Participant>& participants, int continuationPages);
    void drawParticipant (const Participant& participant, int number, int y);
    void drawFooter (int pageNumber, int pageCount);

    void drawRule (int y);
    std::string printable (const juce::String& value, const juce::String& field);
    static juce::String sourceText (const juce::String& format, const juce::String& sampleRate, const juce::String& bitDepth);
    void showValue (const juce::String& value, const juce::String& field, int x, int y, int right);
    void showEmailLine (const std::string& line, int y);
    bool showFitted (const std::string& text, int x, int y, int right);
    void showLabelled (const std::string& label, const juce::String& value, const juce::String& field, int x, int y, int right);
    void noteCut (const juce::String& field);
    std::string cutToFit (const std::string& text, int width) const;
    void drawEmailContinuationHeading (int pageNumber);
    std::vector<std::string> wrapEmailAddresses (const juce::Array<Participant>& participants);
    int countPages (int emailLines, int participantCount) const;

    static int continuationPagesFor (int emailLines);

    //==============================================================================
    juce::Image headerLogo, creditsLogo, footerLogo;
    Recording recording;
    PdfDocument pdf;

    // Each picture is embedded once and placed wherever the layout shows it.
    PdfImageRef headerImage, creditsImage, footerImage;
    int pageWidth = 612;
    int pageHeight = 792;
    int contentLeft = 54;
    int contentRight = 558;
    int totalPages = 0;
    std::vector<UnprintedCharacters> unprinted, printedAsSpaces;
    juce::StringArray cutFields;
    bool stopped = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreditReport)
};
