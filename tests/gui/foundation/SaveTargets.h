#pragma once
// The panels of an editor that save through a chooser, each shown as the user reaches it and
// with its desktop dialogs replaced by the test's own; and the call-outs they answer in.
#include "gui/EditorFixture.h"
#include "gui/foundation/UnitPresetDialogs.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"
#include "gui/shell/Vantor_BtmModPanel.h"

#include <functional>
#include <memory>

namespace savetargets
{
using Dialogs = std::function<std::unique_ptr<UnitPresetDialogs>()>;

inline ZuMidiFX_MainPanel& midiRack (EditorFixture& f, const Dialogs& dialogs)
{
    f.setAsHost ("bottomwndw_sel", f.parameter ("bottomwndw_sel").convertTo0to1 (1.0f));
    auto& rack = *f.editor->getMainPanel()->getMidiFxRack();
    rack.setPresetDialogs (dialogs());
    return rack;
}

inline ZuRackFx_MainPanel& audioRack (EditorFixture& f, const Dialogs& dialogs)
{
    f.setAsHost ("bottomwndw_sel", f.parameter ("bottomwndw_sel").convertTo0to1 (2.0f));
    auto& rack = *f.editor->getMainPanel()->getAudioFxRack();
    rack.setPresetDialogs (dialogs());
    rack.presetFolder = f.processor->audioFxPresetFolder;   // as opening the rack's menu does
    return rack;
}

/** The scaler's or the arpeggiator's panel in the MIDI rack, its menu opened once (which reads
    the unit's folder from the settings). */
inline ZuMidiFxPanelBase& unit (EditorFixture& f, const Dialogs& dialogs, bool scaler)
{
    auto& rack = midiRack (f, dialogs);
    // Both units in the rack, built once: a second call keeps the panels the first one gave.
    if (f.processor->midiFxTree["midifx_order"].toString() != "MIDIFX:40 81")
    {
        f.processor->midiFxTree.setProperty ("midifx_order", "MIDIFX:40 81", nullptr);
        rack.getContentPanel()->recallMidiFxState (true);
    }
    ZuMidiFxPanelBase& panel = scaler ? static_cast<ZuMidiFxPanelBase&> (rack.getContentPanel()->scalerPanel)
                                      : static_cast<ZuMidiFxPanelBase&> (rack.getContentPanel()->arpPanel);
    panel.setPresetDialogs (dialogs());
    panel.getMyMenu();
    return panel;
}

/** The envelope-shape menu of step-sequencer unit 1, its menu opened once. */
inline Vantor_StepSeqCtrlPanel& shape (EditorFixture& f, const Dialogs& dialogs)
{
    auto& bottom = f.editor->getMainPanel()->getBtmModPanel();
    if (bottom.getParentComponent() == nullptr)
        f.editor->getMainPanel()->addAndMakeVisible (bottom);
    auto& unitPanel = bottom.getStepSeqPanel (0);
    for (int i = 0; i < bottom.pageTabs.getNumTabs(); ++i)
        if (bottom.pageTabs.getTabContentComponent (i) == &unitPanel)
            bottom.pageTabs.setCurrentTabIndex (i, false);
    auto& ctrl = unitPanel.getCtrlPanel();
    ctrl.setPresetDialogs (dialogs());
    ctrl.getMyMenu (false);
    return ctrl;
}

/** The first component of type T shown in a call-out anywhere in `c`, or null. */
template <typename T>
T* inCallOut (juce::Component& c)
{
    if (auto* box = dynamic_cast<juce::CallOutBox*> (&c))
        for (auto* inner : box->getChildren())
            if (auto* content = dynamic_cast<T*> (inner))
                return content;
    for (auto* child : c.getChildren())
        if (auto* found = inCallOut<T> (*child))
            return found;
    return nullptr;
}
} // namespace savetargets
