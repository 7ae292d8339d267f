#include "publishing/EntryListComponent.h"

#include "documents/Dialogs.h"
#include "documents/SessionConfig.h"
#include "look/EmbeddedFonts.h"
#include "service/DownloadWorkerThread.h"

namespace
{
    /** The folder the download chooser opens in: the user's RIN folder when
        it is known, else the downloads folder. */
    juce::File chooserStartFolder()
    {
        try
        {
            const auto directory = SessionConfig().getRinDirectory();

            if (juce::File::isAbsolutePath (directory))
                return juce::File (directory);
        }
        catch (const std::exception&)
        {
            // Without the session file the chooser opens in the downloads folder.
        }

        return defaultDownloadFolder();
    }
}

EntryListComponent::EntryListComponent (const juce::String& listTitle)
    : title (listTitle)
{
    setComponentID (listTitle);
}

EntryListComponent::~EntryListComponent() = default;

void EntryListComponent::clear()
{
    rows.clear();
    resized();
}

void EntryListComponent::addRow (std::unique_ptr<EntryRow> row)
{
    auto* added = rows.add (std::move (row));
    addAndMakeVisible (added);
    added->getActionsBox().addListener (this);

    if (auto* parent = getParentComponent())
        parent->resized();

    resized();
}

EntryRow* EntryListComponent::findRowOf (const juce::ComboBox* actionsBox) const
{
    for (auto* row : rows)
        if (&row->getActionsBox() == actionsBox)
            return row;

    return nullptr;
}

void EntryListComponent::postAction (const EntryRow& row, int chosenAction, int commandId)
{
    actionEntryId = row.getComponentID();
    actionId = chosenAction;

    if (auto* parent = getParentComponent())
        parent->postCommandMessage (commandId);
}

void EntryListComponent::downloadIntoChosenFolder (DownloadWorkerThread& worker,
                                                   const std::function<bool (const juce::File&)>& start)
{
    // One download at a time per list: the running one must not be stopped
    // half-way, nor take this one's folder.
    const auto refuse = []
    {
        showWarningMessage ("Please wait", "Another download is still under way. Please try again when it has finished.");
    };

    if (worker.isDownloading())
        return refuse();

    const auto folder = Dialogs::get().chooseDirectory ("Select Folder to Download File", chooserStartFolder());

    if (folder == juce::File())
        return;

    if (! start (folder))
        refuse();
}

void EntryListComponent::handleAsyncUpdate()
{
    const auto& worker = getDownloadWorker();

    if (worker.hasSucceeded())
        return;

    const juce::String text ("An error occurred downloading your file. Please try again later.");
    const auto serviceMessage = worker.getServiceMessage();
    showWarningMessage ("An error occurred", serviceMessage.isEmpty() ? text : text + "\n\n" + serviceMessage);
}

//==============================================================================
juce::Font EntryListComponent::getHeadingFont()
{
    return getMontserratSemiBoldFont().withHeight (20.0f);
}

void EntryListComponent::drawTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    // The DIN face has no "&": that character alone is drawn in Montserrat.
    const auto din = getAlteDinFont().withHeight (26.0f);
    const auto fallback = getMontserratSemiBoldFont().withHeight (22.0f);

    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centredLeft);
    attributed.setWordWrap (juce::AttributedString::none);

    for (auto character : text)
        attributed.append (juce::String::charToString (character), character == '&' ? fallback : din, juce::Colours::black);

    attributed.draw (g, area.toFloat());
}

void EntryListComponent::paint (juce::Graphics& g)
{
    const auto width = getWidth();

    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);

    drawTitle (g, title, { 50, 25, juce::jmax (0, width - 100), 35 });

    g.setFont (getHeadingFont());
    const auto actionsBlock = juce::Rectangle<int> (width - 200, headingY, 150, headingHeight);
    g.drawFittedText ("Actions", actionsBlock.reduced (10, 0), juce::Justification::centred, 1);

    paintColumnHeadings (g, actionsBlock.getX() - 10);
}

void EntryListComponent::resized()
{
    auto area = getLocalBounds();
    area.removeFromRight (50);
    area.removeFromLeft (50);
    area.removeFromTop (firstRowY);

    for (auto* row : rows)
        row->setBounds (area.removeFromTop (rowHeight));
}
