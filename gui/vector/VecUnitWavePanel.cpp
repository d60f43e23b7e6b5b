/*
 * Loads a single-cycle wave into one unit and draws it. A dropped file and the arrows both end in
 * loadSample, which checks and imports the file, hands the table to the page and redraws; the Load
 * button opens a separate loader window that gets a reference to this panel. The folder of the
 * last accepted file name is kept in the settings tree, and the arrows step through that folder.
 * Layout and theme changes rebuild the drawing from the stored paths.
 */
#include "gui/vector/VecUnitWavePanel.h"

#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/vector/WaveLoader.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"
#include "model/ZuFolderWalk.h"
#include "plugin/PresetFileIO.h"

#include <sys/stat.h>

namespace
{

constexpr float loaderWidthShare = 0.5f, loaderHeightShare = 0.55f;
constexpr int callOutFillId = 0x1000af0, callOutOutlineId = 0x1000af1;

// Turns a line into a filled shape: the stroke's outline becomes the path, so the line's colour is
// set as a fill. The target's earlier path is replaced.
void strokeInto (juce::DrawablePath& target, const juce::Path& path, float width, juce::Colour colour)
{
    juce::Path outline;
    juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, path);
    target.setPath (outline);
    target.setFill (colour);
}

/** The entries of one folder the arrows look at, at most: a folder is read while the user waits. */
constexpr int maxStepEntries = 200000;

/** The bytes of the folder a settings path names, without trailing "/"; empty unless it is
    absolute (a damaged settings file can hold anything). */
std::string folderBytesFromSetting (const juce::var& value)
{
    auto bytes = value.toString().toStdString();
    if (bytes.empty() || bytes.front() != '/')
        return {};
    // The size test keeps the root folder: "/waves//" becomes "/waves", while "/" stays as it is.
    while (bytes.size() > 1 && bytes.back() == '/')
        bytes.pop_back();
    return bytes;
}

/** Whether an audio format reads files with this name's extension, in any letter case. Found
    by bytes: the formats' extensions are ASCII, and the name need not be UTF-8. */
bool hasAudioExtension (std::string_view name, const juce::AudioFormatManager& formats)
{
    const auto dot = name.rfind ('.');
    // Needs at least one character after the last dot, so "kick." fails while "kick.old.wav" is
    // judged by ".wav".
    if (dot == std::string_view::npos || name.size() - dot < 2)
        return false;
    const auto extension = name.substr (dot);
    // The formats are asked through a juce::String, so bytes outside ASCII are turned away before
    // one is built from them.
    if (std::any_of (extension.begin(), extension.end(), [] (char c) { return (unsigned char) c >= 0x80; }))
        return false;
    return formats.findFormatForFileExtension (juce::String (std::string (extension))) != nullptr;
}
} // namespace

VecUnitWavePanel::VecUnitWavePanel()
{
    setUpButton (loadButton, "Load");
    // Follows setUpButton, which gives each button a general tooltip that would otherwise replace
    // this one.
    loadButton.setTooltip ("Load a single cycle waveform sample (can load 64~2048 sample files, the preffered size is 2048)");
    loadButton.onClick = [this] { openWaveLoader(); };

    setUpButton (prevButton, "<");
    // Replaces the look that setUpButton has just assigned.
    prevButton.setLookAndFeel (&arrowLook.get());
    prevButton.onClick = [this] { arrowButtonClicked (false); };

    setUpButton (nextButton, ">");
    nextButton.setLookAndFeel (&arrowLook.get());
    nextButton.onClick = [this] { arrowButtonClicked (true); };

    formatManager.registerBasicFormats();
    addAndMakeVisible (display);
    display.toBack();
    // The drawing covers the panel but must not take clicks meant for the panel or its buttons.
    display.setInterceptsMouseClicks (false, false);
    panelBgColor = themeColour (Theme::sectionBg);
}

VecUnitWavePanel::~VecUnitWavePanel()
{
    // The shapes shown in the display are members of this panel, so they are detached before
    // anything is destroyed.
    display.removeAllChildren();
    for (auto* b : { &loadButton, &prevButton, &nextButton })
        b->setLookAndFeel (nullptr);
}

