#include "gui/browser/ZuPresetManager2.h"
#include "model/ZuFilePath.h"
#include "model/ZuXmlGuard.h"

#include "gui/browser/ZuDeletePresetWndw.h"
#include "gui/browser/ZuPresetEditWndw.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"
#include "plugin/PresetFileIO.h"

namespace
{
// The browser's ground is the rack colour of the scheme in force (the first scheme's until the
// editor tells it), so an open browser recolours with the rest of the editor.
constexpr int backgroundRole = Vantor_ColorTheme::rackBg;
constexpr float listBrightening = 0.17f, labelTextBrightening = 0.2f;
constexpr juce::uint32 buttonLight = 0xffeef3f3;
constexpr float buttonTextDarkening = 0.3f;

constexpr const char* listNames[] = { "Folder", "Category", "Author", "Rating", "Preset" };
constexpr const char* labelTexts[] = { "Folder", "Category", "Author", "Rating", "Preset Name" };

constexpr float labelFontSize = 0.85f, buttonIconScale = 0.85f, noticeFontSize = 0.6f;

// Layout, as fractions of the bands they divide.
constexpr float headerFactor = 0.05f, bottomFactor = 1.1f, rowHeightFactor = 0.05f;
constexpr float folderColumnFactor = 0.13f, filterColumnFactor = 1.05f;
constexpr int columnGap = 2;
constexpr float labelMarginFactor = 0.15f, labelDropFactor = 0.2f, presetLabelCutFactor = 0.2f;
constexpr float editWidthFactor = 1.4f, editRightFactor = 1.2f;
constexpr float bottomSlotFactor = 1.1f, bottomInsetFactor = 0.15f;

// The windows behind Edit and Trash, and their call-out boxes.
constexpr juce::uint32 windowDark = 0xff303030, windowLight = 0xffdddddd;
constexpr float editWidthOfBrowser = 0.235f, editHeightOfBrowser = 0.51f;
constexpr float deleteWidthOfEditor = 0.25f, deleteHeightOfEditor = 0.1f;

int trunc (float f) { return (int) f; }

void colourCallOut (juce::CallOutBox& box)
{
    ZuEditorHost::setCallOutColours (box);
}

} // namespace

ZuPresetManager2::ZuPresetManager2 (juce::ValueTree info, juce::String const& presetRoot, ZuPresetDataBaseData& dataBase)
    : presetInfo (info), holder (dataBase), model (info, dataBase), rootFolderText (presetRoot)
{
    setName ("List Box");

    for (int kind = 0; kind < numLists; ++kind)
        setUpList (kind);

    for (int i = 0; i < numLists; ++i)
        setUpLabel (labels[(size_t) i], labelTexts[i]);

    setUpButton (editButton, "Edit", "edit", "Edits selected preset file info");
    setUpButton (reloadButton, "Reload", "reload", "Refreshes the preset browser");
    setUpButton (trashButton, "Trash", "trash", "Moves the selected preset file to the recycle bin");
    editButton.setVisible (false);
    trashButton.setVisible (false);
    editButton.onClick = [this] { openPresetEditWndw(); };
    reloadButton.onClick = [this] { refresh(); };
    trashButton.onClick = [this] { deleteSelectedPreset(); };

    addAndMakeVisible (notice);
    notice.setLookAndFeel (&labelLook.get());
    notice.setJustificationType (juce::Justification::centred);
    notice.setEditable (false, false);
    notice.getProperties().set ("fontsize", noticeFontSize);
    notice.getProperties().set ("fontface", "Medium");
    notice.addMouseListener (this, false);
    notice.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // A holder with rows was filled by an earlier browser: its lists come back at once, with
    // the Preset list at the top until the current preset's row is selected again. A scan, if
    // one is needed, fills them later.
    model.onListsChanged = [this] { modelListsChanged(); };
    holder.scrollPosition = 0.0;
    model.restoreOrScan (rootFolder());

    showModelLists();
    updateNotice();
    setSkinMode (0);
}

