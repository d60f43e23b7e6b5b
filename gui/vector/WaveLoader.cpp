/*
 * Browses folders for single-cycle waves, previews the selected file and hands a chosen one to the
 * unit's display. A click or a selection change sets selectedFile, and getSelectedItemInfo then
 * reads that file through the import to fill the labels and the preview. Double-click, Enter and
 * the Load button pass a file to the display's loadSample. The bookmarks live in a sorted vector,
 * which updateBookmarkTree writes back to the settings tree after an addition or a deletion. Menus
 * and the folder chooser answer later through callbacks, which check that the loader still exists.
 */
#include "gui/vector/WaveLoader.h"

#include "gui/vector/SingleCycleImport.h"
#include "gui/vector/VecUnitWavePanel.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "gui/foundation/ZuEditorHost.h"
#include "model/ZuFilePath.h"

namespace
{

constexpr auto scanThreadPriority = juce::Thread::Priority::low;   // below normal: folder reads may wait
constexpr int treeBackgroundId = 0x1000500, treeHighlightId = 0x1000540;
constexpr int labelBackgroundId = 0x1000280, labelTextId = 0x1000281;
const juce::Colour ground { 0xff101010 };

// Menu sizes, as shares of the editor's width.
constexpr float bookmarkMenuWidth = 0.047f, bookmarkMenuItem = 0.017f;
constexpr float folderMenuWidth = 0.075f, folderMenuItem = 0.026f;

// The refusal reason in the preview square: its font as a share of the square's inner height.
constexpr float reasonFontShare = 0.11f;
constexpr int reasonMaxLines = 6;

// Accepts "bookmark" followed by digits alone, so other settings in the same tree are left out:
// "bookmark12" gives 12, while "bookmark" and "bookmarks" are refused. number is written only on
// success.
bool isBookmarkKey (const juce::String& name, int& number)
{
    if (! name.startsWith ("bookmark"))
        return false;
    const auto rest = name.substring (8);
    if (rest.isEmpty() || ! rest.containsOnly ("0123456789"))
        return false;
    number = rest.getIntValue();
    return true;
}

/** A settings path usable as a folder: absolute and existing. */
juce::File folderFromText (const juce::String& text)
{
    // The text is checked first because a juce::File must not be built from a relative path. A
    // stored folder may also have been removed since, so callers get an empty File for a path they
    // cannot use.
    if (text.isEmpty() || ! juce::File::isAbsolutePath (text))
        return {};
    const juce::File f (text);
    return f.isDirectory() ? f : juce::File();
}
} // namespace