void VecUnitWavePanel::setUpButton (juce::TextButton& button, const juce::String& text)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setLookAndFeel (&loadLook.get());
    button.setTooltip ("Menu: ");
    const auto role4 = themeColour (Theme::sectionButton);
    button.setColour (juce::TextButton::buttonOnColourId, role4);
    button.setColour (juce::TextButton::buttonColourId, role4);
    button.setColour (juce::TextButton::textColourOffId, role4.brighter (0.6f));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
}

// Binds no parameter: it only remembers where settings are kept and which unit the loaded waves go
// to.
void VecUnitWavePanel::setAttachment (juce::AudioProcessorValueTreeState&, juce::ValueTree settings, int index)
{
    settingsTree = settings;
    unitIndex = index;
}

bool VecUnitWavePanel::isInterestedInFileDrag (const juce::StringArray&)
{
    // Accepts any drag; unsuitable files are dealt with on the drop, where loadSample can tell the
    // user why.
    return true;
}

void VecUnitWavePanel::filesDropped (const juce::StringArray& files, int, int)
{
    // Only the first file of a drop is considered, and a folder or a relative path is ignored
    // without a message.
    if (files.isEmpty() || ! juce::File::isAbsolutePath (files[0]))
        return;
    const juce::File file (files[0]);
    if (file.existsAsFile())
        loadSample (file);
}

// Works in three stages: the name is checked, the folder and file are remembered, and the samples
// are imported. A refusal at the first stage changes nothing; one at the import keeps the new
// folder and file but leaves the table, the samples and the display as they were.
void VecUnitWavePanel::loadSample (const juce::File& file)
{
    const auto refuse = [this] (const juce::String& why)
    {
        // The wave the unit plays stays; the user learns why the new one did not come.
        if (auto* editor = findParentComponentOfClass<ZuEditorHost>())
            editor->openMessageWndw ("The wave was not loaded.", why);
    };

    // The path is kept and taken apart by its bytes, which need not be UTF-8.
    const auto path = ZuFilePath::of (file);
    if (! hasAudioExtension (path.name(), formatManager))
        return refuse ("\"" + path.nameText() + "\" is not a WAV or AIFF file.");

    // Stored before the import is tried, so the arrows work in this folder even if the file turns
    // out to be unreadable.
    const auto folder = path.parent().toFile();
    if (folder.isDirectory() && settingsTree.isValid())
        settingsTree.setProperty ("lastdir", folder.getFullPathName(), nullptr);
    // Also set before the import: after a file that fails, the next arrow click moves on from it
    // instead of returning to it.
    currentFile = file;

    SingleCycleImport::Result result;
    juce::String failure;
    // Reads into a local result, so a failed import cannot leave a half-changed wave behind.
    if (! SingleCycleImport::readFile (file, formatManager, result, &failure))
        return refuse (failure);

    table = result.table;
    sampleBuffer = std::move (result.samples);
    if (auto* page = findParentComponentOfClass<Vantor_VecOscPanel>())
        page->setWaveData (table, unitIndex);

    // The display shows what the unit now plays: the stored table, as the page's timer would.
    updateWaveDisp (table);
}

juce::String VecUnitWavePanel::getParentFolderPathForLinux() const
{
    if (auto* editor = findParentComponentOfClass<ZuEditorHost>())
        return editor->userSettings().configFolder.getFullPathName();
    return {};
}

// Gives an empty File while the panel is outside an editor; listStepFiles tests for that before
// walking the folder.
juce::File VecUnitWavePanel::factoryWaveFolder() const
{
    const auto base = getParentFolderPathForLinux();
    if (base.isEmpty())
        return {};
    return juce::File (base + "/VANTOR/Factory Waveforms");
}