ZuPresetManager2::~ZuPresetManager2()
{
    model.onListsChanged = nullptr;
    notice.removeMouseListener (this);
    notice.setLookAndFeel (nullptr);
    for (auto& list : lists)
        list->setModel (nullptr);
}

void ZuPresetManager2::setUpList (int kind)
{
    auto& listModel = model.getListModel (kind);
    listModel.onRowChosen = [this] (int k, int row) { listRowChosen (k, row); };

    auto& list = lists[(size_t) kind];
    list = std::make_unique<ZuListBox> (listNames[kind], &listModel);
    list->setMultipleSelectionEnabled (kind != ZuListBoxModel::presetList);
    addAndMakeVisible (*list);
}

void ZuPresetManager2::setUpLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setLookAndFeel (&labelLook.get());
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false);
    label.getProperties().set ("fontsize", labelFontSize);
    label.getProperties().set ("fontface", "Medium");
}

void ZuPresetManager2::setUpButton (juce::TextButton& button, const juce::String& text, const juce::String& icon,
                                    const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setLookAndFeel (&buttonLook.get());
    button.getProperties().set ("svgname", icon);
    button.getProperties().set ("scale", buttonIconScale);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonLight));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (buttonLight).darker (buttonTextDarkening));
    button.setTooltip (tooltip);
}

void ZuPresetManager2::setSkinMode (int scheme)
{
    backgroundColour = theme->getColour (backgroundRole, scheme);
    listColour = backgroundColour.brighter (listBrightening);

    for (auto& list : lists)
        list->setColour (juce::ListBox::backgroundColourId, listColour);

    for (auto* label : { &labels[0], &labels[1], &labels[2], &labels[3], &labels[4], &notice })
    {
        label->setColour (juce::Label::backgroundColourId, backgroundColour);
        label->setColour (juce::Label::textColourId, listColour.brighter (labelTextBrightening));
    }

    for (auto* button : { &editButton, &reloadButton, &trashButton })
    {
        button->getProperties().set ("bgcolor", backgroundColour.toString());
        button->setColour (juce::TextButton::buttonColourId, backgroundColour);
        button->setColour (juce::TextButton::textColourOnId, backgroundColour);
    }

    repaint();
}

//==============================================================================
void ZuPresetManager2::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void ZuPresetManager2::resized()
{
    const int w = getWidth(), h = getHeight();

    const int header = juce::jmin (h, trunc (headerFactor * (float) h));
    const int bottom = juce::jmin (h - header, trunc (bottomFactor * (float) header));
    const int middle = h - header - bottom;
    const int rowHeight = trunc (rowHeightFactor * (float) middle);

    // Columns: Folder, then Category, Author and Rating a little wider, the Preset list the rest.
    const int folderWidth = juce::jmin (w, trunc (folderColumnFactor * (float) w));
    std::array<juce::Rectangle<int>, numLists> columns;
    columns[0] = { 0, header, folderWidth, middle };
    int x = folderWidth;
    for (int kind = 1; kind < numLists; ++kind)
    {
        x += juce::jmin (columnGap, w - x);
        const int width = kind == ZuListBoxModel::presetList ? w - x
                                                             : juce::jmin (trunc (filterColumnFactor * (float) folderWidth), w - x);
        columns[(size_t) kind] = { x, header, width, middle };
        x += width;
    }

    for (int kind = 0; kind < numLists; ++kind)
    {
        lists[(size_t) kind]->setBounds (columns[(size_t) kind]);
        lists[(size_t) kind]->setRowHeight (juce::jmax (1, rowHeight));
    }

    // Labels in the header band, each 1 pixel in from its column.
    const int margin = trunc (labelMarginFactor * (float) header);
    const int labelBand = header - 2 * margin;
    const int drop = juce::jmin (labelBand, trunc (labelDropFactor * (float) labelBand));
    const int labelY = margin + drop, labelHeight = labelBand - drop;

    for (int kind = 0; kind < ZuListBoxModel::presetList; ++kind)
        labels[(size_t) kind].setBounds (columns[(size_t) kind].getX() + 1, labelY, juce::jmax (0, folderWidth - 1), labelHeight);

    const int presetWidth = columns[ZuListBoxModel::presetList].getWidth();
    const int presetLabelWidth = juce::jmax (0, presetWidth - juce::jmin (presetWidth, trunc (presetLabelCutFactor * (float) presetWidth)) - 1);
    labels[ZuListBoxModel::presetList].setBounds (columns[ZuListBoxModel::presetList].getX() + 1, labelY,
                                                  presetLabelWidth, labelHeight);

    const int editWidth = trunc (editWidthFactor * (float) labelBand);
    editButton.setBounds (w - trunc (editRightFactor * (float) editWidth), margin, editWidth, labelBand);

    // Reload at the left end of the bottom band, Trash at its right end.
    const int slot = trunc (bottomSlotFactor * (float) bottom);
    const int inset = trunc (bottomInsetFactor * (float) bottom);
    const int reloadSlot = juce::jmin (w, slot);
    const int trashSlot = juce::jmin (w - reloadSlot, slot);
    const int buttonY = h - bottom + inset + 1, buttonHeight = juce::jmax (0, bottom - 2 * inset - 1);
    reloadButton.setBounds (inset, buttonY, juce::jmax (0, reloadSlot - 2 * inset), buttonHeight);
    trashButton.setBounds (w - trashSlot + inset, buttonY, juce::jmax (0, trashSlot - 2 * inset), buttonHeight);

    // The notice takes the band between the two slots.
    notice.setBounds (reloadSlot + inset, buttonY, juce::jmax (0, w - trashSlot - reloadSlot - 2 * inset), buttonHeight);
}

