/*
 * Writes a PDF report of one recording's details and its participants' credits through the pdf
 * member. write draws in a fixed order: header, title block, recording details, e-mail addresses
 * (which may spill onto continuation pages), then credits four participants to a page. The e-mail
 * step must come before the credits because it sets totalPages, which every footer prints, and
 * returns the continuation count that shifts credit page numbers. Field values pass through
 * printable and showFitted, which record per field the characters that could not print and the
 * texts that were cut. Embedded pictures are converted once and shared across reports.
 */
#include "reports/CreditReport.h"
#include "reports/WinAnsiText.h"

#include "VellumBinaryData.h"

#include <map>
#include <mutex>

namespace
{
    constexpr int helvetica = 5;
    constexpr int helveticaBold = 6;

    // The values of a left column end this far before the labels or texts of
    // the right column start.
    constexpr int rightColumn = 306;
    // Six points of space, so a long left value ends at 300 instead of touching a right-column
    // label at 306.
    constexpr int leftColumnEnd = rightColumn - 6;

    juce::Image loadPicture (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    /** The pixels of an embedded picture, converted and compressed once per
        run of the program, since every report shows the same three pictures.
        They are known by their embedded data, which lives as long as the program. */
    const PdfImagePixels& pixelsOf (const char* embeddedData, const juce::Image& picture)
    {
        // The mutex serialises lookups and the first conversion when reports are written on
        // several threads at once.
        static std::mutex lock;
        static std::map<const char*, PdfImagePixels> converted;

        const std::lock_guard<std::mutex> guard (lock);
        auto found = converted.find (embeddedData);

        // std::map keeps element addresses stable across later inserts, so the returned reference
        // stays valid while other pictures are added.
        if (found == converted.end())
            found = converted.emplace (embeddedData,
                                       PdfDocument::compressPixels (PdfDocument::rowsOfJuceImage (picture))).first;

        return found->second;
    }
}

//==============================================================================
CreditReport::CreditReport (Recording recordingToPrint)
    : headerLogo (loadPicture (VellumBinaryData::ReportHeader_jpg, VellumBinaryData::ReportHeader_jpgSize)),
      creditsLogo (loadPicture (VellumBinaryData::ReportCredits_jpg, VellumBinaryData::ReportCredits_jpgSize)),
      footerLogo (loadPicture (VellumBinaryData::ReportFooter_jpg, VellumBinaryData::ReportFooter_jpgSize)),
      recording (std::move (recordingToPrint))
{
    headerImage = pdf.addCompressedImage (pixelsOf (VellumBinaryData::ReportHeader_jpg, headerLogo));
    creditsImage = pdf.addCompressedImage (pixelsOf (VellumBinaryData::ReportCredits_jpg, creditsLogo));
    footerImage = pdf.addCompressedImage (pixelsOf (VellumBinaryData::ReportFooter_jpg, footerLogo));

    pageWidth = pdf.getPageWidth();
    pageHeight = pdf.getPageHeight();
    // Margins are symmetric: content runs from contentLeft to pageWidth minus contentLeft.
    contentRight = pageWidth - contentLeft;
}

bool CreditReport::write (const char* path, std::string* error)
{
    // A null path fails at once, before anything is drawn, and leaves error untouched.
    if (path == nullptr)
        return false;

    drawHeaderLogo();
    drawRule (620);
    drawTitleBlock (recording.details);
    drawRule (540);
    drawRecordingDetails (recording.details);
    drawRule (323);
    // The e-mail section must be drawn before the credits: it sets totalPages for every footer and
    // returns how many continuation pages push the credits' page numbers along.
    const auto continuationPages = drawEmailAddresses (recording.participants);
    // Credits always start on a fresh page after the last e-mail page.
    pdf.newPage();
    drawCredits (recording.participants, continuationPages);

    if (stopped)
    {
        // A stopped writer writes no file, so no partial report reaches disk.
        if (error != nullptr)
            *error = "Its writing was stopped";

        return false;
    }

    // The last credits page is left open: the writer adds it when it is not empty.
    std::string reason;
    const auto written = pdf.writeToFile (path, reason);

    if (error != nullptr)
        *error = reason;

    return written;
}

std::string CreditReport::formatSourceText (const juce::String& format,
                                            const juce::String& sampleRate,
                                            const juce::String& bitDepth)
{
    return toWinAnsi (sourceText (format, sampleRate, bitDepth));
}

juce::String CreditReport::sourceText (const juce::String& format,
                                       const juce::String& sampleRate,
                                       const juce::String& bitDepth)
{
    // Any missing part leaves the whole source blank rather than printing a partial description.
    if (format.isEmpty() || sampleRate.isEmpty() || bitDepth.isEmpty())
        return {};

    // E.g. format "WAV", bit depth "24" and sample rate "96" give "WAV 24/96".
    return format + " " + bitDepth + "/" + sampleRate;
}

std::string CreditReport::printable (const juce::String& value, const juce::String& field)
{
    // The standard fonts show only the characters of their encoding; the user
    // is told which others printed as "?", and which tabs or line breaks
    // printed as spaces, since neither can be seen as such on the page.
    const auto missing = unprintableCharacters (value);

    // Each call adds its own entry, so a field printed twice can be listed twice; cut fields, by
    // contrast, are kept unique by noteCut.
    if (missing.isNotEmpty())
        unprinted.push_back ({ field, missing });

    const auto spaced = charactersPrintedAsSpaces (value);

    if (spaced.isNotEmpty())
        printedAsSpaces.push_back ({ field, spaced });

    return toWinAnsi (value);
}

void CreditReport::noteCut (const juce::String& field)
{
    // Each field is listed once however many of its texts were cut.
    if (! cutFields.contains (field))
        cutFields.add (field);
}

//==============================================================================
void CreditReport::drawHeaderLogo()
{
    pdf.drawImage (headerImage, contentLeft, 662, 0.23);
}

void CreditReport::drawTitleBlock (const RecordingDetails& details)
{
    pdf.setFont (helveticaBold, 12);
    pdf.showText ("ARTIST:", contentLeft, 585);
    pdf.showText ("SONG/TITLE:", contentLeft, 565);

    pdf.setFont (helvetica, 12);
    showValue (details.artistName, "Artist", 175, 585, contentRight);
    showValue (details.title, "Song/Title", 175, 565, contentRight);
}

void CreditReport::drawRecordingDetails (const RecordingDetails& details)
{
    pdf.setFont (helveticaBold, 12);
    pdf.showText ("RECORDING DETAILS", contentLeft, 510);

    // Rows are 18 points apart from 475 down; left values must stop at leftColumnEnd so they clear
    // the right column's labels.
    constexpr int leftLabel = 54, leftValue = 175, rightLabel = rightColumn, rightValue = 427;

    pdf.setFont (helveticaBold, 11);
    pdf.showText ("Release:", leftLabel, 475);
    pdf.showText ("Original Source:", leftLabel, 457);
    pdf.showText ("ISRC:", leftLabel, 439);
    pdf.showText ("ISWC:", leftLabel, 421);
    pdf.showText ("GRid:", leftLabel, 403);
    pdf.showText ("Sequence:", leftLabel, 385);
    pdf.showText ("Genre:", leftLabel, 367);

    pdf.showText ("Record Label:", rightLabel, 475);
    pdf.showText ("Final Mix:", rightLabel, 457);
    pdf.showText ("Contains Samples?", rightLabel, 439);
    pdf.showText ("UPC:", rightLabel, 421);
    pdf.showText ("Catalog Number:", rightLabel, 403);
    pdf.showText ("Explicit:", rightLabel, 385);

    // The words are those a RIN file holds: "true"/"false" and "Explicit"/"NotExplicit".
    const auto containsSamples = details.containsSamples == "true" ? "Yes" : "No";
    // Anything other than those exact words, including an empty or differently cased value, prints
    // "No".
    const auto isExplicit = details.isExplicit == "Explicit" ? "Yes" : "No";

    pdf.setFont (helvetica, 11);

    auto left = [&] (const juce::String& value, const char* field, int y)  { showValue (value, field, leftValue, y, leftColumnEnd); };
    auto right = [&] (const juce::String& value, const char* field, int y) { showValue (value, field, rightValue, y, contentRight); };

    left (details.releaseTitle, "Release", 475);
    left (sourceText (details.sourceFormat, details.sourceSampleRate, details.sourceBitDepth), "Original Source", 457);
    left (details.isrc, "ISRC", 439);
    left (details.iswc, "ISWC", 421);
    left (details.grid, "GRid", 403);
    left (details.trackNumber, "Sequence", 385);
    left (details.genre, "Genre", 367);

    right (details.recordLabel, "Record Label", 475);
    right (sourceText (details.mixFormat, details.mixSampleRate, details.mixBitDepth), "Final Mix", 457);
    right (containsSamples, "Contains Samples?", 439);
    right (details.upc, "UPC", 421);
    right (details.catalogId, "Catalog Number", 403);
    right (isExplicit, "Explicit", 385);
}

//==============================================================================
std::vector<std::string> CreditReport::wrapEmailAddresses (const juce::Array<Participant>& participants)
{
    juce::StringArray addresses;

    // Participants without an address are skipped, so empty entries add no stray commas.
    for (const auto& participant : participants)
        if (participant.email.isNotEmpty())
            addresses.add (participant.email);

    return pdf.wrapText (toWinAnsi (addresses.joinIntoString (", ")), pageWidth - 2 * contentLeft);
}

int CreditReport::continuationPagesFor (int emailLines)
{
    // Lines beyond the first page, divided rounding up into full or partial continuation pages;
    // none when the first page holds them all.
    const auto linesLeft = juce::jmax (0, emailLines - emailLinesOnFirstPage);
    return (linesLeft + emailLinesPerContinuationPage - 1) / emailLinesPerContinuationPage;
}

int CreditReport::countPages (int emailLines, int participantCount) const
{
    // One first e-mail page, its continuations, and a credits page per four participants rounded
    // up: 9 participants need (9 + 3) / 4 = 3 credits pages.
    return 1 + continuationPagesFor (emailLines) + (participantCount + 3) / 4;
}

int CreditReport::drawEmailAddresses (const juce::Array<Participant>& participants)
{
    pdf.setFont (helveticaBold, 12);
    pdf.showText ("EMAIL ADDRESSES", contentLeft, 293);
    pdf.setFont (helvetica, 11);

    // Wrapped in Helvetica 11 before the footer selects Helvetica 10 for drawing,
    // so the lines always fit.
    const auto lines = wrapEmailAddresses (participants);
    const auto lineCount = (int) lines.size();
    // Counted before any footer is drawn, since the first footer already prints the total.
    totalPages = countPages (lineCount, participants.size());

    for (int i = 0; i < lineCount; ++i)
    {
        const auto isLast = i == lineCount - 1;

        if (i < emailLinesOnFirstPage)
        {
            if (i == 0)
                drawFooter (1, totalPages);

            // First-page lines run down from 263 in 18-point steps: the third line (i 2) sits at
            // 227.
            const auto y = 263 - 18 * i;
            showEmailLine (lines[(std::size_t) i], y);

            // A full first page has no room for the rule above the footer.
            if (isLast && lineCount != emailLinesOnFirstPage)
                drawRule (y - 18);

            continue;
        }

        // Long lists go on over as many pages as they need, each with a footer.
        const auto onContinuation = i - emailLinesOnFirstPage;
        // slot is the line's row on its continuation page; row 0 opens the page with a heading and
        // a footer numbered from 2.
        const auto slot = onContinuation % emailLinesPerContinuationPage;

        if (slot == 0)
            drawEmailContinuationHeading (2 + onContinuation / emailLinesPerContinuationPage);

        const auto y = 670 - 18 * slot;
        showEmailLine (lines[(std::size_t) i], y);

        if (isLast)
            drawRule (y - 18);
    }

    // The same count countPages used, so footers and credit page numbers agree.
    return continuationPagesFor (lineCount);
}

void CreditReport::drawEmailContinuationHeading (int pageNumber)
{
    pdf.newPage();
    pdf.setFont (helveticaBold, 12);
    pdf.showText ("EMAIL ADDRESSES (Continued)", contentLeft, 708);
    drawRule (692);
    drawFooter (pageNumber, totalPages);
}

//==============================================================================
void CreditReport::drawCredits (const juce::Array<Participant>& participants, int continuationPages)
{
    const auto logoX = pageWidth - 270;

    pdf.setFont (helveticaBold, 12);
    pdf.showText ("CREDITS", contentLeft, 708);
    pdf.drawImage (creditsImage, logoX, 708, 0.2);
    drawRule (692);
    pdf.setFont (helvetica, 11);

    for (int i = 0; i < participants.size(); ++i)
    {
        // A file may name many thousands of participants: a writer that is
        // asked to stop (the program quits) leaves the report unwritten.
        if (juce::Thread::currentThreadShouldExit())
        {
            stopped = true;
            return;
        }

        const auto k = i % 4;

        // The first credits page already has its heading, logo and rule; later pages repeat only
        // logo and rule.
        if (k == 0 && i != 0)
        {
            pdf.drawImage (creditsImage, logoX, 708, 0.2);
            drawRule (692);
        }

        // Credits pages follow page 1 and the continuations: with one continuation page,
        // participant 5 (i 4) is on page 4 / 4 + 1 + 2 = 4.
        if (k == 0)
            drawFooter (i / 4 + continuationPages + 2, totalPages);

        // Four blocks per page, 140 points apart, at y 652, 512, 372 and 232; participant numbers
        // start at 1.
        drawParticipant (participants.getReference (i), i + 1, 652 - 140 * k);

        // A page is closed after every fourth block, so a count divisible by four ends on an empty
        // open page.
        if (k == 3)
            pdf.newPage();
    }
}

void CreditReport::drawParticipant (const Participant& p, int number, int y)
{
    pdf.setFont (helvetica, 9);

    constexpr int left = 54, right = rightColumn;

    const auto participant = "Participant " + juce::String (number) + ", ";

    auto line = [&] (const char* label, const juce::String& value, int x, int lineY)
    {
        // The label becomes the field name: "Address 1:  " loses its trailing spaces and colon,
        // giving e.g. "Participant 3, Address 1".
        const auto field = participant + juce::String (label).trimEnd().trimCharactersAtEnd (":");
        showLabelled (label, value, field, x, lineY, x == left ? leftColumnEnd : contentRight);
    };

    // Left rows run from y down to y - 100 in 10-point steps, leaving room before the next block
    // 140 below.
    line ("Name:  ", p.name, left, y);
    line ("Role:  ", p.role.role, left, y - 10);
    line ("ISNI:  ", p.isni, left, y - 20);
    line ("Address 1:  ", p.address1, left, y - 30);
    line ("Address 2:  ", p.address2, left, y - 40);
    line ("City  ", p.city, left, y - 50);
    line ("State:  ", p.state, left, y - 60);
    line ("Post Code:  ", p.postCode, left, y - 70);
    line ("Country:  ", p.country, left, y - 80);
    line ("PRO:  ", p.rightsOrganization, left, y - 90);
    line ("Date:  ", p.participationDate, left, y - 100);

    line ("Email:  ", p.email, right, y);
    line ("IPI/CAE:  ", p.ipiCae, right, y - 10);
    line ("Publisher:  ", p.publisher, right, y - 20);
    line ("Manager:  ", p.manager, right, y - 30);
    line ("Attorney:  ", p.attorney, right, y - 40);
    line ("Birth Date:  ", p.birthDate, right, y - 50);
    line ("Apple Artist ID:  ", p.appleArtistId, right, y - 60);
}

void CreditReport::drawFooter (int pageNumber, int pageCount)
{
    pdf.setFont (helvetica, 10);
    pdf.showText ("Page " + std::to_string (pageNumber) + " of " + std::to_string (pageCount),
                  pageWidth / 2 - 26, 54);
    pdf.drawImage (footerImage, (int) (pageWidth - 201.6), 44, 0.2);
}

void CreditReport::drawRule (int y)
{
    pdf.drawLine (contentLeft, y, contentRight, y);
}

//==============================================================================
void CreditReport::showValue (const juce::String& value, const juce::String& field, int x, int y, int right)
{
    if (showFitted (printable (value, field), x, y, right))
        noteCut (field);
}

void CreditReport::showEmailLine (const std::string& line, int y)
{
    if (showFitted (line, contentLeft, y, contentRight))
        noteCut ("Email Addresses");
}

bool CreditReport::showFitted (const std::string& text, int x, int y, int right)
{
    const auto room = right - x;

    if (pdf.textWidth (text) <= room)
    {
        pdf.showText (text, x, y);
        return false;
    }

    // Too wide for its place: shrunk as far as needed, or to the smallest size
    // and then cut, so that it never runs into the next text or off the page.
    const auto font = pdf.getCurrentFont();
    const auto size = pdf.getCurrentFontSize();
    const auto smallest = juce::jmin (size, smallestTextSize);
    auto smaller = size - 1;

    // Sizes go down one point at a time until the text fits or the smallest size is reached; e.g.
    // at size 11, for a text that fits at 9 and a smallest size below 9, 10 is tried and 9 chosen.
    while (smaller > smallest && standardFontTextWidth (font, smaller, text) > room)
        --smaller;

    // jmax matters when size is already at or below smallestTextSize: smaller is then one below it
    // and is raised back.
    pdf.setFont (font, juce::jmax (smaller, smallest));
    // Measured after the font change, so the cut happens at the reduced size.
    const auto shown = cutToFit (text, room);
    pdf.showText (shown, x, y);
    pdf.setFont (font, size);
    return shown != text;
}

void CreditReport::showLabelled (const std::string& label, const juce::String& value, const juce::String& field,
                                 int x, int y, int right)
{
    const auto text = printable (value, field);

    if (pdf.textWidth (label + text) <= right - x)
        return pdf.showText (label + text, x, y);

    // The label keeps its size; only the value is shrunk or cut.
    pdf.showText (label, x, y);

    // The value's room starts after the label, so it is shrunk or cut only within what remains.
    if (showFitted (text, x + pdf.textWidth (label), y, right))
        noteCut (field);
}

std::string CreditReport::cutToFit (const std::string& text, int width) const
{
    if (pdf.textWidth (text) <= width)
        return text;

    // One byte is one character here: the texts are in WinAnsiEncoding. The
    // longest start that fits with the ellipsis is searched by halves, since
    // a value may be long.
    static const std::string ellipsis = "...";
    // fits only ever moves to a length whose start plus the ellipsis fits, tooLong only to one
    // that does not; the whole text, already too wide alone, bounds the search.
    std::size_t fits = 0, tooLong = text.size();

    while (tooLong - fits > 1)
    {
        const auto middle = fits + (tooLong - fits) / 2;

        if (pdf.textWidth (text.substr (0, middle) + ellipsis) <= width)
            fits = middle;
        else
            tooLong = middle;
    }

    auto start = text.substr (0, fits);

    // Trailing spaces are dropped so the ellipsis follows a character: "Hello " gives "Hello..."
    // rather than "Hello ...".
    while (! start.empty() && start.back() == ' ')
        start.pop_back();

    if (! start.empty())
        return start + ellipsis;

    // With no room for any character the ellipsis stands alone, or nothing if even it is too wide.
    return pdf.textWidth (ellipsis) <= width ? ellipsis : std::string();
}
