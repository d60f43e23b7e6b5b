#pragma once

#include "gui/foundation/DragContainer.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/foundation/ZuRackHost.h"
#include "gui/fx/ZuRackFxMenuItems.h"
#include "gui/fx/AddComp.h"
#include "gui/fx/ZuRackFx_3BandEqPanel.h"
#include "gui/fx/ZuRackFx_ChorusPanel.h"
#include "gui/fx/ZuRackFx_ClipPanel.h"
#include "gui/fx/ZuRackFx_CombPanel.h"
#include "gui/fx/ZuRackFx_CompPanel.h"
#include "gui/fx/ZuRackFx_DelayPanel.h"
#include "gui/fx/ZuRackFx_DualCombPanel.h"
#include "gui/fx/ZuRackFx_EnvShaperPanel.h"
#include "gui/fx/ZuRackFx_FlangerPanel.h"
#include "gui/fx/ZuRackFx_FormantPanel.h"
#include "gui/fx/ZuRackFx_FreqShifterPanel.h"
#include "gui/fx/ZuRackFx_GatePanel.h"
#include "gui/fx/ZuRackFx_GrainDelayPanel.h"
#include "gui/fx/ZuRackFx_GrainShifterPanel.h"
#include "gui/fx/ZuRackFx_LofiDelayPanel.h"
#include "gui/fx/ZuRackFx_LofiPanel.h"
#include "gui/fx/ZuRackFx_ModDelayPanel.h"
#include "gui/fx/ZuRackFx_OdDistPanel.h"
#include "gui/fx/ZuRackFx_OscilloPanel.h"
#include "gui/fx/ZuRackFx_PhaserPanel.h"
#include "gui/fx/ZuRackFx_RevDelayPanel.h"
#include "gui/fx/ZuRackFx_ReverbPanel.h"
#include "gui/fx/ZuRackFx_SvfPanel.h"
#include "gui/fx/ZuRackFx_TrePanPanel.h"
#include "gui/fx/ZuRackFx_UtilityPanel.h"
#include "fx/ZuRackFxModels.h"
#include "fx/ZuRackFx_MainEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

class FxChainData;

/** The strip of the audio-effect rack: every unit panel, built and bound once, of which the
    placed ones are shown in chain order between "+" insert slots. Every change (insert, remove,
    drag, minimise, clear) ends in saveMidiFxState, which writes the chain string
    ("FxChain:" and one token per unit, type id x 10 + minimised) into the rack tree under its own
    undo step and hands it to FxChainData for the rack engine. Message thread only. */
class ZuRackFX_RackContentPanel : public ZuGuiBase,
                                  public DragContainer,
                                  public ZuRackHost
{
public:
    /** Every unit panel binds to its model in the engine's bundle; the oscilloscope unit shows
        `scope`, the display that renders the bundle's scope samples. */
    ZuRackFX_RackContentPanel (juce::AudioProcessorValueTreeState&, juce::UndoManager&, FxChainData&,
                               const ZuRackFxModels&, TriggeredScope& scope, juce::ValueTree fxRackTree);
    ~ZuRackFX_RackContentPanel() override;

    void resized() override {}
    /** A unit drag scrolls the rack view near its edges. */
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override;
    void colorMapping() override;
    void calloutBoxButtonIsClicked (int buttonId) override;

    void recallMidiFxState();
    void saveMidiFxState();
    void addMidiFxItem (MenuItems type, int index);
    virtual void deleteFxItem (MenuItems typeId);
    void deleteAll();
    /** Moves the dragged unit to the target's place; a type that is not placed moves nothing. */
    virtual void fxOrderChanged (MenuItems draggedTypeId, MenuItems targetTypeId);
    virtual void fxUnitPanelStateChanged();

    //== ZuRackHost: what a unit asks, passed to the calls above
    void deleteRackUnit (int typeId) override { deleteFxItem ((MenuItems) typeId); }
    void rackUnitOrderChanged (int draggedTypeId, int targetTypeId) override
    {
        fxOrderChanged ((MenuItems) draggedTypeId, (MenuItems) targetTypeId);
    }
    void rackUnitStateChanged() override { fxUnitPanelStateChanged(); }
    /** The audio units have no presets of their own that the rack keeps a name of. */
    void rackUnitPresetLoaded (const juce::String&) override {}

    void minimizeAllFxPanels();
    void maximizeAllFxPanels();
    /** Lays out slots and units in an area of this panel's height; returns the content width. */
    int calcChildBounds (juce::Rectangle<int> area);
    void getFxActiveStates (AddComp::PlacedTypes& states) const;
    void addLocalVtToParentVt (juce::ValueTree& tree);
    void loadFxRackStateFromVt (const juce::ValueTree& tree);

    /** The unit panel of a type id the engine builds, or nullptr. */
    ZuMidiFxPanelBase* unitPanel (int typeId);
    /** The chain string of the placed units as they stand. */
    juce::String chainString() const;

    // The engine's range, so that a type it builds and the rack does not shows as a missing panel.
    static constexpr int firstTypeId = ZuRackFx_MainEngine::firstTypeId, lastTypeId = ZuRackFx_MainEngine::lastTypeId;

    juce::Array<juce::Rectangle<int>> slotRects;
    juce::Array<ZuMidiFxPanelBase*> units;
    juce::OwnedArray<AddComp> addSlots;
    juce::Rectangle<int> lastArea;

private:
    void rebuildAddSlots();
    void relayout();
    void removeUnitFromView (ZuMidiFxPanelBase& unit);

    juce::StringArray treeTypes;
    juce::ValueTree rackTree;
    const juce::Identifier fxOrderId { "fx_order" };
    float minimisedWidthFactor = 0.1275f;
    FxChainData& chainData;

public:
    ZuRackFx_DelayPanel delayPanel;
    ZuRackFx_RevDelayPanel revDelayPanel;
    ZuRackFx_ModDelayPanel modDelayPanel;
    ZuRackFx_GrainDelayPanel grainDelayPanel;
    ZuRackFx_LofiDelayPanel lofiDelayPanel;
    ZuRackFx_SvfPanel svfPanel;
    ZuRackFx_FormantPanel formantPanel;
    ZuRackFx_3BandEqPanel eqPanel;
    ZuRackFx_CombPanel combPanel;
    ZuRackFx_DualCombPanel dualCombPanel;
    ZuRackFx_ChorusPanel chorusPanel;
    ZuRackFx_FlangerPanel flangerPanel;
    ZuRackFx_PhaserPanel phaserPanel;
    ZuRackFx_TrePanPanel trePanPanel;
    ZuRackFx_FreqShifterPanel freqShifterPanel;
    ZuRackFx_GrainShifterPanel grainShifterPanel;
    ZuRackFx_LofiPanel lofiPanel;
    ZuRackFx_ClipPanel clipPanel;
    ZuRackFx_OdDistPanel odDistPanel;
    ZuRackFx_CompPanel compPanel;
    ZuRackFx_GatePanel gatePanel;
    ZuRackFx_EnvShaperPanel envShaperPanel;
    ZuRackFx_ReverbPanel reverbPanel;
    ZuRackFx_UtilityPanel utilityPanel;
    ZuRackFx_OscilloPanel oscilloPanel;

private:
    juce::UndoManager& undoManager;
    juce::CriticalSection loadLock;
    std::array<ZuMidiFxPanelBase*, ZuRackFx_MainEngine::numTypes> panelsByType {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFX_RackContentPanel)
};
