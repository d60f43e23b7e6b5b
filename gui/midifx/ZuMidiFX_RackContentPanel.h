#pragma once

#include "gui/foundation/DragContainer.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/foundation/ZuRackHost.h"
#include "gui/midifx/AddFxComp.h"
#include "gui/midifx/ZuMidiFX_ArpSeq.h"
#include "gui/midifx/ZuMidiFX_Harmonizer.h"
#include "gui/midifx/ZuMidiFX_NoteEcho.h"
#include "gui/midifx/ZuMidiFX_Oct.h"
#include "gui/midifx/ZuMidiFX_Scaler.h"
#include "gui/midifx/ZuMidiFX_Transp.h"
#include "gui/midifx/ZuMidiFX_TrigChance.h"
#include "gui/midifx/ZuMidiFX_Velo.h"
#include "midifx/ZuMidiFxModels.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>


/** The strip of the MIDI-effect rack: the eight unit panels, built and bound once, of which the
    ones in the chain are shown in chain order between "+" insert slots. It is the editor's only
    writer of the chain string `midifx_order` ("MIDIFX:" and one token per unit, (type id + 1)
    x 10 + minimised), which the MIDI engine follows; every edit rewrites it as its own undo step.
    A unit that leaves the chain is only hidden and keeps its state. Message thread only. */
class ZuMidiFX_RackContentPanel : public ZuGuiBase,
                                  public DragContainer,
                                  public juce::ValueTree::Listener,
                                  public ZuRackHost
{
public:
    ZuMidiFX_RackContentPanel (juce::AudioProcessorValueTreeState&, juce::UndoManager&, juce::ValueTree midiFxTree,
                               juce::ValueTree veloCurveTree, juce::ValueTree scaleTree,
                               const ZuMidiFxModels&,
                               juce::ValueTree arpMasterTree);
    ~ZuMidiFX_RackContentPanel() override;

    void mouseDown (const juce::MouseEvent&) override {}
    /** The wheel over the units goes nowhere: the rack scrolls only by its scroll bar. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void resized() override {}
    void calloutBoxButtonIsClicked (int buttonId) override;
    void colorMapping() override;
    /** A unit drag scrolls the rack view near its edges. */
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { recallMidiFxState (true); }

    /** Rebuilds the shown chain from the stored string and writes it back in normal form. */
    void recallMidiFxState (bool newTransaction);
    void saveMidiFxState (bool newTransaction);
    void addMidiFxItem (int type, int index);
    virtual void deleteFxItem (int midiTypeId);
    /** Moves the dragged unit to the target's place; when either type is not in the chain,
        nothing moves. */
    virtual void fxOrderChanged (int draggedTypeId, int targetTypeId);
    virtual void fxUnitPanelStateChanged();
    virtual void scaleChanged (juce::String);

    //== ZuRackHost: what a unit asks, passed to the calls above
    void deleteRackUnit (int typeId) override                               { deleteFxItem (typeId); }
    void rackUnitOrderChanged (int draggedTypeId, int targetTypeId) override { fxOrderChanged (draggedTypeId, targetTypeId); }
    void rackUnitStateChanged() override                                    { fxUnitPanelStateChanged(); }
    void rackUnitPresetLoaded (const juce::String& presetName) override     { scaleChanged (presetName); }

    void minimizeAllFxPanels();
    void maximizeAllFxPanels();
    void deleteAll();
    /** Lays out slots and units in an area of this panel's height; returns the content width. */
    int calcChildBounds (juce::Rectangle<int> area);
    void addLocalVtToParentVt (juce::ValueTree& parent);
    void loadFxRackStateFromVt (const juce::ValueTree& tree);
    void presetChanged();
    void initAllTriggered();
    void undoRedoTriggered();

    /** The unit panel of a type id 0..7, or nullptr. */
    ZuMidiFxPanelBase* unitPanel (int typeId) noexcept;
    std::array<bool, 8> typesInChain() const;
    /** The chain string of the shown units as they stand ("" for none). */
    juce::String chainString() const;

    static constexpr int numTypes = 8;
    static constexpr float minimisedWidthFactor = 0.1275f;

    juce::Array<ZuMidiFxPanelBase*> chain;
    juce::OwnedArray<AddFxComp> addSlots;
    juce::RectangleList<int> childRects;
    juce::Rectangle<int> lastArea;

    ZuMidiFX_Oct octPanel;
    ZuMidiFX_Transp transpPanel;
    ZuMidiFX_Harmonizer harmonizerPanel;
    ZuMidiFX_TrigChance chancePanel;
    ZuMidiFX_Scaler scalerPanel;
    ZuMidiFX_Velo veloPanel;
    ZuMidiFX_NoteEcho noteEchoPanel;
    ZuMidiFX_ArpSeq arpPanel;

private:
    void rebuildAddSlots();
    /** Lays the rack out again keeping the view's relative position. */
    void relayout();
    /** Takes every unit off the strip without touching its state. */
    void clearChain();

    juce::StringArray unitTreeNames;
    juce::ValueTree rackTree;
    const juce::Identifier orderId { "midifx_order" }, scaleLabelId { "midifx_scalelabel" };
    juce::UndoManager& undoManager;
    std::array<ZuMidiFxPanelBase*, numTypes> panelsByType {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_RackContentPanel)
};
