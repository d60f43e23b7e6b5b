#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"
#include "gui/lookandfeel/ZuCLAF_BookmarkMenuButton.h"
#include "gui/lookandfeel/ZuCLAF_CloseButton.h"
#include "gui/lookandfeel/ZuCLAF_LoadButton.h"
#include "gui/lookandfeel/ZuCLAF_WaveLoaderLabel.h"
#include "gui/foundation/ZuCLAF_Base.h"
#include "gui/vector/SingleCycleImport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

class VecUnitWavePanel;

/** The single-cycle file browser a wave unit opens in a call-out box: a folder tree, a preview
    of the selected file (name, rate, length and its drawing), Load, and bookmarked folders kept
    with "lastdir" in the shared settings tree "VecBookmarks". Every load goes to the unit's
    loadSample. The preview reads the selected file exactly as the import does: it draws the
    table a load would store, and for a file that cannot be loaded it writes the reason where
    the drawing would be, and Load stays hidden. Folders are read on the loader's own
    background thread, which stops when the box closes and deletes the loader; everything else
    runs on the message thread. */
class WaveLoader : public juce::Component,
                   public juce::FileBrowserListener,
                   public juce::ChangeListener,
                   public juce::KeyListener
{
public:
    WaveLoader (int unitIndex, int skinMode, juce::ValueTree settingsTree, VecUnitWavePanel& unitDisplay);
    ~WaveLoader() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override;
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    void loadButtonClicked();
    void menuButtonClicked();
    /** Lists bookmark `index` when it still names a folder. */
    void bookmarkMenuSelected (int index);
    void deleteBookmark (int index);
    /** Bookmarks the selected folder, or the listed one when a file is selected. */
    void addBookmarkClicked();
    /** Adds a folder once; false when it is not a folder or already bookmarked. */
    bool addBookmark (const juce::File& folder);
    /** Sorts the bookmarks and writes them as "bookmark1".."bookmarkN", keeping "lastdir". */
    void updateBookmarkTree();
    void upButtonClicked();
    void folderButtonClicked();
    void getSelectedItemInfo();
    void createWavePath (int count);

    /** The bookmark menu's two submenus ("My bookmarks", "Delete bookmark"). */
    juce::PopupMenu createBookmarkMenu() const;
    /** What a bookmark menu answer does: 0 nothing, 20000 + i lists, 30000 + i deletes. */
    void bookmarkMenuChosen (int result);
    /** The folder menu's one item. */
    static juce::PopupMenu createFolderMenu();
    /** What the folder menu's answer does for the right-clicked folder. */
    void folderMenuChosen (int result, const juce::File& folder);

    /** The bookmarked folders a loader over this settings tree offers, in stored order. */
    static std::vector<juce::String> storedBookmarks (const juce::ValueTree& settingsTree);

    /** Lists a folder with its sub-folders and files. */
    void showFolder (const juce::File& folder);
    juce::File listedFolder() const { return directoryList.getDirectory(); }

    /** The folder dialog: starts at `start` and calls `done` with the choice (an empty file
        when cancelled). Replaceable, so the rest of the loader works without a native dialog. */
    std::function<void (const juce::File& start, std::function<void (const juce::File&)> done)> chooseFolder;

    static constexpr int myBookmarksBase = 20000, deleteBookmarkBase = 30000, addBookmarkId = 1;
    static constexpr int minFrames = SingleCycleImport::minFrames, maxFrames = SingleCycleImport::maxFrames;

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_WaveLoaderLabel> labelLook;
    juce::SharedResourcePointer<ZuCLAF_LoadButton> loadLook;
    juce::SharedResourcePointer<ZuCLAF_BookmarkMenuButton> iconLook;
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::SharedResourcePointer<ZuCLAF_CloseButton> closeLook;

public:
    juce::TimeSliceThread scanThread { "audio file preview" };
    juce::DirectoryContentsList directoryList { nullptr, scanThread };
    juce::FileTreeComponent fileTree { directoryList };
    juce::File selectedFile;
    juce::AudioFormatManager formatManager;
    SingleCycleImport::Table previewTable {};   // what Load would store for the selected file
    juce::Label fileNameLabel, sampleRateLabel, sampleLengthLabel;
    juce::TextButton loadButton, menuButton, bookmarkButton, upButton, folderButton, closeButton;
    juce::Rectangle<float> waveArea;
    juce::Path wavePath, framePath, dividerPath;
    juce::ColourGradient waveGradient;
    int skinMode = 0;
    int previewLength = 0;   // frames of the previewed file, 0 while nothing is previewed
    juce::String previewReason;   // why the selected file cannot be loaded, empty otherwise
    std::vector<juce::String> bookmarks;
    juce::ValueTree settingsTree;

private:
    void setUpButton (juce::TextButton&, const juce::String& name, const juce::String& tooltip, juce::LookAndFeel&);
    /** What a double-click (or a key) does with an item: enter a folder, import a file. */
    void openItem (const juce::File& item);
    void sortBookmarks();
    juce::Component* findEditorComponent() const;

    juce::Component::SafePointer<VecUnitWavePanel> unitDisplay;
    std::unique_ptr<juce::FileChooser> folderChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveLoader)
};