// Fills stepList from the last used folder, or from the factory wave folder when the first walk
// returns nothing. The list stays empty if neither gives a result, which arrowButtonClicked takes
// as nothing to do.
void VecUnitWavePanel::listStepFiles()
{
    stepList.clear();

    const auto list = [this] (const std::string& root)
    {
        // Only the folder itself: no folder below it is walked.
        ZuFolderWalk walk ({ 0, maxStepEntries }, [this] (std::string_view name) { return hasAudioExtension (name, formatManager); });
        return walk.walk (root);
    };
    // An invalid tree or an unusable setting becomes an empty path here, which leads on to the
    // factory folder.
    auto folders = list (settingsTree.isValid() ? folderBytesFromSetting (settingsTree["lastdir"]) : std::string());
    if (folders.empty())
        if (const auto factory = factoryWaveFolder(); factory != juce::File())
            folders = list (ZuFilePath::of (factory).getBytes());
    if (folders.empty())
        return;

    // Names in byte order; a link to a folder is no file to step to.
    const ZuFilePath folder (folders.front().path);
    for (const auto& name : folders.front().names)
    {
        auto file = folder.child (name);
        struct stat st {};
        // stat follows links, so a link named "a.wav" that points to a folder is left out. A name
        // whose stat fails is kept, and trying to load it can then report the problem.
        if (::stat (file.c_str(), &st) != 0 || ! S_ISDIR (st.st_mode))
            stepList.push_back (std::move (file));
    }
}

void VecUnitWavePanel::arrowButtonClicked (bool next)
{
    // The folder is read again on each click, so files added or removed since the last one are
    // taken into account.
    listStepFiles();
    if (stepList.empty())
        return;

    const int count = (int) stepList.size();
    // Compares whole paths, so a current file from another folder counts as not found; "next" then
    // starts at the first entry and "previous" at the last.
    const auto found = std::find (stepList.begin(), stepList.end(), ZuFilePath::of (currentFile));
    int index;
    if (found == stepList.end())
        index = next ? 0 : count - 1;
    else
    {
        const int e = (int) std::distance (stepList.begin(), found);
        // Wraps at both ends: with 5 files, next from 4 gives 0 and previous from 0 gives 4.
        index = next ? (e + 1) % count : (e == 0 ? count - 1 : e - 1);
    }
    loadSample (stepList[(size_t) index].toFile());
}

void VecUnitWavePanel::openWaveLoader()
{
    auto* host = findParentComponentOfClass<ZuEditorHost>();
    if (host == nullptr)
        return;
    // The popup parent supplies both the loader's size and the coordinate space of the button it
    // points to, so the two have to use the same component.
    auto* editor = &host->popupParent();

    // A first opening offers the factory wave folder: it exists from then on, so waves can be
    // put into it. When it cannot be made the loader still opens (other folders may serve), and
    // the message over it says why the folder is not there.
    juce::Result factoryMade = juce::Result::ok();
    if (WaveLoader::storedBookmarks (settingsTree).empty())
        factoryMade = PresetFileIO::prepareFolder (factoryWaveFolder());

    auto loader = std::make_unique<WaveLoader> (unitIndex, skinMode, settingsTree, *this);
    // The size is set before launching because the call-out box lays itself out around its
    // content.
    loader->setSize ((int) (loaderWidthShare * (float) editor->getWidth()), (int) (loaderHeightShare * (float) editor->getHeight()));
    // The box takes ownership of the loader and returns at once; the loader must not be used
    // through the moved pointer afterwards.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (loader), editor->getLocalArea (this, loadButton.getBounds()), editor);
    box.setColour (callOutFillId, juce::Colour (0xff101010));
    box.setColour (callOutOutlineId, juce::Colour (0xffa0a0a0));

    if (factoryMade.failed())
        host->openMessageWndw ("The wave folder is missing.", factoryMade.getErrorMessage());
}

// Changes only the picture. The table the unit plays is passed on in loadSample, so this can be
// called with any table that should be shown.
void VecUnitWavePanel::updateWaveDisp (const SingleCycleImport::Table& values)
{
    wavePath = SingleCycleImport::tablePath (values);
    fitWave();
    updateDrawable();
}

// Scales the path in place with its proportions kept, so it can be fitted again after each resize
// without the original table. An empty area leaves the path alone, since scaling to nothing would
// lose its shape.
void VecUnitWavePanel::fitWave()
{
    if (! wavePath.isEmpty() && waveArea.getWidth() > 0.0f && waveArea.getHeight() > 0.0f)
        wavePath.scaleToFit (waveArea.getX(), waveArea.getY(), waveArea.getWidth(), waveArea.getHeight(), true);
}

