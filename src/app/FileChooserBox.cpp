#include "app/FileChooserBox.h"

#include "look/FocusReturn.h"
#include "look/ThemePalette.h"

//==============================================================================
/** Tab and Shift+Tab go round the name field, the list and the buttons, in
    that order, then through whatever else takes the keys (the folder box and
    its "up" button). */
class FileChooserBox::TabOrder final : public juce::ComponentTraverser
{
public:
    explicit TabOrder (FileChooserBox& ownerToUse) : owner (ownerToUse) {}

    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        const auto all = getAllComponents (parent);
        return all.empty() ? nullptr : all.front();
    }

    juce::Component* getNextComponent (juce::Component* current) override      { return step (current, 1); }
    juce::Component* getPreviousComponent (juce::Component* current) override  { return step (current, -1); }

    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override
    {
        std::vector<juce::Component*> ordered;

        auto takesKeys = [] (juce::Component* c)
        {
            return c != nullptr && c->isShowing() && c->isEnabled() && c->getWantsKeyboardFocus();
        };

        juce::Array<juce::Component*> first { &owner.getFileNameField(), owner.getFileList() };

        for (auto* button : owner.getButtons())
            first.add (button);

        for (auto* c : first)
            if (takesKeys (c))
                ordered.push_back (c);

        for (auto* c : juce::KeyboardFocusTraverser().getAllComponents (parent != nullptr ? parent : &owner.window))
            if (! first.contains (c))
                ordered.push_back (c);

        return ordered;
    }

private:
    juce::Component* step (juce::Component* current, int delta)
    {
        const auto all = getAllComponents (&owner.window);

        if (all.empty())
            return nullptr;

        const auto found = std::find (all.begin(), all.end(), current);
        const auto count = (int) all.size();
        const auto index = found == all.end() ? (delta > 0 ? -1 : count) : (int) (found - all.begin());
        return all[(size_t) ((index + delta + count) % count)];
    }

    FileChooserBox& owner;
};

//==============================================================================
/** Keeps the list's selection to the files the user chose while the folder is
    read: the list sorts every file that comes in among the others, which
    moves the rows under a selection held by row number. */