WaveLoader::WaveLoader (int, int mode, juce::ValueTree settings, VecUnitWavePanel& display)
    : skinMode (mode), settingsTree (settings), unitDisplay (&display)
{
    formatManager.registerBasicFormats();

    addAndMakeVisible (fileTree);
    if (auto last = folderFromText (settingsTree["lastdir"].toString()); last != juce::File())
        showFolder (last);
    fileTree.setLookAndFeel (&baseLook.get());
    fileTree.setColour (treeBackgroundId, ground);
    fileTree.setColour (treeHighlightId, theme->getColour (Theme::accent, skinMode).darker (0.1f).withAlpha (0.25f));
    fileTree.addListener (this);
    fileTree.addKeyListener (this);
    fileTree.setOpenCloseButtonsVisible (false);
    scanThread.startThread (scanThreadPriority);

    bookmarks = storedBookmarks (settingsTree);
    sortBookmarks();

    // A first opening offers the factory waves.
    if (bookmarks.empty())
    {
        // Without an editor above the display there is no settings folder, and a missing factory
        // folder counts as none; either way the list stays empty. Since the test is for an empty
        // list, deleting the last bookmark brings this one back when the next loader is made.
        const auto base = display.getParentFolderPathForLinux();
        const auto factory = base.isEmpty() ? juce::File() : folderFromText (base + "/VANTOR/Factory Waveforms");
        if (factory != juce::File())
        {
            // A usable "lastdir" is already on show and takes precedence; the factory folder is
            // then just bookmarked.
            if (folderFromText (settingsTree["lastdir"].toString()) == juce::File())
                showFolder (factory);
            addBookmark (factory);
        }
    }

    for (auto [label, text] : { std::pair { &fileNameLabel, "File Name" }, { &sampleRateLabel, "Sample Rate" },
                                { &sampleLengthLabel, "Sample Length" } })
    {
        addAndMakeVisible (*label);
        label->setLookAndFeel (&labelLook.get());
        // This is the fixed caption. The value for the selected file goes into the "labeltext"
        // property, set in getSelectedItemInfo.
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->setColour (labelBackgroundId, ground);
        label->setColour (labelTextId, juce::Colour (0xffdddddd));
        label->getProperties().set ("fontsize", 0.55);
        label->getProperties().set ("fontface", "Medium");
    }

    setUpButton (loadButton, {}, {}, loadLook.get());
    loadButton.setVisible (false);
    loadButton.onClick = [this] { loadButtonClicked(); };
    setUpButton (bookmarkButton, "bookmark", "Adds current selected folder to the bookmark", iconLook.get());
    bookmarkButton.onClick = [this] { addBookmarkClicked(); };
    setUpButton (menuButton, "menu", "Opens the menu", iconLook.get());
    menuButton.onClick = [this] { menuButtonClicked(); };
    setUpButton (upButton, "up", "Moves to the parent directory", iconLook.get());
    upButton.onClick = [this] { upButtonClicked(); };
    setUpButton (folderButton, "folder", "Opens a new folder", iconLook.get());
    folderButton.onClick = [this] { folderButtonClicked(); };

    addAndMakeVisible (closeButton);
    closeButton.setButtonText ("Close");
    closeButton.setLookAndFeel (&closeLook.get());
    closeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffc0c0c0));
    closeButton.setColour (juce::TextButton::buttonColourId, ground);
    closeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff414141));
    closeButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00000000));
    closeButton.onClick = [this] {
        // dismiss posts a message instead of deleting the box here, so this handler can finish
        // before the loader goes away. Outside a call-out box the button does nothing.
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    };

    // Held as a function that can be replaced; folderButtonClicked does nothing when it is empty.
    // The chooser sits in a member because it must outlive launchAsync: destroying it would end
    // the dialog before done is called.
    chooseFolder = [this] (const juce::File& start, std::function<void (const juce::File&)> done)
    {
        // The editor's own chooser, never the desktop's: it draws in the editor's look and type.
        // It opens inside the editor, over the loader, so the focus stays with the editor's
        // window and the loader is still there when it closes.
        folderChooser = std::make_unique<juce::FileChooser> ("Select Wave File Folder", start, "", false, false,
                                                             findEditorComponent());
        folderChooser->launchAsync (juce::FileBrowserComponent::canSelectDirectories,
                                    [done] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
    };
}

WaveLoader::~WaveLoader()
{
    // The order matters: an open chooser goes first, then the tree stops calling back, then the
    // list is emptied before the scan thread is stopped, for which it gets up to two seconds.
    folderChooser.reset();
    fileTree.removeListener (this);
    fileTree.removeKeyListener (this);
    directoryList.clear();
    scanThread.stopThread (2000);
    // Components do not own their look, so each lets go of it here before the looks can be
    // released.
    for (auto* c : std::initializer_list<juce::Component*> { &fileTree, &fileNameLabel, &sampleRateLabel, &sampleLengthLabel,
                                                            &loadButton, &menuButton, &bookmarkButton, &upButton,
                                                            &folderButton, &closeButton })
        c->setLookAndFeel (nullptr);
}

