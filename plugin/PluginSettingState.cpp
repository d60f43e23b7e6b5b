#include "plugin/PluginSettingState.h"
#include "plugin/SettingsText.h"
#include "model/ZuTextGuard.h"
#include "model/ZuFileGuard.h"
#include "model/ZuXmlGuard.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace
{
const juce::String midiMapKeyPrefix ("midimap");

juce::String boolText (bool b) { return juce::var (b).toString(); }

/** A learned controller's target as the settings file gives it: a parameter ID, or nothing
    when the text cannot be one (a damaged file). Such text would not even come back from the
    file's next write: the file stores a value that reads as markup as markup. */
juce::String learnedTargetOrNothing (const juce::String& text)
{
    return text.containsOnly (PluginSettingState::parameterIdCharacters) ? text : juce::String();
}
juce::String intText (int i)   { return juce::var (i).toString(); }

/** Serialises every read-merge-write of the settings file: one mutex for the instances of
    this process (the file lock below does not separate them) and a lock on a file of the
    user's own (see settingsLockFile) for the other processes of the same user. A holder that
    does not answer within two seconds is not waited for any longer; losing the user's change
    would be worse than a rare overlap. */
class SettingsFileGuard
{
public:
    explicit SettingsFileGuard (const juce::File& lockFile) : inProcess (processMutex())
    {
        // Never follows a link nor waits on a FIFO put in its place; a lock file that cannot be
        // made (no runtime folder, a read-only home) leaves the file unlocked, as a timeout does.
        fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0)
            return;

        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (2);
        while (::flock (fd, LOCK_EX | LOCK_NB) != 0)
        {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp)
            {
                ::close (fd);
                fd = -1;
                return;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    ~SettingsFileGuard()
    {
        if (fd >= 0)
            ::close (fd);   // releases the lock
    }

    SettingsFileGuard (const SettingsFileGuard&) = delete;
    SettingsFileGuard& operator= (const SettingsFileGuard&) = delete;

private:
    static std::mutex& processMutex()
    {
        static std::mutex m;
        return m;
    }

    std::lock_guard<std::mutex> inProcess;
    int fd = -1;
};

/** Whether the folder is one only this user can change: owned by the user and writable by
    no one else. */
bool isPrivateFolder (const juce::File& folder)
{
    struct stat info {};
    return folder.getFullPathName().isNotEmpty() && ::stat (folder.getFullPathName().toRawUTF8(), &info) == 0
        && S_ISDIR (info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
} // namespace

PluginSettingState::PluginSettingState (juce::File homeFolder)
    : configFolder (homeFolder.getChildFile (".config/Vornik"))
{
    if (! configFolder.isDirectory())
        configFolder.createDirectory();

    const auto cfg = configFolder.getFullPathName();
    midiFxPresetFolder  = cfg + "/VANTOR/VANTOR MidiFX";
    audioFxPresetFolder = cfg + "/VANTOR/VANTOR AudioFX";
    scalePresetFolder   = cfg + "/VANTOR/VANTOR Scale";
    arpPresetFolder     = cfg + "/VANTOR/VANTOR Arp";
    kestrelPresetFolder = cfg + "/Kestrel3";
    mpePresetFolder     = cfg + "/VANTOR/VANTOR MPE";

    presetInfo.setProperty ("preset_name", juce::var(), nullptr);
    presetInfo.setProperty ("preset_author", juce::var(), nullptr);
    presetInfo.setProperty ("preset_cate", 100000, nullptr);
    presetInfo.setProperty ("preset_rating", 400003, nullptr);
    presetInfo.setProperty ("preset_folder", juce::var(), nullptr);
}

PluginSettingState::~PluginSettingState()
{
    // An open chooser must not call back into a settings state that is going away.
    folderChooser.reset();
}

//==============================================================================
void PluginSettingState::setPresetFolderPath (juce::String path)
{
    presetFolderValue = path;
}

void PluginSettingState::setCurPresetPath (juce::String) {}

void PluginSettingState::setPresetName (juce::String) {}

void PluginSettingState::currentPresetRewritten (const juce::XmlElement&) {}

juce::String PluginSettingState::getPresetName() const
{
    return {};
}

void PluginSettingState::presetFileModified()
{
    static const juce::Identifier nameId ("preset_name");
    presetNameValue = presetInfo.hasProperty (nameId) ? presetInfo[nameId].toString() : juce::String ("----");
}

void PluginSettingState::setLoadedPresetModifiedFlag (bool modified)
{
    loadedPresetModified = modified;
}

void PluginSettingState::selectPresetFolderLocation (juce::Component* parent)
{
    const auto current = presetFolderValue.toString();
    const auto start = juce::File::isAbsolutePath (current) ? juce::File (current).getParentDirectory() : configFolder;

    // The editor's own dialog, not the desktop's: it keeps the editor's look and closes with it.
    folderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of VANTOR", start, juce::String(), false, false,
                                                         parent);
    folderChooser->launchAsync (juce::FileBrowserComponent::canSelectDirectories,
                                [this] (const juce::FileChooser& chooser) { presetFolderChosen (chooser.getResult()); });
}

void PluginSettingState::presetFolderChosen (const juce::File& result)
{
    // A cancelled dialog reports no file; the library stays where it was.
    if (result == juce::File())
        return;

    presetFolderValue = result.getFullPathName();
    updateAndSaveSettingFile();
}

//==============================================================================
juce::Point<int> PluginSettingState::getLastWidthHeight() const
{
    return lastWidth > 0 ? juce::Point<int> (lastWidth, lastHeight) : juce::Point<int> (defaultWidth, defaultHeight);
}

void PluginSettingState::setLastWidthHeight (juce::Point<const int> size)
{
    if (size.x != lastWidth)
    {
        lastWidth = size.x;
        lastHeight = size.y;
    }
}

void PluginSettingState::setScaleFactor (float f)
{
    if (storeScaleFactor (f))
        updateAndSaveSettingFile();
}

bool PluginSettingState::storeScaleFactor (float f)
{
    if (std::isnan (f) || f == scaleFactor)
        return false;

    scaleFactor = f;
    return true;
}

void PluginSettingState::setRightCornerResizeState (bool on)
{
    if (on == rightCornerResize)
        return;

    rightCornerResize = on;
    updateAndSaveSettingFile();
}

void PluginSettingState::setWidthModeState (bool on)
{
    if (on == widthMode)
        return;

    widthMode = on;
    updateAndSaveSettingFile();
}

//==============================================================================
int PluginSettingState::getLearnedController (const juce::String& paramId) const
{
    const juce::SpinLock::ScopedLockType sl (midiMapLock);

    for (int c = 0; c < numMidiMapSlots; ++c)
        if (midiMap[(size_t) c] == paramId)
            return c;

    return -1;
}

std::array<juce::String, PluginSettingState::numMidiMapSlots> PluginSettingState::copyMidiMap() const
{
    const juce::SpinLock::ScopedLockType sl (midiMapLock);
    return midiMap;
}

//==============================================================================
PluginSettingState::KeyText PluginSettingState::textOf (const juce::PropertiesFile& file, const juce::String& key)
{
    if (! file.containsKey (key))
        return std::nullopt;

    return file.getValue (key);
}

PluginSettingState::Settings PluginSettingState::collectSettings() const
{
    Settings s;
    s.reserve (160);

    const bool sizeStored = lastWidth >= 1;
    auto scale = std::isfinite (scaleFactor) ? scaleFactor : 1.0f;
    scale = juce::jlimit (minScaleFactor, maxScaleFactor, scale);

    // Folders and the author go through SettingsText: a folder's bytes need not be UTF-8, and
    // the file must stay XML that gives them back.
    s.push_back ({ "presetLocation", SettingsText::stored (presetFolderValue.toString()) });
    s.push_back ({ "openglonoff", boolText (openGlOn) });
    s.push_back ({ "window_width", intText (sizeStored ? lastWidth : defaultWidth) });
    s.push_back ({ "window_height", intText (sizeStored ? lastHeight : defaultHeight) });
    s.push_back ({ "window_scalefactor", juce::var ((double) scale).toString() });
    s.push_back ({ "resize_rightcorner", boolText (rightCornerResize) });
    s.push_back ({ "midimap_tp", intText (midiMapState.getProperty ("midimap_tp", 60)) });
    s.push_back ({ "midimap_snap", intText (midiMapState.getProperty ("midimap_snap", 36)) });
    s.push_back ({ "midimap_trig", intText (midiMapState.getProperty ("midimap_trig", 48)) });
    s.push_back ({ "presetLocation_kestrel", SettingsText::stored (kestrelPresetFolder) });
    s.push_back ({ "presetLocation_mpe", SettingsText::stored (mpePresetFolder) });
    s.push_back ({ "presetLocation_midifx", SettingsText::stored (midiFxPresetFolder) });
    s.push_back ({ "presetLocation_audiofx", SettingsText::stored (audioFxPresetFolder) });
    s.push_back ({ "presetLocation_scale", SettingsText::stored (scalePresetFolder) });
    s.push_back ({ "presetLocation_arp", SettingsText::stored (arpPresetFolder) });
    s.push_back ({ "skinmode", intText (skinMode) });
    s.push_back ({ "defpresetauthor", SettingsText::stored (defaultAuthorValue.toString()) });

    const auto map = copyMidiMap();
    for (int c = 0; c < numMidiMapSlots; ++c)
        s.push_back ({ midiMapKeyPrefix + juce::String (c + 1), map[(size_t) c] });

    s.push_back ({ "popupvaldisp", intText (popupValueDisplay ? 1 : 0) });
    s.push_back ({ "topbarvaldisp", intText (topBarValueDisplay ? 1 : 0) });
    s.push_back ({ "modpanelpos", intText (modPanelPosition) });

    // An empty bookmark tree is written as empty text, so that removing the last bookmark
    // reaches the file; the reader skips a text that is not a bookmark tree.
    juce::String bookmarks;
    if (vecBookmarks.getNumProperties() > 0)
        if (auto xml = SettingsText::storedTree (vecBookmarks).createXml())
            bookmarks = xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    s.push_back ({ "vecbookmarks", bookmarks });

    return s;
}

void PluginSettingState::readFromProperties (juce::PropertiesFile& file)
{
    presetFolderValue = SettingsText::read (file.getValue ("presetLocation", configFolder.getFullPathName() + "/VANTOR/VANTOR Synth"));
    openGlOn = file.getBoolValue ("openglonoff", false);

    const int width = file.getIntValue ("window_width", defaultWidth);
    const int height = file.getIntValue ("window_height", defaultHeight);
    if (width != lastWidth)
    {
        lastWidth = width;
        lastHeight = height;
    }

    // "nan" or "inf" is no scale at all: the default, not a clamp to either end.
    const auto scale = (float) file.getDoubleValue ("window_scalefactor", 1.0);
    scaleFactor = std::isfinite (scale) ? juce::jlimit (minScaleFactor, maxScaleFactor, scale) : 1.0f;
    rightCornerResize = file.getBoolValue ("resize_rightcorner", true);

    midiMapState.setProperty ("midimap_tp", file.getIntValue ("midimap_tp", 60), nullptr);
    midiMapState.setProperty ("midimap_snap", file.getIntValue ("midimap_snap", 36), nullptr);
    midiMapState.setProperty ("midimap_trig", file.getIntValue ("midimap_trig", 48), nullptr);

    std::array<juce::String, numMidiMapSlots> map;
    for (int c = 0; c < numMidiMapSlots; ++c)
        map[(size_t) c] = learnedTargetOrNothing (file.getValue (midiMapKeyPrefix + juce::String (c + 1)));
    {
        const juce::SpinLock::ScopedLockType sl (midiMapLock);
        std::swap (midiMap, map);
    }

    kestrelPresetFolder = SettingsText::read (file.getValue ("presetLocation_kestrel", kestrelPresetFolder));
    mpePresetFolder     = SettingsText::read (file.getValue ("presetLocation_mpe", mpePresetFolder));
    midiFxPresetFolder  = SettingsText::read (file.getValue ("presetLocation_midifx", midiFxPresetFolder));
    scalePresetFolder   = SettingsText::read (file.getValue ("presetLocation_scale", scalePresetFolder));
    arpPresetFolder     = SettingsText::read (file.getValue ("presetLocation_arp", arpPresetFolder));
    audioFxPresetFolder = SettingsText::read (file.getValue ("presetLocation_audiofx", audioFxPresetFolder));

    skinMode = juce::jlimit (0, maxSkinMode, file.getIntValue ("skinmode", 0));
    popupValueDisplay = file.getIntValue ("popupvaldisp", 0) == 1;
    topBarValueDisplay = file.getIntValue ("topbarvaldisp", 0) == 1;
    modPanelPosition = file.getIntValue ("modpanelpos", 0);
    defaultAuthorValue = SettingsText::read (file.getValue ("defpresetauthor"));

    // Text that is not XML, or XML that makes no tree, leaves the bookmarks as they are.
    if (file.containsKey ("vecbookmarks"))
        if (auto xml = vantor::parseXmlFromOutside (file.getValue ("vecbookmarks")))
            if (auto stored = juce::ValueTree::fromXml (*xml); stored.isValid())
            {
                SettingsText::readTree (stored);
                vecBookmarks.copyPropertiesFrom (stored, nullptr);
            }
}

namespace
{
/** Whether the bytes start like the framework's binary properties form (plain or compressed).
    The plug-in only ever writes the XML form, and the binary reader trusts the value count it
    finds (a huge one overflows its count-down), so such a file is never handed to it. */
bool startsWithBinaryPropertiesMagic (const juce::MemoryBlock& bytes)
{
    if (bytes.getSize() < 4)
        return false;
    const auto magic = (int) juce::ByteOrder::littleEndianInt (bytes.getData());
    return magic == (int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P')
        || magic == (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');
}

/** What the settings file holds, read once through the guarded read. */
struct SettingsOnDisk
{
    bool damaged = false;                          // see readSettingsOnDisk
    std::unique_ptr<juce::XmlElement> document;    // the settings document, when one was read
};

/** Reads the settings file and tells whether it is one the framework's reader must not be
    given, or one whose settings it would replace with defaults on the next save, so that it
    must be kept: something other than a regular file (a device, FIFO or folder would never
    end or never answer), larger than any settings file written here (a load would take
    seconds), text that is not well-formed UTF-8 (a damaged disk, another program's bytes),
    the binary form, text that nests deeper than any settings file written here or does not
    parse, or another program's document (another root tag). An empty file holds nothing to
    keep. */
SettingsOnDisk readSettingsOnDisk (const juce::File& file)
{
    SettingsOnDisk onDisk;
    juce::MemoryBlock bytes;
    if (const auto read = vantor::readFileFromOutside (file, vantor::maxSettingsFileBytes, bytes); read.failed())
    {
        // Nothing there at all (not even a dangling link) is no damage, just a first start.
        struct stat info {};
        onDisk.damaged = ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
        return onDisk;
    }
    if (bytes.isEmpty())
        return onDisk;
    if (startsWithBinaryPropertiesMagic (bytes) || std::memchr (bytes.getData(), 0, bytes.getSize()) != nullptr
        || ! vantor::isValidUtf8 (bytes.getData(), bytes.getSize()))
    {
        onDisk.damaged = true;
        return onDisk;
    }

    onDisk.document = vantor::parseXmlFromOutside (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()),
                                                                            (int) bytes.getSize()));
    onDisk.damaged = onDisk.document == nullptr || ! onDisk.document->hasTagName ("PROPERTIES");
    if (onDisk.damaged)
        onDisk.document.reset();
    return onDisk;
}

/** A damaged file (see above) is put aside as "<name>.damaged", so it counts as missing and
    nothing in it is lost when defaults are written. */
void setAsideIfDamaged (const juce::File& file, const SettingsOnDisk& onDisk)
{
    if (! onDisk.damaged)
        return;
    const auto aside = file.getSiblingFile (file.getFileName() + ".damaged");
    aside.deleteFile();
    if (! file.moveFileTo (aside))
        file.deleteFile();
}

/** The settings take what the file held when it was read through the guarded read (nothing,
    when it was missing or damaged), as the framework's reader would take them: per "VALUE"
    element with a name, its first child element as one line of XML, else its "val" attribute.
    The framework's reader itself is not used: it would open the path again, unbounded, and
    find whatever lies there by then. */
void takeSettings (const SettingsOnDisk& onDisk, juce::StringPairArray& values)
{
    values.clear();
    if (onDisk.document == nullptr)
        return;
    for (auto* e : onDisk.document->getChildWithTagNameIterator ("VALUE"))
        if (const auto name = e->getStringAttribute ("name"); name.isNotEmpty())
            values.set (name, e->getFirstChildElement() != nullptr
                                  ? e->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                  : e->getStringAttribute ("val"));
}

/** Why the settings file cannot take a save, checked before one is tried: a file the user
    made read-only is left as it is (the framework would replace it by renaming a new one
    into place). Empty when a save may be tried. */
juce::String refusalBeforeSave (const juce::File& file)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    const bool noWriteBit = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (noWriteBit || ::access (file.getFullPathName().toRawUTF8(), W_OK) != 0)
        return "the file is read-only";
    return {};
}

/** The likeliest reason a save that was tried failed. */
juce::String reasonSaveFailed (const juce::File& file)
{
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory())
        return "its folder \"" + folder.getFullPathName() + "\" cannot be made";
    if (! folder.hasWriteAccess() || ::access (folder.getFullPathName().toRawUTF8(), W_OK) != 0)
        return "its folder cannot be written";
    return "the disk did not take it; it may be full";
}
} // namespace

