#pragma once

#include "gui/shell/ModSrcUnit.h"
#include "gui/foundation/MyDocumentWindow.h"
#include "gui/modulation/Vantor_FloatModSrcWndw.h"
#include "gui/modulation/Vantor_MacroPanel.h"
#include "gui/modulation/Vantor_MathPanel2.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton3.h"

#include <juce_audio_processors/juce_audio_processors.h>

class LfoData; class StepSeqData; class SahData; class MathData; class SynthGlobalData;
class Vantor_MenvEnvDrawPanel;

/** The modulation-source strip between the upper and the bottom panel: tiles for sources 1 to
    17 (a name to drag onto a control, a live level bar, and for the six generators a button
    that opens their editor), the math and macro panels, and two selectors that decide whether
    sources 3 and 2 stand for channel pressure and the mod wheel or for the arpeggiator's
    modulation units. It owns the floating window in which generator editors open when the
    setting "modpanelpos" is not 0.

    Everything runs on the message thread. The levels and the generators' on/off states are
    polled only while the strip is showing (checked once a second); the display values the
    audio thread writes are read as relaxed atomics. */
class Vantor_ModSrcPanel : public ZuGuiBase
{
public:
    Vantor_ModSrcPanel (juce::AudioProcessorValueTreeState&, LfoData&, StepSeqData&, SahData&, MathData&,
                        SynthGlobalData&, juce::ValueTree mpenvTree, juce::ValueTree uiStateTree);
    ~Vantor_ModSrcPanel() override;

    void resized() override;
    void timerCallback (int timerID) override;

    /** Base colour = role 1 of the skin mode, then the tiles, math panel and selectors. */
    void colorMapping() override;
    /** Re-reads which sources the two shared slots carry, 100 ms later. */
    void modSrcSelButtonClicked();
    /** The selector toggle of the shared slot: 0 pressure / arpeggiator 1, 1 wheel /
        arpeggiator 2; nothing for any other index. */
    juce::Button* getModSrcSelButton (int index) noexcept;
    /** Switches generator 0..5 on or off through its power button; other values do nothing. */
    void setModUnitOnOff (int generator);
    /** Opens the floating window on a page, switches its page, or closes it when it already
        shows that page. Nothing without an editor. */
    void openModFloatWndw (int page);
    void closeModFloatWndw();
    bool isFloatWindowShown() const;

    /** The floating window's drawn envelope of unit 1..3, or null for any other number. */
    Vantor_MenvEnvDrawPanel* getEnvDrawPanel (int unit) noexcept;
    Vantor_MacroPanel* getMacroPanel() noexcept { return &macroPanel; }

    static constexpr int numTiles = 17;
    static constexpr int numDisplayValues = 19;
    static constexpr double floatAspectRatio = 2.65;
    static constexpr const char* floatWindowId = "floatmodwndw";

    enum TimerId { levelTimer = 0, onOffTimer = 1, selectorTimer = 2, visibilityTimer = 3 };
    static constexpr int levelTimerMs = 50, onOffTimerMs = 500, selectorTimerMs = 100, visibilityTimerMs = 1000;

    /** Tile of source 1..17, or null. */
    ModSrcUnit* getTile (int source) noexcept;
    juce::Rectangle<int> getFloatDefaultBounds() const noexcept { return floatDefaultBounds; }

    std::array<juce::TextButton, 2> selectors;   // 0: source 3 (pressure / arp 1), 1: source 2 (wheel / arp 2)
    MyDocumentWindow floatWindow;
    Vantor_FloatModSrcWndw floatContent;
    Vantor_MathPanel2 mathPanel;
    Vantor_MacroPanel macroPanel;

private:
    void pollLevels();
    void pollOnOff();
    void updateSelectorLabels();
    void updateFloatDefaultBounds();
    /** The editor the floating window is parented to, or null outside one. */
    juce::Component* editorComponent() const;

    juce::SharedResourcePointer<ZuCLAF_ChoiseButton3> choiceLook;
    ZuBgComp background;
    juce::Rectangle<int> floatDefaultBounds;
    std::array<std::unique_ptr<ModSrcUnit>, numTiles> tiles;   // in source order: index i is source i + 1
    SynthGlobalData& global;
    LfoData& lfoData;
    SahData& sahData;
    StepSeqData& stepSeqData;
    std::array<float, numDisplayValues> displayValues {};
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> selectorAttachments;
    std::unique_ptr<juce::DropShadower> floatShadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_ModSrcPanel)
};