// Each button gets the text "Load", the icon buttons too; what tells them apart is name, which
// also becomes the component ID.
void WaveLoader::setUpButton (juce::TextButton& button, const juce::String& name, const juce::String& tooltip,
                              juce::LookAndFeel& look)
{
    addAndMakeVisible (button);
    button.setButtonText ("Load");
    button.setColour (juce::TextButton::buttonColourId, ground);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffc0c0c0));
    button.setColour (juce::TextButton::textColourOnId, ground);
    button.setComponentID (name);
    button.setName (name);
    button.setTooltip (tooltip);
    button.setLookAndFeel (&look);
}

// Gives menus and the chooser a parent inside the editor. The second search starts from the unit's
// display, for a loader that has no editor above it. On null the menus are not shown.
juce::Component* WaveLoader::findEditorComponent() const
{
    // The box is a child of the editor, so walking up from the loader finds it.
    if (auto* e = findParentComponentOfClass<ZuEditorHost>())
        return &e->popupParent();
    if (unitDisplay != nullptr)
        if (auto* e = unitDisplay->findParentComponentOfClass<ZuEditorHost>())
            return &e->popupParent();
    return nullptr;
}

// Of the ways to change folder here, only openItem also stores "lastdir"; the up button, the
// bookmarks and the chooser leave it alone.
void WaveLoader::showFolder (const juce::File& folder)
{
    directoryList.setDirectory (folder, true, true);
}

//==============================================================================
void WaveLoader::selectionChanged()
{
    selectedFile = fileTree.getSelectedFile (0);
    getSelectedItemInfo();
}

void WaveLoader::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    selectedFile = file;
    if (! e.mods.isRightButtonDown())
    {
        getSelectedItemInfo();
        return;
    }
    if (! file.isDirectory())
        return;

    auto* editor = findEditorComponent();
    if (editor == nullptr)
        return;
    const int w = editor->getWidth();
    // Sizes follow the editor's width: at 1,000 pixels the menu is at least 75 wide with items 26
    // high. It runs asynchronously, so file is captured by value and the safe pointer catches a
    // loader that closed meanwhile.
    createFolderMenu().showMenuAsync (juce::PopupMenu::Options()
                                          .withMinimumWidth ((int) (folderMenuWidth * (float) w))
                                          .withStandardItemHeight ((int) (folderMenuItem * (float) w))
                                          .withParentComponent (editor),
                                      [safe = juce::Component::SafePointer<WaveLoader> (this), file] (int result) {
                                          if (safe != nullptr)
                                              safe->folderMenuChosen (result, file);
                                      });
}

void WaveLoader::fileDoubleClicked (const juce::File& file)
{
    openItem (file);
}

bool WaveLoader::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The arrow keys only move through the list (the selection change previews): stepping
    // through a folder must not replace the unit's wave at every file. Enter opens.
    if (key != juce::KeyPress::returnKey)
        return false;

    selectedFile = fileTree.getSelectedFile (0);
    getSelectedItemInfo();
    openItem (selectedFile);
    return true;
}

void WaveLoader::openItem (const juce::File& item)
{
    if (item.isDirectory())
    {
        showFolder (item);
        settingsTree.setProperty ("lastdir", item.getFullPathName(), nullptr);
        return;
    }
    // A file that cannot be imported is refused by the unit with the reason.
    if (item.existsAsFile() && unitDisplay != nullptr)
        unitDisplay->loadSample (item);
}

void WaveLoader::loadButtonClicked()
{
    if (selectedFile.existsAsFile() && unitDisplay != nullptr)
        unitDisplay->loadSample (selectedFile);
}