void PluginSettingState::getSettingFile()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VANTOR";
    options.filenameSuffix = "ini";
    options.folderName = configFolder.getFullPathName() + "/VANTOR";
    options.osxLibrarySubFolder = "Application Support";
    // Saves are made explicitly under the file lock, never by the file's own timer.
    options.millisecondsBeforeSaving = -1;

    const SettingsFileGuard guard (settingsLockFile (configFolder));

    // A damaged file is put aside before the framework opens it; what the framework reads
    // then is replaced by what the guarded read found.
    const auto onDisk = readSettingsOnDisk (options.getDefaultFile());
    setAsideIfDamaged (options.getDefaultFile(), onDisk);
    appProperties.setStorageParameters (options);
    auto* file = appProperties.getUserSettings();
    if (file == nullptr)
        return;
    takeSettings (onDisk, file->getAllProperties());

    readFromProperties (*file);
    file->setNeedsToBeSaved (false);

    ownText.clear();
    for (auto& [key, text] : collectSettings())
        ownText[key] = text;

    fileOpened = true;
}

void PluginSettingState::updateAndSaveSettingFile()
{
    if (! fileOpened)
        return;

    auto* file = appProperties.getUserSettings();
    if (file == nullptr)
        return;

    const auto now = collectSettings();
    const SettingsFileGuard guard (settingsLockFile (configFolder));

    // What the other instances saved since this one last looked (nothing, when what lies on
    // disk is no longer readable text).
    const auto stored = readSettingsOnDisk (file->getFile());
    setAsideIfDamaged (file->getFile(), stored);
    takeSettings (stored, file->getAllProperties());

    // A key takes this instance's text when this instance changed it (a deletion included:
    // an unlearned slot is empty text) or when the file does not hold it yet; everything
    // else keeps what the file holds, which may be another instance's newer value.
    bool differs = ! file->getFile().existsAsFile();
    for (const auto& [key, text] : now)
    {
        const auto onDisk = textOf (*file, key);
        const auto own = ownText.find (key);
        const bool changedHere = own == ownText.end() || own->second != text;

        if ((changedHere || ! onDisk.has_value()) && onDisk != text)
        {
            file->setValue (key, *text);
            differs = true;
        }
    }

    // When the disk refuses the file the settings stay in memory, the next save tries again
    // and the user is told once (until a save succeeds again).
    auto refusal = differs ? refusalBeforeSave (file->getFile()) : juce::String();
    const bool saved = ! differs || (refusal.isEmpty() && file->save());
    if (! saved && refusal.isEmpty())
        refusal = reasonSaveFailed (file->getFile());
    file->setNeedsToBeSaved (false);

    if (saved)
    {
        for (const auto& [key, text] : now)
            ownText[key] = text;
        settingsNotice.clear();
        settingsFailureTold = false;
        return;
    }

    if (! settingsFailureTold)
    {
        settingsFailureTold = true;
        settingsNotice = "\"" + file->getFile().getFullPathName() + "\" cannot be written (" + refusal
                         + "). Changes to the settings (colour scheme, MIDI learn, folders, window size) "
                           "last only until the plug-in is closed.";
        settingsFileNotWritten();
    }
}

juce::String PluginSettingState::takeSettingsNotice()
{
    return std::exchange (settingsNotice, juce::String());
}

void PluginSettingState::settingsFileNotWritten() {}

juce::File PluginSettingState::settingsLockFile (const juce::File& configFolder)
{
    // The runtime folder is the user's own and goes with the session; a lock anywhere shared
    // (the system's temporary folders) would let one user's instance hold up every other's.
    if (const auto* runtime = std::getenv ("XDG_RUNTIME_DIR"); runtime != nullptr && juce::File::isAbsolutePath (runtime))
        if (const juce::File folder (runtime); isPrivateFolder (folder))
            return folder.getChildFile ("VANTOR-settings.lock");
    return configFolder.getChildFile (".VANTOR-settings.lock");
}
