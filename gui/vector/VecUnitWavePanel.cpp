#include "gui/vector/VecUnitWavePanel.h"

#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/vector/WaveLoader.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"
#include "plugin/PresetFileIO.h"

namespace
{

constexpr float loaderWidthShare = 0.5f, loaderHeightShare = 0.55f;
constexpr int callOutFillId = 0x1000af0, callOutOutlineId = 0x1000af1;

void strokeInto (juce::DrawablePath& target, const juce::Path& path, float width, juce::Colour colour)
{
    juce::Path outline;
    juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, path);
    target.setPath (outline);
    target.setFill (colour);
}

/** A settings path that is usable as a folder: absolute (a damaged settings file can hold
    anything) and naming an existing folder. */
juce::File folderFromSetting (const juce::var& value)
{
    const auto text = value.toString();
    if (text.isEmpty() || ! juce::File::isAbsolutePath (text))
        return {};
    return juce::File (text);
}
} // namespace

VecUnitWavePanel::VecUnitWavePanel()
{
    setUpButton (loadButton, "Load");
    loadButton.setTooltip ("Load a single cycle waveform sample (can load 64~2048 sample files, the preffered size is 2048)");
    loadButton.onClick = [this] { openWaveLoader(); };

    setUpButton (prevButton, "<");
    prevButton.setLookAndFeel (&arrowLook.get());
    prevButton.onClick = [this] { arrowButtonClicked (false); };

    setUpButton (nextButton, ">");
    nextButton.setLookAndFeel (&arrowLook.get());
    nextButton.onClick = [this] { arrowButtonClicked (true); };

    formatManager.registerBasicFormats();
    addAndMakeVisible (display);
    display.toBack();
    display.setInterceptsMouseClicks (false, false);
    panelBgColor = themeColour (Theme::sectionBg);
}

VecUnitWavePanel::~VecUnitWavePanel()
{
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

void VecUnitWavePanel::setAttachment (juce::AudioProcessorValueTreeState&, juce::ValueTree settings, int index)
{
    settingsTree = settings;
    unitIndex = index;
}

bool VecUnitWavePanel::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void VecUnitWavePanel::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty() || ! juce::File::isAbsolutePath (files[0]))
        return;
    const juce::File file (files[0]);
    if (file.existsAsFile())
        loadSample (file);
}

void VecUnitWavePanel::loadSample (const juce::File& file)
{
    const auto refuse = [this] (const juce::String& why)
    {
        // The wave the unit plays stays; the user learns why the new one did not come.
        if (auto* editor = findParentComponentOfClass<ZuEditorHost>())
            editor->openMessageWndw ("The wave was not loaded.", why);
    };

    if (! SingleCycleImport::extensionAccepted (file, formatManager))
        return refuse ("\"" + file.getFileName() + "\" is not a WAV or AIFF file.");

    const auto folder = file.getParentDirectory();
    if (folder.isDirectory() && settingsTree.isValid())
        settingsTree.setProperty ("lastdir", folder.getFullPathName(), nullptr);
    currentFile = file;

    SingleCycleImport::Result result;
    juce::String failure;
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

juce::File VecUnitWavePanel::factoryWaveFolder() const
{
    const auto base = getParentFolderPathForLinux();
    if (base.isEmpty())
        return {};
    return juce::File (base + "/VANTOR/Factory Waveforms");
}

void VecUnitWavePanel::arrowButtonClicked (bool next)
{
    auto folder = settingsTree.isValid() ? folderFromSetting (settingsTree["lastdir"]) : juce::File();
    if (! folder.isDirectory())
    {
        const auto factory = factoryWaveFolder();
        if (factory != juce::File())
            folder = factory;
    }
    if (! folder.isDirectory())
        return;

    stepList.clear();
    // Every letter case of an audio extension counts: the file system's wildcard match does not.
    for (const auto& f : folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*",
                                                juce::File::FollowSymlinks::yes))
        if (SingleCycleImport::extensionAccepted (f, formatManager))
            stepList.push_back (f.getFullPathName());
    std::sort (stepList.begin(), stepList.end());   // by full path, as the file system spells it
    if (stepList.empty())
        return;

    const int count = (int) stepList.size();
    const auto found = std::find (stepList.begin(), stepList.end(), currentFile.getFullPathName());
    int index;
    if (found == stepList.end())
        index = next ? 0 : count - 1;
    else
    {
        const int e = (int) std::distance (stepList.begin(), found);
        index = next ? (e + 1) % count : (e == 0 ? count - 1 : e - 1);
    }
    loadSample (juce::File (stepList[(size_t) index]));
}

void VecUnitWavePanel::openWaveLoader()
{
    auto* host = findParentComponentOfClass<ZuEditorHost>();
    if (host == nullptr)
        return;
    auto* editor = &host->popupParent();

    // A first opening offers the factory wave folder: it exists from then on, so waves can be
    // put into it. When it cannot be made the loader still opens (other folders may serve), and
    // the message over it says why the folder is not there.
    juce::Result factoryMade = juce::Result::ok();
    if (WaveLoader::storedBookmarks (settingsTree).empty())
        factoryMade = PresetFileIO::prepareFolder (factoryWaveFolder());

    auto loader = std::make_unique<WaveLoader> (unitIndex, skinMode, settingsTree, *this);
    loader->setSize ((int) (loaderWidthShare * (float) editor->getWidth()), (int) (loaderHeightShare * (float) editor->getHeight()));
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (loader), editor->getLocalArea (this, loadButton.getBounds()), editor);
    box.setColour (callOutFillId, juce::Colour (0xff101010));
    box.setColour (callOutOutlineId, juce::Colour (0xffa0a0a0));

    if (factoryMade.failed())
        host->openMessageWndw ("The wave folder is missing.", factoryMade.getErrorMessage());
}

void VecUnitWavePanel::updateWaveDisp (const SingleCycleImport::Table& values)
{
    wavePath = SingleCycleImport::tablePath (values);
    fitWave();
    updateDrawable();
}

void VecUnitWavePanel::fitWave()
{
    if (! wavePath.isEmpty() && waveArea.getWidth() > 0.0f && waveArea.getHeight() > 0.0f)
        wavePath.scaleToFit (waveArea.getX(), waveArea.getY(), waveArea.getWidth(), waveArea.getHeight(), true);
}

void VecUnitWavePanel::updateDrawable()
{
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
    const int fullWidth = b.getWidth();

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
    nextButton.setBounds (row.removeFromRight (juce::jmin (arrowW, row.getWidth())));
    const int trim = (int) (loadTrimShare * (float) row.getWidth());
    loadButton.setBounds (row.reduced (trim, 0));

    const float fh = (float) frame.getHeight();
    const float h = juce::jmax (0.0f, fh - 0.2f * fh);
    const float w = waveAspect * h;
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
    updateDrawable();
    repaint();
}