class FileChooserBox::KeptChoice final : private juce::KeyListener,
                                         private juce::ChangeListener
{
public:
    KeptChoice (FileChooserBox& ownerToUse, juce::FileListComponent& listToKeep)
        : owner (ownerToUse), list (listToKeep), root (list.directoryContentsList.getDirectory())
    {
        list.addKeyListener (this);
        list.directoryContentsList.addChangeListener (this);
    }

    ~KeptChoice() override
    {
        list.directoryContentsList.removeChangeListener (this);
        list.removeKeyListener (this);
    }

    /** The list's selection changed: when it is not the one kept, the user
        chose anew. */
    void selectionChanged()
    {
        const auto rows = list.getSelectedRows();

        if (keeping || rows == applied)
            return;

        applied = rows;
        names.clear();

        for (int i = 0; i < rows.size(); ++i)
            names.add (nameAt (rows[i]));

        // A choice taken to an end of the list reaches that end as it grows;
        // from the first row (or to the last) it reaches the other end too.
        const auto end = std::exchange (takesAnEnd, End::none);
        ranged = end != End::none && rows.getNumRanges() == 1;

        if (ranged)
        {
            const auto range = rows.getRange (0);
            fromTop = end != End::bottom || range.getStart() == 0;
            toBottom = end != End::top || range.getEnd() >= list.getModel()->getNumRows();
            firstName = nameAt (range.getStart());
            lastName = nameAt (range.getEnd() - 1);
        }
    }

    /** True while files still to be read belong to the choice. */
    bool waitsForReading() const
    {
        return ranged && (fromTop || toBottom) && list.directoryContentsList.isStillLoading();
    }

    void chooseOnceRead() { choosingOnceRead = true; }

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        const auto mods = key.getModifiers();
        const auto extends = mods.isShiftDown() && ! mods.isCommandDown();

        takesAnEnd = extends && key.isKeyCode (juce::KeyPress::endKey)                         ? End::bottom
                   : extends && key.isKeyCode (juce::KeyPress::homeKey)                        ? End::top
                   : key == juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0)       ? End::both
                                                                                               : End::none;
        return false;
    }

    /** Files came in (or the folder changed): the list is told before it
        takes them itself, and the choice goes with its files. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        auto& reading = list.directoryContentsList;

        if (reading.getDirectory() != root)
        {
            root = reading.getDirectory();
            names.clear();
            applied = {};
            ranged = choosingOnceRead = false;
            return;
        }

        // Read before the rows: once it says the reading is done, every file
        // is in (more may come in while the rows are taken, until then).
        const auto wholeFolderRead = ! reading.isStillLoading();
        list.updateContent();
        juce::SparseSet<int> rows;
        int firstRow = -1, lastRow = -1;
        const auto count = reading.getNumFiles();

        for (int i = 0; i < count; ++i)
        {
            const auto name = nameAt (i);

            if (names.contains (name))
                rows.addRange ({ i, i + 1 });

            if (ranged && name == firstName)
                firstRow = i;

            if (ranged && name == lastName)
                lastRow = i;
        }

        if (ranged)
        {
            const auto low = fromTop ? 0 : firstRow;
            const auto high = toBottom ? count - 1 : lastRow;

            if (low >= 0 && high >= low)
                rows.addRange ({ low, high + 1 });
        }

        // The rows read meanwhile come with the next message, and so do
        // those the list has not taken yet.
        if (rows != list.getSelectedRows())
        {
            const juce::ScopedValueSetter<bool> keep (keeping, true);
            list.setSelectedRows (rows, juce::sendNotification);
        }

        applied = list.getSelectedRows();

        if (choosingOnceRead && wholeFolderRead)
        {
            choosingOnceRead = false;
            owner.chooseNamedFiles();
        }
    }

    juce::String nameAt (int row) const
    {
        juce::DirectoryContentsList::FileInfo info;
        return list.directoryContentsList.getFileInfo (row, info) ? info.filename : juce::String();
    }

    FileChooserBox& owner;
    juce::FileListComponent& list;
    juce::File root;
    juce::SortedSet<juce::String> names;
    juce::SparseSet<int> applied;
    juce::String firstName, lastName;
    enum class End { none, top, bottom, both };
    End takesAnEnd = End::none;
    bool ranged = false, fromTop = false, toBottom = false, choosingOnceRead = false, keeping = false;
};

//==============================================================================
FileChooserBox::FileChooserBox (const juce::String& title, const juce::File& initialFileOrDirectory,
                                const juce::String& filePatterns, int flags)
    : filter ((flags & juce::FileBrowserComponent::canSelectFiles) != 0 ? filePatterns : juce::String(),
              (flags & juce::FileBrowserComponent::canSelectDirectories) != 0 ? "*" : juce::String(), {}),
      browser (flags, initialFileOrDirectory, &filter, nullptr),
      window (*this, title, browser, (flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0),
      choosesSeveral ((flags & juce::FileBrowserComponent::canSelectMultipleItems) != 0
                      && (flags & juce::FileBrowserComponent::saveMode) == 0)
{
    auto& field = getFileNameField();

    // The rows the keys select stand out from the others.
    if (auto* list = getFileList())
    {
        list->setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, ThemePalette::accent());
        list->setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, ThemePalette::white());
    }

    // Escape in the field cancels, as the window's Cancel button does.
    field.onEscapeKey = [this] { window.exitModalState (0); };

    // The framework's Return on an empty name opens the folder shown instead
    // of choosing it; a folder chooser takes the folder shown, as "Open" does.
    const auto choosesFoldersOnly = (flags & juce::FileBrowserComponent::canSelectDirectories) != 0
                                 && (flags & juce::FileBrowserComponent::canSelectFiles) == 0;

    if (choosesFoldersOnly)
    {
        field.onReturnKey = [this, &field, openTypedName = field.onReturnKey]
        {
            if (field.getText().isEmpty())
                window.exitModalState (1);
            else if (openTypedName != nullptr)
                openTypedName();
        };
    }

    // Where several files may be chosen the framework's field only shows the
    // list's selection; here a name may be typed as well, and the window's
    // button chooses what the field names.
    if (choosesSeveral)
    {
        field.setReadOnly (false);

        field.onReturnKey = [this, &field, openTypedName = field.onReturnKey]
        {
            // A folder's name or path opens that folder, with the field
            // emptied for the next name; a file's name chooses it.
            const auto root = browser.getRoot();

            if (! filesNamed().isEmpty())
                chooseNamedFiles();
            else if (openTypedName != nullptr)
                openTypedName();

            if (browser.getRoot() != root)
                field.clear();
        };

        if (auto* chooseButton = getButtons()[0])
            chooseButton->onClick = [this] { chooseNamedFiles(); };
    }

    if (auto* list = getFileList())
        keptChoice = std::make_unique<KeptChoice> (*this, *list);

    window.selectionChanged();
}

FileChooserBox::~FileChooserBox() = default;

juce::TextEditor& FileChooserBox::getFileNameField()
{
    // The browser's only text field of its own; its path box is a choice box.
    for (auto* child : browser.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            return *field;

    jassertfalse;
    static juce::TextEditor none;
    return none;
}

juce::FileListComponent* FileChooserBox::getFileList()
{
    for (auto* child : browser.getChildren())
        if (auto* list = dynamic_cast<juce::FileListComponent*> (child))
            return list;

    return nullptr;
}

juce::Array<juce::Button*> FileChooserBox::getButtons()
{
    // The window's content holds the browser and its three buttons; the one
    // that chooses is named after the browser's action.
    juce::Array<juce::Button*> buttons;
    juce::Button* choose = nullptr;
    juce::Button* cancel = nullptr;
    juce::Button* newFolder = nullptr;

    if (auto* content = window.getContentComponent())
    {
        for (auto* child : content->getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
            {
                if (button->getButtonText() == browser.getActionVerb())
                    choose = button;
                else if (button->getButtonText() == TRANS ("Cancel"))
                    cancel = button;
                else
                    newFolder = button;
            }
        }
    }

    for (auto* button : { choose, cancel, newFolder })
        if (button != nullptr)
            buttons.add (button);

    return buttons;
}

juce::Array<juce::File> FileChooserBox::run()
{
    return window.show() ? getResults() : juce::Array<juce::File>();
}

juce::Array<juce::File> FileChooserBox::getResults() const
{
    if (choosesSeveral)
        return chosen;

    juce::Array<juce::File> results;

    for (int i = 0; i < browser.getNumSelectedFiles(); ++i)
        results.add (browser.getSelectedFile (i));

    return results;
}

juce::Array<juce::File> FileChooserBox::filesNamed()
{
    const auto text = getFileNameField().getText();
    const auto root = browser.getRoot();

    // The list's selection writes its files' names into the field, joined by
    // ", ": while the field still holds exactly that, it stands for them.
    if (auto* list = getFileList())
    {
        juce::Array<juce::File> selected;
        juce::StringArray names;

        for (int i = 0; i < list->getNumSelectedFiles(); ++i)
        {
            const auto file = list->getSelectedFile (i);

            if (file.existsAsFile())
            {
                selected.add (file);
                names.add (file.getRelativePathFrom (root));
            }
        }

        if (! selected.isEmpty() && text == names.joinIntoString (", "))
            return selected;
    }

    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return {};

    auto fileNamed = [&root] (const juce::String& name)
    {
        return juce::File::isAbsolutePath (name) ? juce::File (name) : root.getChildFile (name);
    };

    // As typed: the whole text names one file (its name may hold a comma), or
    // it holds several names, each in double quotes, or apart by commas.
    if (fileNamed (trimmed).existsAsFile())
        return { fileNamed (trimmed) };

    juce::StringArray names;

    if (trimmed.containsChar ('"'))
        names.addTokens (trimmed, " ", "\"");
    else
        names.addTokens (trimmed, ",", {});

    juce::Array<juce::File> files;

    for (auto name : names)
    {
        name = name.trim().unquoted();

        if (name.isEmpty())
            continue;

        const auto file = fileNamed (name);

        if (! file.existsAsFile())
            return {};

        files.addIfNotAlreadyThere (file);
    }

    return files;
}

void FileChooserBox::chooseNamedFiles()
{
    // Files still to be read are part of the choice: it is made once they are.
    if (keptChoice != nullptr && keptChoice->waitsForReading())
        return keptChoice->chooseOnceRead();

    chosen = filesNamed();

    if (! chosen.isEmpty())
        window.exitModalState (1);
}

//==============================================================================
FileChooserBox::Window::Window (FileChooserBox& ownerToTell, const juce::String& title,
                                juce::FileBrowserComponent& browserToShow, bool warn)
    : juce::FileChooserDialogBox (title, {}, browserToShow, warn,
                                  browserToShow.findColour (juce::AlertWindow::backgroundColourId)),
      owner (ownerToTell)
{
}

void FileChooserBox::Window::focusGained (FocusChangeType)
{
    auto& field = owner.getFileNameField();

    if (field.isShowing())
        field.grabKeyboardFocus();
}

void FileChooserBox::Window::visibilityChanged()
{
    juce::FileChooserDialogBox::visibilityChanged();

    if (isShowing())
        owner.getFileNameField().grabKeyboardFocus();
}

void FileChooserBox::Window::broughtToFront()
{
    juce::FileChooserDialogBox::broughtToFront();
    takeKeysOnceMapped (*this);   // focusGained then hands them to the name field
}

void FileChooserBox::Window::selectionChanged()
{
    // As the framework's window does, except that where several files may be
    // chosen the button chooses what the field names: the list's selection,
    // or a name typed.
    auto& browser = owner.browser;
    const auto buttons = owner.getButtons();

    if (owner.keptChoice != nullptr)
        owner.keptChoice->selectionChanged();

    if (auto* chooseButton = buttons[0])
        chooseButton->setEnabled (owner.choosesSeveral ? ! owner.filesNamed().isEmpty() : browser.currentFileIsValid());

    if (auto* newFolder = buttons[2])
        newFolder->setVisible (browser.isSaveMode() && browser.getRoot().isDirectory());
}

std::unique_ptr<juce::ComponentTraverser> FileChooserBox::Window::createKeyboardFocusTraverser()
{
    return std::make_unique<TabOrder> (owner);
}