//==============================================================================
ZuEditorHost* ZuPresetManager2::findEditor() const
{
    return findParentComponentOfClass<ZuEditorHost>();
}

void ZuPresetManager2::showModelLists()
{
    for (int kind = 0; kind < ZuListBoxModel::presetList; ++kind)
    {
        auto& list = *lists[(size_t) kind];
        list.updateContent();
        list.setSelectedRows (model.getSelection (kind), juce::dontSendNotification);
        list.repaint();
    }

    auto& presets = *lists[ZuListBoxModel::presetList];
    presets.updateContent();
    presets.deselectAllRows();
    editButton.setVisible (false);
    updateActivePresetRowSelect();
    presets.repaint();
}

juce::File ZuPresetManager2::rootFolder() const
{
    return juce::File::isAbsolutePath (rootFolderText) ? juce::File (rootFolderText) : juce::File();
}

void ZuPresetManager2::refresh()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto* editor = findEditor())
        rootFolderText = editor->userSettings().presetFolderValue.toString();

    holder.scrollPosition = shownScrollPosition = lists[ZuListBoxModel::presetList]->getVerticalPosition();
    model.rescan (rootFolder());
    updateNotice();
}

void ZuPresetManager2::modelListsChanged()
{
    // Selecting the current preset's row scrolls the list; the user's position wins. A scan
    // that runs long shows part of the library first, which may be too short to scroll: the
    // position kept is the one the user chose, which only a scroll since the lists were last
    // shown replaces, so the whole list comes back where the user left it.
    auto& presets = *lists[ZuListBoxModel::presetList];
    if (const auto position = presets.getVerticalPosition(); position != shownScrollPosition)
        holder.scrollPosition = position;
    showModelLists();
    presets.setVerticalPosition (holder.scrollPosition);
    shownScrollPosition = presets.getVerticalPosition();
    updateNotice();
}

void ZuPresetManager2::updateNotice()
{
    notice.setText (model.getNotice(), juce::dontSendNotification);
    notice.setTooltip (model.getNoticeDetails());
}

void ZuPresetManager2::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == &notice && ! e.mouseWasDraggedSinceMouseDown())
        showLeftOutFiles();
}

