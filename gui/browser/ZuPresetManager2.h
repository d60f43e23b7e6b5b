#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"
#include "gui/browser/ZuListBox.h"
#include "gui/browser/ZuPresetBrowserModel.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_PresetButton.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton2.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class ZuPresetDataBaseData;
class ZuEditorHost;

/** The preset browser: the Folder, Category, Author and Rating lists narrow the Preset list,
    a click on a Preset row loads that row's own file through the editor, and the Edit, Reload
    and Trash buttons rename or rate, rescan and trash the current preset file.
    What outlives the editor (database, filter selections, scroll position) lives in the
    processor-held holder, so a browser built after the editor was reopened shows it again
    without touching the disk. Message thread only; the library is scanned only when asked
    (construction with an empty holder, Reload, and after an edit or delete), on a thread of
    its own, and the lists fill as results arrive. A save updates its one row. A line in the
    bottom band says when files were left out; its tooltip says why, and a click on it lists
    them in the editor's message window. */
class ZuPresetManager2 : public juce::Component
{
public:
    static constexpr int numLists = 5;

    ZuPresetManager2 (juce::ValueTree presetInfo, juce::String const& presetRoot, ZuPresetDataBaseData&);
    ~ZuPresetManager2() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Clicks on the notice (this component listens to it). */
    void mouseUp (const juce::MouseEvent&) override;

    /** Takes the colours of colour scheme 0..18 (the editor's scheme; 0 until it is told). */
    void setSkinMode (int scheme);

    /** Rescans the preset folder and rebuilds the lists; the Preset list keeps its scroll
        proportion. Inside the editor the folder is the processor's preset folder. */
    void refresh();
    /** Rescans `root` as the library from now on: the editor names its library this way also
        while the browser is hidden (and so outside the editor). */
    void refresh (const juce::String& root);
    /** A preset file has just been written (saved, overwritten): its row is added or updated
        without a rescan. */
    void presetFileSaved (const juce::File& file);
    /** Selects and scrolls to the current preset's row; Edit and Trash show only when there is
        one. */
    void updateActivePresetRowSelect();

    /** Loads the preset of a database row. Its metadata becomes the current preset's, and Edit
        shows, only once the file has loaded; a missing or broken file changes nothing. */
    void presetRowClicked (int rowId);
    /** A click or selection key in filter list kind 0 to 3: applies the "All" rule and narrows
        the Preset list. */
    void boxRowClicked (int kind);

    /** The Edit button: the edit window for the current preset file in a call-out box. */
    void openPresetEditWndw();
    /** Whether the user changed the name in the edit window. */
    enum class EditedName
    {
        kept,   // the file keeps its name, byte for byte
        typed   // "preset_name_new" names the file from now on
    };

    /** The edit window's answer; 0 rates and rewrites the current preset file, renaming it
        only to a name the user typed. */
    void callOutFromEditWndw (int code, EditedName name);
    /** The Trash button: asks before the current preset file goes to the trash. */
    void deleteSelectedPreset();
    /** A click on the notice: the editor's message window names the first files left out and
        why, as the notice's tooltip does. */
    void showLeftOutFiles();

    ZuListBox& getList (int kind) noexcept          { return *lists[(size_t) juce::jlimit (0, numLists - 1, kind)]; }
    juce::Label& getLabel (int kind) noexcept       { return labels[(size_t) juce::jlimit (0, numLists - 1, kind)]; }
    juce::TextButton& getEditButton() noexcept      { return editButton; }
    juce::TextButton& getReloadButton() noexcept    { return reloadButton; }
    juce::TextButton& getTrashButton() noexcept     { return trashButton; }
    juce::Label& getNotice() noexcept               { return notice; }
    ZuPresetBrowserModel& getModel() noexcept       { return model; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }

    /** The browser's preset file extension. */
    static constexpr const char* presetExtension = ".vantor";
    /** Delay of the rescan after an edit: the call-out box has closed by then. */
    static constexpr int refreshAfterEditDelay = 50;

private:
    ZuEditorHost* findEditor() const;
    void listRowChosen (int kind, int row);
    /** Shows what the model holds: the Folder and Author rows and selections, the Preset rows. */
    void showModelLists();
    /** The model's lists changed without a click: shows them, the Preset list where it was. */
    void modelListsChanged();
    void updateNotice();
    juce::File rootFolder() const;
    void setUpList (int kind);
    void setUpLabel (juce::Label&, const juce::String& text);
    void setUpButton (juce::TextButton&, const juce::String& text, const juce::String& icon,
                      const juce::String& tooltip);
    /** The apply step of an edit, once the file and its folder have passed their tests. */
    void rewritePresetFile (ZuEditorHost&, const juce::File& file, juce::XmlElement& document, EditedName name);

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::SharedResourcePointer<ZuCLAF_SvgButton2> buttonLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_PresetButton> presetButtonLook;

    juce::ValueTree presetInfo;
    ZuPresetDataBaseData& holder;
    ZuPresetBrowserModel model;
    std::array<std::unique_ptr<ZuListBox>, numLists> lists;
    std::array<juce::Label, numLists> labels;
    juce::TextButton editButton, reloadButton, trashButton;
    juce::Label notice;
    juce::Colour backgroundColour { 0xff000000 }, listColour;
    juce::String rootFolderText;
    // The Preset list's position as the lists were last shown (none yet: -1); a position that
    // differs from it is one the user scrolled to.
    double shownScrollPosition = -1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPresetManager2)
};