//==============================================================================
void WaveLoader::getSelectedItemInfo()
{
    // Everything from the previous selection is cleared first, so a folder or a refused file
    // leaves no old wave, values or Load button behind. previewLength at 0 also keeps resized from
    // rebuilding a path.
    loadButton.setVisible (false);
    wavePath.clear();
    previewLength = 0;
    previewReason.clear();
    for (auto* label : { &fileNameLabel, &sampleRateLabel, &sampleLengthLabel })
    {
        label->getProperties().set ("labeltext", juce::String());
        // Changing a property does not redraw the label by itself.
        label->repaint();
    }

    // A folder shows nothing; anything else is read as the import reads it, so what is shown
    // here is what Load does, and one that cannot be read (gone since it was listed, not
    // readable) says why.
    if (selectedFile != juce::File() && ! selectedFile.isDirectory())
    {
        SingleCycleImport::Result result;
        // On failure previewReason takes the text that paint draws in the preview square. On
        // success result holds the samples, used here for their count, and the table that is
        // drawn.
        if (SingleCycleImport::readFile (selectedFile, formatManager, result, &previewReason))
        {
            const int length = result.samples.getNumSamples();
            // The name as text for the user: its bytes need not be UTF-8.
            fileNameLabel.getProperties().set ("labeltext", ZuFilePath::of (selectedFile).stemText());
            sampleRateLabel.getProperties().set ("labeltext", juce::String (result.sampleRate) + " Hz");
            sampleLengthLabel.getProperties().set ("labeltext", juce::String (length) + " samples");
            for (auto* label : { &fileNameLabel, &sampleRateLabel, &sampleLengthLabel })
                label->repaint();
            loadButton.setVisible (true);
            previewTable = result.table;
            previewLength = length;
            createWavePath (length);
        }
    }
    repaint();
}

// count only decides whether there is a wave: the path comes from the whole of previewTable.
// Before the first layout waveArea is empty and the path stays unscaled; resized calls this again
// while previewLength is above 0.
void WaveLoader::createWavePath (int count)
{
    wavePath.clear();
    if (count > 0)
    {
        wavePath = SingleCycleImport::tablePath (previewTable);
        if (waveArea.getWidth() > 0.0f && waveArea.getHeight() > 0.0f)
            wavePath.scaleToFit (waveArea.getX(), waveArea.getY(), waveArea.getWidth(), waveArea.getHeight(), true);
    }
    repaint();
}

//==============================================================================
std::vector<juce::String> WaveLoader::storedBookmarks (const juce::ValueTree& tree)
{
    // Every "bookmark<i>" up to the property count.
    std::vector<juce::String> found;
    // Gaps in the numbering are skipped. The property count is a sufficient bound for what
    // updateBookmarkTree writes: n bookmarks numbered 1 to n mean at least n properties.
    for (int i = 1; i <= tree.getNumProperties(); ++i)
    {
        const auto path = tree["bookmark" + juce::String (i)].toString();
        if (path.isNotEmpty())
            found.push_back (path);
    }
    return found;
}

void WaveLoader::sortBookmarks()
{
    // Case-sensitive, by character code.
    std::sort (bookmarks.begin(), bookmarks.end(), [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });
}

// Returns true only when the folder was added. Duplicates are found by the exact text of the full
// path. The list is sorted again and stored before returning, so positions taken earlier may no
// longer fit.
bool WaveLoader::addBookmark (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;
    const auto path = folder.getFullPathName();
    if (std::find (bookmarks.begin(), bookmarks.end(), path) != bookmarks.end())
        return false;
    bookmarks.push_back (path);
    updateBookmarkTree();
    return true;
}

void WaveLoader::addBookmarkClicked()
{
    auto folder = fileTree.getSelectedFile (0);
    // With a file or nothing selected, the folder being listed is bookmarked instead.
    if (! folder.isDirectory())
        folder = listedFolder();
    addBookmark (folder);
}