void ZuPresetManager2::showLeftOutFiles()
{
    // A tooltip is found only by hovering; the count is what catches the eye.
    const auto details = model.getLeftOutList();
    if (details.isEmpty())
        return;
    if (auto* editor = findEditor())
        editor->openMessageWndw ("Files left out of the preset browser", details);
}

void ZuPresetManager2::presetFileSaved (const juce::File& file)
{
    // The saved preset is the current one: its row is selected and scrolled into view.
    if (model.presetFileSaved (file))
        updateActivePresetRowSelect();
}

void ZuPresetManager2::refresh (const juce::String& root)
{
    rootFolderText = root;
    refresh();
}

void ZuPresetManager2::updateActivePresetRowSelect()
{
    auto& presets = *lists[ZuListBoxModel::presetList];
    auto* editor = findEditor();
    const int row = model.getCurrentPresetRow (editor != nullptr ? editor->currentPresetFile() : juce::File());

    if (row >= 0)
        presets.selectRow (row, false, true);
    else
        presets.deselectAllRows();

    editButton.setVisible (row >= 0);
    trashButton.setVisible (row >= 0);
}

void ZuPresetManager2::listRowChosen (int kind, int row)
{
    if (kind != ZuListBoxModel::presetList)
    {
        boxRowClicked (kind);
        return;
    }

    const auto& rows = model.getListModel (kind).presetRows;
    if (juce::isPositiveAndBelow (row, (int) rows.size()))
        presetRowClicked (std::get<1> (rows[(size_t) row]));
}

void ZuPresetManager2::boxRowClicked (int kind)
{
    if (! juce::isPositiveAndBelow (kind, (int) ZuListBoxModel::presetList))
        return;

    auto& list = *lists[(size_t) kind];
    const auto shown = model.filterRowClicked (kind, list.getSelectedRows(), list.getLastRowSelected());
    list.setSelectedRows (shown, juce::dontSendNotification);

    auto& presets = *lists[ZuListBoxModel::presetList];
    presets.updateContent();
    presets.deselectAllRows();
    editButton.setVisible (false);
    updateActivePresetRowSelect();
    presets.repaint();
}

void ZuPresetManager2::presetRowClicked (int rowId)
{
    const auto row = model.findRow (rowId);
    if (! row.has_value() || row->name.isEmpty())
        return;

    auto* editor = findEditor();
    if (editor == nullptr)
        return;

    // The file by the bytes the scan found it under, whatever they read as.
    const auto file = row->file.toFile();
    if (! file.existsAsFile())
    {
        editor->openMessageWndw ("The preset was not loaded.", "\"" + row->file.text() + "\" is no longer there.");
        refresh();
        return;
    }

    // Each row loads its own file: several folders may hold a preset of the same name.
    if (! editor->loadPresetFromBrowser (file))
        return;

    model.writePresetInfo (*row);
    editButton.setVisible (true);
}

//==============================================================================
void ZuPresetManager2::openPresetEditWndw()
{
    const juce::Colour dark (windowDark), light (windowLight);
    auto window = std::make_unique<ZuPresetEditWndw> (*this, presetInfo, "Edit Preset File", dark, light, dark, light, light, dark);
    window->setSize (trunc (editWidthOfBrowser * (float) getWidth()), trunc (editHeightOfBrowser * (float) getHeight()));

    colourCallOut (juce::CallOutBox::launchAsynchronously (std::move (window), editButton.getBounds(), this));
}

void ZuPresetManager2::callOutFromEditWndw (int code, EditedName name)
{
    if (code != 0)
        return;

    const juce::ScopedLock sl (model.getDataBaseLock());

    auto* editor = findEditor();
    if (editor == nullptr)
        return;

    const auto file = editor->currentPresetFile();
    if (! file.existsAsFile())
    {
        editor->openMessageWndw ("The preset was not changed.", "Its file is no longer there.");
        refresh();
        return;
    }

    auto document = vantor::parseXmlFileFromOutside (file);
    if (document == nullptr)
    {
        editor->openMessageWndw ("The preset was not changed.",
                                 "\"" + ZuFilePath::of (file).text() + "\" is not a preset file that can be read.");
        return;
    }

    rewritePresetFile (*editor, file, *document, name);
}

