#include "publishing/EntryListComponent.h"

#include "ui/Dialogs.h"
#include "documents/FileWriteError.h"
#include "documents/RinFileChooser.h"
#include "documents/RinReader.h"
#include "look/EmbeddedFonts.h"
#include "service/DownloadWorkerThread.h"

namespace
{
    // Far more than a screen holds; a list that no ancestor clips (not yet
    // placed on a page) makes no more rows than this.
    constexpr int maximumRowsInSight = 200;
}

EntryListComponent::EntryListComponent (const juce::String& listTitle)
    : title (listTitle)
{
    setComponentID (listTitle);
}

EntryListComponent::~EntryListComponent()
{
    stopListeningToAncestors();
}

void EntryListComponent::clear()
{
    setEntries ({});
}

void EntryListComponent::setEntries (std::vector<Entry> newEntries)
{
    // The rows showed entries of the old list.
    for (auto* row : rows)
        row->release();

    entries = std::move (newEntries);
    resized();
}

void EntryListComponent::addEntry (Entry entry)
{
    entries.push_back (std::move (entry));

    if (auto* parent = getParentComponent())
        parent->resized();

    resized();
}

int EntryListComponent::indexOf (const juce::String& entryId) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].entryId == entryId)
            return (int) i;

    return -1;
}

EntryRow* EntryListComponent::getShownRow (int index) const noexcept
{
    for (auto* row : rows)
        if (row->getIndex() == index && index >= 0)
            return row;

    return nullptr;
}

EntryRow* EntryListComponent::findRowOf (const juce::ComboBox* actionsBox) const
{
    for (auto* row : rows)
        if (&row->getActionsBox() == actionsBox)
            return row->getIndex() >= 0 ? row : nullptr;

    return nullptr;
}

juce::String EntryListComponent::nameOf (const juce::String& entryTitle, const juce::String& artist)
{
    return entryTitle.quoted() + (artist.isEmpty() ? juce::String() : " by " + artist);
}

//==============================================================================
juce::Range<int> EntryListComponent::getVisibleRange() const
{
    // What every ancestor's bounds leave of the list: inside the page's
    // viewport, the part that is scrolled into view.
    auto area = getLocalBounds();

    for (auto* ancestor = getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        area = area.getIntersection (getLocalArea (ancestor, ancestor->getLocalBounds()));

    if (area.isEmpty() || entries.empty())
        return {};

    const auto first = juce::jlimit (0, getNumRows(), (area.getY() - firstRowY) / rowHeight);
    const auto end = juce::jlimit (first, getNumRows(), (area.getBottom() - firstRowY + rowHeight - 1) / rowHeight);
    return { first, juce::jmin (end, first + maximumRowsInSight) };
}

void EntryListComponent::updateShownRows()
{
    const auto inSight = getVisibleRange();
    juce::Array<EntryRow*> spare;

    for (auto* row : rows)
    {
        if (! inSight.contains (row->getIndex()))
        {
            row->release();
            row->setVisible (false);
            spare.add (row);
        }
    }

    const auto width = juce::jmax (0, getWidth() - 100);

    for (auto index = inSight.getStart(); index < inSight.getEnd(); ++index)
    {
        auto* row = getShownRow (index);

        if (row == nullptr)
        {
            if (spare.isEmpty())
            {
                auto* made = rows.add (makeRow());
                made->getActionsBox().addListener (this);
                addChildComponent (made);
                spare.add (made);
            }

            row = spare.removeAndReturn (spare.size() - 1);
            const auto& entry = entries[(size_t) index];
            row->showEntry (index, entry.entryId, entry.name, entry.texts);
        }

        row->setBounds (50, firstRowY + index * rowHeight, width, rowHeight);
        row->setVisible (true);
    }
}

void EntryListComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    // The page scrolled, or an ancestor changed its size.
    updateShownRows();
}

void EntryListComponent::listenToAncestors()
{
    for (auto* ancestor = getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        ancestor->addComponentListener (this);
        ancestors.add (ancestor);
    }
}

void EntryListComponent::stopListeningToAncestors()
{
    for (auto& ancestor : ancestors)
        if (ancestor != nullptr)
            ancestor->removeComponentListener (this);

    ancestors.clear();
}

void EntryListComponent::parentHierarchyChanged()
{
    stopListeningToAncestors();
    listenToAncestors();
    updateShownRows();
}

void EntryListComponent::moved()
{
    updateShownRows();
}

void EntryListComponent::visibilityChanged()
{
    updateShownRows();
}

juce::String EntryListComponent::entryIdOf (const EntryRow& row)
{
    return row.getComponentID();
}

void EntryListComponent::handOverLater (std::function<void()> handOver)
{
    juce::Component::SafePointer<EntryListComponent> list (this);
    juce::MessageManager::callAsync ([list, handOver = std::move (handOver)]
    {
        if (list != nullptr)
            handOver();
    });
}

void EntryListComponent::downloadIntoChosenFolder (const juce::String& idToSend,
                                                   const std::function<bool (const juce::File&)>& start)
{
    if (idToSend.isEmpty())
        return showWarningMessage ("An error occurred", "This entry cannot be downloaded: the service named no id for it.");

    // One download at a time per list: the running one must not be stopped
    // half-way, nor take this one's folder, nor its outcome before it is told.
    const auto refuse = []
    {
        showWarningMessage ("Please wait", "Another download is still under way. Please try again when it has finished.");
    };

    if (isDownloadUnderWay())
        return refuse();

    // In the user's RIN folder, or the home folder: never the folder the
    // program happened to be started from.
    const auto folder = Dialogs::get().chooseDirectory ("Select Folder to Download File",
                                                        RinFileChooser::startFolder());

    if (folder == juce::File())
        return;

    // The last download's outcome may have come while the chooser was open.
    if (isDownloadUnderWay() || ! start (folder))
        refuse();
}

bool EntryListComponent::isDownloadUnderWay() const
{
    const auto& worker = getDownloadWorker();
    return worker.isDownloading() || worker.isThreadRunning() || isUpdatePending();
}

void EntryListComponent::handleAsyncUpdate()
{
    const auto& worker = getDownloadWorker();

    // What reading the file found comes first, as the read came first.
    showReadAlerts (worker.getReadNotes());

    if (worker.hasSucceeded())
    {
        const auto texts = getDownloadTexts();
        const auto& saved = worker.getTargetFile();

        // Two downloads of one name end under different names: say which.
        if (worker.getSaveResult().wasOk())
            return showMessage ("Success!", juce::String (texts.saved) + " as " + saved.getFileName().quoted()
                                                + " in the folder " + FileWriteError::quoted (saved.getParentDirectory()) + ".");

        // No file could be made in the folder: the folder is the cause.
        const auto sentence = worker.folderTookNoFile()
                                  ? juce::String (texts.notSaved) + ": the folder \"" + worker.getFolder().getFullPathName()
                                        + "\" does not take new files"
                                  : juce::String (texts.notSaved);

        return showWarningMessage ("An error occurred", FileWriteError::describe (sentence, worker.getSaveResult()));
    }

    // What arrived whole but is not what was asked for is said for what it
    // is; trying again helps only a transfer that was cut short.
    if (const auto& refusal = worker.getRefusal(); refusal.text.isNotEmpty())
        return showWarningMessage ("An error occurred", juce::String (getDownloadTexts().notDownloaded) + ": " + refusal.text + "."
                                                            + (refusal.tryAgain ? " Please try again." : ""));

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
    // Every entry has its place 50 high from y = 110; only those in sight
    // have a row there.
    updateShownRows();
}