// Rewrites the keys as an unbroken run from bookmark1 in sorted order, then drops leftovers. After
// one of three is deleted, bookmark1 and bookmark2 are written anew and bookmark3 is removed.
void WaveLoader::updateBookmarkTree()
{
    sortBookmarks();
    const int count = (int) bookmarks.size();
    for (int i = 0; i < count; ++i)
        settingsTree.setProperty ("bookmark" + juce::String (i + 1), bookmarks[(size_t) i], nullptr);

    // Names are collected first because removing a property shifts those after it. Comparing with
    // the rebuilt name also catches "bookmark02", which parses to 2 but is not a key written here.
    juce::StringArray stale;
    for (int i = 0; i < settingsTree.getNumProperties(); ++i)
    {
        const auto name = settingsTree.getPropertyName (i).toString();
        int number = 0;
        if (isBookmarkKey (name, number) && (number < 1 || number > count || name != "bookmark" + juce::String (number)))
            stale.add (name);
    }
    for (const auto& name : stale)
        settingsTree.removeProperty (name, nullptr);
}

void WaveLoader::deleteBookmark (int index)
{
    if (index < 0 || index >= (int) bookmarks.size())
        return;
    bookmarks.erase (bookmarks.begin() + index);
    updateBookmarkTree();
}

void WaveLoader::bookmarkMenuSelected (int index)
{
    if (index < 0 || index >= (int) bookmarks.size())
        return;
    // A bookmark whose folder is gone stays in the list; choosing it changes nothing.
    if (auto folder = folderFromText (bookmarks[(size_t) index]); folder != juce::File())
        showFolder (folder);
}

juce::PopupMenu WaveLoader::createBookmarkMenu() const
{
    juce::PopupMenu mine, remove;
    for (size_t i = 0; i < bookmarks.size(); ++i)
    {
        // The menu shows a name while the item ID carries the index, so two bookmarks with the
        // same name still lead to their own folders.
        const auto name = ZuFilePath (bookmarks[i].toStdString()).nameText();
        mine.addItem (myBookmarksBase + (int) i, name);
        remove.addItem (deleteBookmarkBase + (int) i, name);
    }
    juce::PopupMenu menu;
    menu.addSubMenu ("My bookmarks", mine, true);
    menu.addSeparator();
    menu.addSubMenu ("Delete bookmark", remove, true);
    menu.addSeparator();
    return menu;
}

void WaveLoader::bookmarkMenuChosen (int result)
{
    // A menu closed without a choice reports 0. Results below deleteBookmarkBase open a bookmark,
    // the others delete one: deleteBookmarkBase + 2 removes the third. The IDs from
    // createBookmarkMenu must keep to that split.
    if (result <= 0)
        return;
    if (result < deleteBookmarkBase)
        bookmarkMenuSelected (juce::jmax (result - myBookmarksBase, 0));
    else
        deleteBookmark (result - deleteBookmarkBase);
}

void WaveLoader::menuButtonClicked()
{
    auto* editor = findEditorComponent();
    menuButton.setState (juce::Button::buttonNormal);
    if (editor == nullptr)
        return;

    const int w = editor->getWidth();
    createBookmarkMenu().showMenuAsync (juce::PopupMenu::Options()
                                            .withMinimumWidth ((int) (bookmarkMenuWidth * (float) w))
                                            .withStandardItemHeight ((int) (bookmarkMenuItem * (float) w))
                                            .withTargetComponent (&menuButton)
                                            .withParentComponent (editor),
                                        [safe = juce::Component::SafePointer<WaveLoader> (this)] (int result) {
                                            if (safe != nullptr)
                                                safe->bookmarkMenuChosen (result);
                                        });
}

juce::PopupMenu WaveLoader::createFolderMenu()
{
    juce::PopupMenu menu;
    menu.addItem (addBookmarkId, "Add bookmark", true);
    return menu;
}

void WaveLoader::folderMenuChosen (int result, const juce::File& folder)
{
    if (result == addBookmarkId)
        addBookmark (folder);
}

void WaveLoader::upButtonClicked()
{
    const auto parent = listedFolder().getParentDirectory();
    if (parent.isDirectory())
        showFolder (parent);
}

void WaveLoader::folderButtonClicked()
{
    if (! chooseFolder)
        return;
    // The answer comes after this method has returned, so the loader may be gone by then. A result
    // that is no existing folder leaves the list as it is.
    chooseFolder (listedFolder(), [safe = juce::Component::SafePointer<WaveLoader> (this)] (const juce::File& result) {
        if (safe != nullptr && result.isDirectory())
            safe->showFolder (result);
    });
}