void ZuPresetManager2::rewritePresetFile (ZuEditorHost& editor, const juce::File& file, juce::XmlElement& document,
                                          EditedName name)
{
    const auto refuse = [&editor] (const juce::String& why) { editor.openMessageWndw ("The preset was not changed.", why); };

    // A name the user left alone keeps the file's own bytes, whatever the field made of them
    // (a name longer than it takes, characters it removes from typed names, bytes that are no
    // text); the document and the state take it as text, as a load does.
    const auto current = ZuFilePath::of (file);
    auto newName = current.stemText();
    auto target = file;

    if (name == EditedName::typed)
    {
        newName = presetInfo.getProperty ("preset_name_new").toString();

        // A name that is empty, or would make the file hidden, would lose the preset from the list.
        if (newName.trim().isEmpty())
            return refuse ("A preset needs a name.");
        if (newName.startsWithChar ('.'))
            return refuse ("A preset name cannot begin with \".\": the file would be hidden.");
        if (newName.containsChar ('/'))
            return refuse ("A preset name cannot hold the character \"/\".");

        target = current.parent().child ((newName + presetExtension).toStdString()).toFile();
    }
    const bool rename = ZuFilePath::of (target) != current;

    // Another preset under the new name is never written over.
    if (rename && target.exists())
        return refuse ("The folder holds a preset named \"" + newName + "\" already.");

    document.setAttribute ("presetName", newName);
    document.setAttribute ("preset_author", presetInfo.getProperty ("preset_author").toString());
    document.setAttribute ("preset_cate", (int) presetInfo.getProperty ("preset_cate", 100000));
    document.setAttribute ("preset_rating", (int) presetInfo.getProperty ("preset_rating", 400003));

    // The new file is complete on disk before the old one goes.
    if (const auto written = PresetFileIO::writeAtomically (document, target); written.failed())
        return refuse (written.getErrorMessage());

    if (rename)
        file.deleteFile();

    presetInfo.setProperty ("preset_name", newName, nullptr);

    // The name the host's saved state keeps follows the file, as a save's does: a reopened
    // project shows the renamed preset, not a name no file has any more. A load of this preset
    // still on its way (a fade-out runs first) takes the new details too.
    auto& processor = editor.userSettings();
    processor.currentPresetRewritten (document);
    processor.setPresetName (newName);
    processor.presetFileModified();
    processor.setCurPresetPath (target.getFullPathName());

    juce::Timer::callAfterDelay (refreshAfterEditDelay, [safe = juce::Component::SafePointer<ZuPresetManager2> (this)]
                                 {
                                     if (auto* browser = safe.getComponent())
                                         browser->refresh();
                                 });
}

void ZuPresetManager2::deleteSelectedPreset()
{
    auto* editor = findEditor();
    if (editor == nullptr)
        return;

    // No current file at all (after a full initialisation): nothing to ask about.
    const auto file = editor->currentPresetFile();
    const auto path = ZuFilePath::of (file);
    if (path.isEmpty())
        return;

    if (! path.parent().toFile().hasWriteAccess())
    {
        editor->openPresetFolderPermDeniedWndw();
        return;
    }

    if (! file.existsAsFile())
        return;

    const auto message = "Are you sure to move " + path.stemText() + " to the Recycle Bin";
    const juce::Colour dark (windowDark), light (windowLight);
    auto window = std::make_unique<ZuDeletePresetWndw> (*this, path, message, dark, light, dark, light, light, dark);
    auto& parent = editor->popupParent();
    window->setSize (trunc (deleteWidthOfEditor * (float) parent.getWidth()),
                     trunc (deleteHeightOfEditor * (float) parent.getWidth()));

    const auto area = parent.getLocalArea (&trashButton, trashButton.getLocalBounds());
    colourCallOut (juce::CallOutBox::launchAsynchronously (std::move (window), area, &parent));

    refresh();
}
