#pragma once

#include "gui/shell/Vantor_BottomPanel.h"
#include "gui/shell/Vantor_BtmModPanel.h"
#include "gui/shell/Vantor_MenuPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/shell/Vantor_TooltipPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuCLAF_Base.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/browser/ZuPresetManager2.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

class OscData; class FilterData; class LfoData; class StepSeqData; class SahData; class MathData;
class SynthGlobalData;
class ZuPresetDataBaseData;

/** The one component the editor holds: it owns every visible panel and lays them out at the
    editor's base size 1204 x 750 (the editor scales it as a whole). From the top: the menu bar,
    the upper panel, the modulation-source strip, the bottom panel and the tooltip strip, on a
    body drawn in theme role 1 over a background in role 0. On demand the preset browser covers
    the three middle areas, and the bottom modulation panel takes the right part of the bottom
    area.

    It is also the relay through which the editor reaches every panel: preset changes,
    "Initialize All Param Values", reset, colour-scheme changes and the two value-display options
    arrive here and go to the children in fixed orders. */
class Vantor_MainPanel : public ZuGuiBase
{
public:
    Vantor_MainPanel (juce::AudioProcessorValueTreeState&, VantorKeyboardState&,
                      OscData&, FilterData&, LfoData&, StepSeqData&, SahData&, MathData&, SynthGlobalData&,
                      juce::ValueTree mpenvMasterTree, juce::UndoManager&,
                      juce::ValueTree midiFxTree, juce::ValueTree veloCurveTree, juce::ValueTree scaleTree,
                      const ZuMidiFxModels& midiFxModels, FxChainData&,
                      const ZuRackFxModels& fxModels, TriggeredScope&, juce::ValueTree fxRackTree,
                      juce::ValueTree arpMasterTree, juce::ValueTree presetInfo, juce::ValueTree uiStateTree, juce::ValueTree presetNamePathTree,
                      juce::ValueTree vecBookmarks, juce::String presetRoot, juce::Value defaultAuthor,
                      ZuPresetDataBaseData&, juce::Value presetName);
    ~Vantor_MainPanel() override;

    void resized() override;

    //== what the editor relays to the panels
    /** Recolours the panel and its children for skinMode (set by the editor first). */
    void colorMapping() override;
    /** To the bottom panel, then the upper panel. */
    void setPopupValDispState (bool on) override;
    /** To the menu bar, then the bottom panel. */
    void setTopBarValDispState (bool on);
    void presetChanged();
    void initAllTriggered();
    void reset();

    /** Shows or hides the preset browser as the menu bar's browser toggle says. */
    void presetBrowserButtonClicked();
    /** Opens the bottom modulation panel on source 0..4 and remembers it in "btmmodpanel";
        any other source opens nothing. */
    void showModPanel (int source);
    /** Closes the bottom modulation panel and remembers that it is closed (-1). */
    void hideModPanel();
    bool isModPanelShown() const noexcept { return modPanelShown; }

    //== children the editor's timers and commands reach; null while their panels have none
    ZuPresetManager2* getPresetBrowser() noexcept       { return &presetBrowser; }
    ZuMidiFX_MainPanel* getMidiFxRack() noexcept        { return bottomPanel.getMidiFxRack(); }
    ZuRackFx_MainPanel* getAudioFxRack() noexcept       { return bottomPanel.getAudioFxRack(); }
    juce::Slider* getPitchWheel() noexcept              { return bottomPanel.getPitchWheel(); }   // 0..1
    juce::Slider* getModWheel() noexcept                { return bottomPanel.getModWheel(); }     // 0..1
    /** Enables the menu bar's undo and redo buttons. */
    void setUndoRedoStates (bool canUndo, bool canRedo);
    /** Closes the floating modulation-source window, if one is open. */
    void closeModFloatWndw();

    //== the children, for the panels that reach them through the main panel
    ZuBgComp& getBackground() noexcept                  { return background; }
    Vantor_UpperPanel& getUpperPanel() noexcept         { return upperPanel; }
    Vantor_BottomPanel& getBottomPanel() noexcept       { return bottomPanel; }
    Vantor_ModSrcPanel& getModSrcPanel() noexcept       { return modSrcPanel; }
    Vantor_TooltipPanel& getTooltipPanel() noexcept     { return tooltipPanel; }
    Vantor_MenuPanel& getMenuPanel() noexcept           { return menuPanel; }
    Vantor_BtmModPanel& getBtmModPanel() noexcept       { return btmModPanel; }

    /** The body area drawn in theme role 1, and the radius of the shadow around the bottom panel. */
    juce::Rectangle<float> getBodyBounds() const        { return bodyPath.getBounds(); }
    int getBottomShadowRadius() const noexcept          { return bottomShadowRadius; }

    static constexpr int numModSources = 5;             // 0 LFOs, 1 sample-and-hold, 2..4 SEQ/MEnv
    static constexpr int reopenDelayMs = 200;

private:
    void updateDrawable();
    /** Brings the bottom modulation panel back on the source it showed when the editor closed. */
    void reopenModPanel();
    /** The stored "btmmodpanel": a source 0..4, or -1 when closed, absent or damaged. */
    int storedModPanelSource() const;

    juce::SharedResourcePointer<ZuCLAF_Base> look;
    ZuBgComp background;
    Vantor_UpperPanel upperPanel;
    Vantor_BottomPanel bottomPanel;
    Vantor_ModSrcPanel modSrcPanel;
    Vantor_TooltipPanel tooltipPanel;
    Vantor_MenuPanel menuPanel;
    ZuPresetManager2 presetBrowser;
    Vantor_BtmModPanel btmModPanel;
    bool modPanelShown = false;
    juce::Path bodyPath;
    juce::Rectangle<int> browserBounds;
    juce::DrawablePath bodyShape;
    juce::DrawableComposite bodyDrawable;
    std::unique_ptr<juce::DropShadower> bottomShadow;
    int bottomShadowRadius = 0;
    const juce::Identifier modPanelKey { "btmmodpanel" };
    juce::ValueTree uiState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MainPanel)
};