//==============================================================================
void WaveLoader::paint (juce::Graphics& g)
{
    g.fillAll (ground);
    g.setColour (juce::Colour (0xff505050));
    g.strokePath (framePath, juce::PathStrokeType (1.0f));
    if (! wavePath.isEmpty())
    {
        g.setGradientFill (waveGradient);
        g.strokePath (wavePath, juce::PathStrokeType (2.0f));
    }
    if (! dividerPath.isEmpty())
    {
        g.setColour (juce::Colour (0xff606060));
        g.strokePath (dividerPath, juce::PathStrokeType (0.5f));
    }
    if (previewReason.isNotEmpty() && ! waveArea.isEmpty())
    {
        // Where the wave would be drawn: the user looks there for what the file holds.
        g.setFont (WidgetLookFrame::font (baseLook.get(), "Medium", reasonFontShare * waveArea.getHeight()));
        g.setColour (juce::Colour (0xffc0c0c0));
        g.drawFittedText (previewReason, waveArea.toNearestInt(), juce::Justification::centred, reasonMaxLines, 0.9f);
    }
}

// Lays everything out in fractions of the area inside a 2-pixel border. The numbers below take a
// loader of 604 x 504 pixels, so 600 x 500 inside: leftW is 330, and the right part gets 268 after
// a 2-pixel gap.
void WaveLoader::resized()
{
    const int W = getWidth(), H = getHeight();
    auto a = getLocalBounds().reduced (2);
    a.setSize (juce::jmax (0, a.getWidth()), juce::jmax (0, a.getHeight()));
    const int aw = a.getWidth(), ah = a.getHeight();

    const int leftW = juce::jmin ((int) (0.55f * (float) aw), aw);
    const juce::Rectangle<int> left (a.getX(), a.getY(), leftW, ah);
    const int restW = aw - leftW;
    const int skip = juce::jmin (2, restW);
    const juce::Rectangle<int> right (a.getX() + leftW + skip, a.getY(), restW - skip, ah);

    const int t = juce::jmin ((int) (0.08f * (float) ah), ah);
    // t is the height of the top row and k the strip below its divider: 40 and 6 here, so the line
    // lies 34 below the top and the buttons are 40 - 6 - 3 = 31 high.
    const int k = juce::jlimit (juce::jmin (2, t), t, (int) (0.15f * (float) t));
    dividerPath.clear();
    const float dx = (float) (left.getRight() + 2);
    dividerPath.addLineSegment ({ dx, (float) a.getY(), dx, (float) a.getBottom() }, 1.0f);
    const float dy = (float) (a.getY() + t - k);
    dividerPath.addLineSegment ({ (float) left.getX(), dy, (float) left.getRight(), dy }, 1.0f);

    // Top row: menu at the left, bookmark centred, folder at the right with up beside it.
    const int r = juce::jmax (t - k - 3, 0);
    const int rowY = a.getY() + 1;
    const int m = (int) (0.03f * (float) leftW);
    const int rowX = a.getX() + m, rowW = juce::jmax (leftW - 2 * m, 0);
    const int b = juce::jmin ((int) (1.1f * (float) r), rowW);
    menuButton.setBounds (rowX, rowY, b, r);
    // leftOver is the width still free. Bookmark and folder take from it in that order, so in a
    // narrow panel the folder button shrinks first, down to 0. Here rowW is 312 and b is 34, and
    // both keep the full 34.
    int leftOver = rowW - b;
    leftOver -= juce::jmin ((int) (0.5f * (float) b), leftOver);
    const int bw = juce::jmin (b, leftOver);
    bookmarkButton.setBounds (left.getX() + leftW / 2 - bw / 2, rowY, bw, r);
    leftOver -= bw;
    const int fw = juce::jmin (b, juce::jmax (0, leftOver));
    folderButton.setBounds (rowX + rowW - fw, rowY, fw, r);
    upButton.setBounds (folderButton.getX() - fw - (int) (0.5f * (float) fw), rowY, fw, r);

    fileTree.setBounds (left.getX(), a.getY() + t, leftW, ah - t);

    // Preview square, info lines and Load on the right.
    const int d = juce::jmin ((int) (0.6f * (float) ah), ah);
    // The side is 0.86 of d, and 0.43 of d is half of it, which centres the square in the right
    // part with 0.07 of d above and below. With d = 300 the side is 258.
    const float s = 0.86f * (float) d;
    const float sx = (float) right.getX() + 0.5f * (float) right.getWidth() - 0.43f * (float) d;
    const juce::Rectangle<float> square (sx, (float) a.getY() + 0.07f * (float) d, s, s);
    framePath.clear();
    framePath.addRectangle (square);
    waveArea = square.reduced (0.1f * s);
    const float gx = 0.1f * waveArea.getWidth(), cy = waveArea.getCentreY();
    // The gradient runs a tenth of the wave's width past either side, where it meets the
    // background colour. The wave's own edges lie about 0.1 / 1.2 = 0.083 of the way in, so they
    // keep some colour.
    waveGradient = juce::ColourGradient (ground, waveArea.getX() - gx, cy, ground, waveArea.getRight() + gx, cy, false);
    const auto accent = theme->getColour (Theme::accent, skinMode);
    waveGradient.addColour (0.125, accent.darker (0.6f));
    waveGradient.addColour (0.25, accent.darker (0.35f));
    waveGradient.addColour (0.5, accent.brighter (0.5f));
    waveGradient.addColour (0.75, accent.darker (0.35f));
    waveGradient.addColour (0.875, accent.darker (0.6f));

    const int rest = juce::jmax (ah - d - 2, 0);
    // Of the 500 - 300 - 2 = 198 pixels below the square, 128 go to the three labels. Each is 38
    // high with 2-pixel gaps, and half of the remaining 128 - 114 - 4 = 10 goes above them to
    // centre the block.
    const int info = juce::jmin ((int) (0.65f * (float) rest), rest);
    const int l = (int) (0.3f * (float) info);
    const int inset = (int) (0.055f * (float) right.getWidth());
    const int labelW = juce::jmax (right.getWidth() - 2 * inset, 0);
    const int firstY = a.getY() + d + 1 + (int) ((float) (info - 3 * l - 4) * 0.5f);
    fileNameLabel.setBounds (right.getX() + inset, firstY, labelW, l);
    sampleRateLabel.setBounds (right.getX() + inset, firstY + l + 2, labelW, l);
    sampleLengthLabel.setBounds (right.getX() + inset, firstY + 2 * (l + 2), labelW, l);

    const int rest2 = rest - info;
    const int g = juce::jmin ((int) (0.1f * (float) rest2), rest2);
    // Of the 70 pixels left, 7 are a gap and 14 go above and below Load, which makes it 70 - 7 -
    // 28 = 35 high.
    const int p = (int) (0.23f * (float) (rest2 - g));
    const int loadH = juce::jmax (rest2 - g - 2 * p, 0);
    const int trim = (int) (0.26f * (float) labelW);
    loadButton.setBounds (right.getX() + inset + trim, a.getY() + d + 1 + info + g + p, juce::jmax (0, labelW - 2 * trim), loadH);

    // Close is a square as high as Load less a tenth at either end, 29 here, and is placed from
    // the component's bottom right corner.
    const int c = juce::jmax (loadH - 2 * (int) (0.1f * (float) loadH), 0);
    closeButton.setBounds (W - (int) (1.3f * (float) c), H - (int) (1.3f * (float) c), c, c);

    // waveArea has just changed, so the path is made again from the table to fit it.
    if (previewLength > 0)
        createWavePath (previewLength);
}