void VecUnitWavePanel::updateDrawable()
{
    // Rebuilds the child list from scratch, so a path that has become empty disappears. The order
    // of adding is the drawing order: background, frame, then the wave on top.
    display.removeAllChildren();
    std::vector<juce::DrawablePath*> shown;
    if (! backgroundPath.isEmpty())
    {
        bgFill.setPath (backgroundPath);
        bgFill.setFill (juce::Colour (0xff262626));
        strokeInto (bgOutline, backgroundPath, 0.5f, juce::Colour (0xff101010));
        shown.push_back (&bgFill);
        shown.push_back (&bgOutline);
    }
    if (! framePath.isEmpty())
    {
        strokeInto (frameOutline, framePath, 0.5f, juce::Colour (0xff656565));
        shown.push_back (&frameOutline);
    }
    if (! wavePath.isEmpty())
    {
        strokeInto (waveOutline, wavePath, 1.0f, themeColour (Theme::accent).brighter (0.1f));
        shown.push_back (&waveOutline);
    }
    for (auto* d : shown)
        display.addAndMakeVisible (d);
}

void VecUnitWavePanel::resized()
{
    auto b = getLocalBounds().reduced (1);
    b.setSize (juce::jmax (0, b.getWidth()), juce::jmax (0, b.getHeight()));
    backgroundPath.clear();
    backgroundPath.addRoundedRectangle (b.toFloat(), 0.5f);
    // Taken before strips are cut off, because the side margins of the button row are a share of
    // the full width.
    const int fullWidth = b.getWidth();

    // Here and below, jmin keeps a cut from exceeding what is left when the panel is very small.
    b.removeFromBottom (juce::jmin (2, b.getHeight()));
    auto row = b.removeFromBottom ((int) (buttonRowShare * (float) b.getHeight()));
    const auto upper = b;

    const int fx = (int) (frameInsetShare * (float) upper.getWidth()), fy = (int) (frameInsetShare * (float) upper.getHeight());
    const juce::Rectangle<int> frame (upper.getX() + fx, upper.getY() + fy,
                                      juce::jmax (0, upper.getWidth() - 2 * fx), juce::jmax (0, upper.getHeight() - 2 * fy));
    framePath.clear();
    framePath.addRectangle (frame.toFloat());

    row.removeFromBottom ((int) (rowTrimShare * (float) row.getHeight()));
    const int side = (int) (rowTrimShare * (float) fullWidth);
    row.removeFromLeft (juce::jmin (side, row.getWidth()));
    row.removeFromRight (juce::jmin (side, row.getWidth()));

    const int arrowW = juce::jmin ((int) (arrowAspect * (float) row.getHeight()), row.getWidth());
    prevButton.setBounds (row.removeFromLeft (arrowW));
    // The left arrow has already been cut from the row, so the right one is limited to the
    // remaining width.
    nextButton.setBounds (row.removeFromRight (juce::jmin (arrowW, row.getWidth())));
    const int trim = (int) (loadTrimShare * (float) row.getWidth());
    loadButton.setBounds (row.reduced (trim, 0));

    const float fh = (float) frame.getHeight();
    // The wave takes the middle 80% of the frame: a frame 50 high gives a height of 40 with 5
    // above and below.
    const float h = juce::jmax (0.0f, fh - 0.2f * fh);
    const float w = waveAspect * h;
    // Centred on the load button, so the button's bounds must be set first.
    waveArea = { (float) (loadButton.getX() + loadButton.getWidth() / 2) - 0.5f * w, (float) frame.getY() + 0.1f * fh, w, h };

    fitWave();
    updateDrawable();
}

void VecUnitWavePanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    loadButton.getProperties().set ("bgcolor", juce::Colour (0xff262626).toString());
    loadButton.getProperties().set ("outlinecolor", juce::Colour (0xff595959).toString());
    loadButton.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent).brighter (0.1f));
    loadButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff262626));
    loadButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa0a0a0));
    loadButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    // The wave's stroke takes its colour from the theme inside updateDrawable; a repaint alone
    // would keep the old one.
    updateDrawable();
    repaint();
}
