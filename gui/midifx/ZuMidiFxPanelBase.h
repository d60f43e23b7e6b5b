#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/foundation/PresetFolderMenu.h"
#include "gui/foundation/PresetSaveFlow.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_FxUnitLabel.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The base of every unit panel of the two effect racks. It gives each unit the same frame: a
    header strip on the left with power, minimise and menu buttons and the title turned to run
    up the strip, the body beside it (unitArea) for the unit's own controls, the header colours
    of the MIDI or the audio rack, dragging a unit by its header onto another to reorder the
    rack, a right-click "Delete This FX", double-click to minimise, the unit menu, single-unit
    presets for the Scaler and the Arpeggiator, and the tempo-synced value texts of the unit
    knobs. The rack owns the units, sets their type ids and lays them out; a unit reaches its rack
    only through ZuRackHost, its nearest ancestor of that class. Message thread only.

    A unit's resized() calls resizeGlobalStuff() first; its paint() fills its background, calls
    paintGlobalStuff(), draws its own displays and calls dDFocusPaint() last; its colorMapping()
    colours its controls and calls colorMappingGlobalStuff(). */
class ZuMidiFxPanelBase : public ZuGuiBase,
                          public juce::DragAndDropContainer,
                          public juce::DragAndDropTarget
{
public:
    ZuMidiFxPanelBase();
    ~ZuMidiFxPanelBase() override;

    //== juce::Component
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    //== ZuGuiBase: the overwrite question's answer, 0 "Overwrite", 1 "Save as new"
    void calloutBoxButtonIsClicked (int buttonId) override;

    //== unit hooks; the base does nothing in them unless said otherwise
    /** A unit resets itself: minimise off, power on, every control to its default. */
    virtual void initialize();
    virtual void minimizedButtonClicked();
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override;
    /** A unit appends its state tree, with the power and minimised states, to the parent. */
    virtual void addLocalVtToParentVt (juce::ValueTree& parent);
    /** A unit restores itself from its tree, starting with loadGlobalState. */
    virtual void updateFxStateFromVt (const juce::ValueTree& tree);
    virtual void onoffButtonStateChange (bool on);
    /** A unit's preset XML for a preset name; the base's has an empty tag name. */
    virtual juce::XmlElement getXmlStateForSaveingPreset (const juce::String& presetName);
    virtual void createParamMap();
    virtual void copyUnitDataToUnit (bool firstToSecond);

    //== frame
    /** Marks the unit as a MIDI-effect unit and colours its header for the MIDI rack. */
    void setMidiFxFlag();
    /** Binds the power button to the unit's on/off parameter (replacing an earlier binding) and
        makes it learnable for that parameter. */
    void setPowerButtonAttach (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);
    /** Power and minimised state from a unit tree, with notification; absent keys change nothing. */
    void loadGlobalState (const juce::ValueTree& tree);
    void colorMappingGlobalStuff();
    void paintGlobalStuff (juce::Graphics&);
    /** The line along the top edge that marks where a dragged unit will land. */
    void dDFocusPaint (juce::Graphics&);
    /** Lays out the header; while minimised the header is the whole unit. */
    void resizeGlobalStuff();
    juce::PopupMenu getDeleteItemMenu();
    /** Starts dragging the unit when the press has lasted past 40 ms and lies in the header's
        grip (the strip above the menu button). */
    void PanelDragAndDrop (const juce::MouseEvent&);

    //== unit menu and presets
    void openMenu (juce::Button* button);
    juce::PopupMenu getMyMenu (bool unused = false);
    void menuHandler (int itemId, juce::Component* unused = nullptr);
    void addFilesToMenu (juce::PopupMenu& menu, juce::String folder);
    void presetLoadHandler (int index);
    void presetSelectArrow (bool next, juce::String& currentPath, juce::String& folder);
    /** 1000 writes over the current preset, anything else asks for a file. */
    void savePreset (int mode);
    void openPresetFolderNotFoundWndw();
    /** The file choosers and the file manager the presets use (the editor's own by default). */
    void setPresetDialogs (std::unique_ptr<UnitPresetDialogs> dialogs);

    //== value texts of tempo-synced knobs (variant 0 straight, 1 triplet "T", 2 dotted "D")
    static void getSyncedDelayTimeStr (juce::String& text, int variant, double value);
    static void getSyncedRateStr (juce::String& text, int variant, double value);

    /** The unit's drag description: "midifx" and its type id. */
    juce::String dragDescription() const;
    int typeId() const noexcept { return isAudioUnit ? audioTypeId : midiTypeId; }
    bool isMinimised() const { return minimizeButton.getToggleState(); }

    enum MenuId
    {
        saveId = 1000, saveAsId = 1001, openFolderId = 1002, setFolderId = 1003, initializeId = 1004,
        deleteId = 1005, copyFirstToSecondId = 1006, copySecondToFirstId = 1007, firstPresetId = 1008
    };
    static constexpr int scalerTypeId = 3, arpTypeId = 7;

    //== members
    juce::SharedResourcePointer<ZuCLAF_SvgButton> svgButtonLook;
    juce::SharedResourcePointer<ZuCLAF_FxUnitLabel> unitLabelLook;
    juce::Rectangle<int> unitArea;
    juce::Rectangle<float> headerArea;
    juce::Path headerPath, bodyPath;
    MappableButton powerButton;
    juce::TextButton minimizeButton;
    juce::TextButton menuButton;
    juce::Label titleLabel;
    double widthRatio = 0.1;
    float displayScale = 0.0f;
    int midiTypeId = 0;
    int audioTypeId = 0;
    juce::StringArray audioDragNames, midiDragNames;
    bool dragOver = false;
    bool isAudioUnit = true;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    std::vector<ZuFilePath> presetFiles;
    juce::String presetFolder;
    juce::String presetExtension;
    juce::String currentPresetPath;
    const juce::String powerStateKey { "fx_harm_onoff" };
    const juce::String minimizedKey { "minimized" };

private:
    /** Applies the header colours; the minimise text of scheme 0 follows the header button only
        when the whole scheme is mapped. */
    void applyHeaderColours (bool fullMapping);
    bool hasUnitPresets() const noexcept;
    /** The Scaler and the Arpeggiator take their folder from their setting in the editor. */
    void refreshPresetFolder();
    void deleteFromRack();
    /** A one-line notice in a call-out at the menu button, inside the editor. */
    void showNotice (const juce::String& text);
    PresetSaveFlow::Hooks saveHooks();
    void presetFolderChosen (const juce::File& folder);
    void menuResult (int result);

    PresetSaveFlow saveFlow;
    bool autoRepeatStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFxPanelBase)
};
