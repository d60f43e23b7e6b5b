#pragma once

#include "gui/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class LfoData; class StepSeqData; class SahData; class MathData; class SynthGlobalData;
class Vantor_MenvEnvDrawPanel;
class Vantor_MacroPanel;

/** The modulation-source strip: the source tiles, the math and macro panels and the floating
    generator window. A stand-in with its final shape: it shows nothing yet. */
class Vantor_ModSrcPanel : public ZuGuiBase
{
public:
    Vantor_ModSrcPanel (juce::AudioProcessorValueTreeState&, LfoData&, StepSeqData&, SahData&, MathData&,
                        SynthGlobalData&, juce::ValueTree mpenvTree, juce::ValueTree uiStateTree);
    ~Vantor_ModSrcPanel() override;

    /** Base colour = role 1 of the skin mode, then the tiles, math panel and selectors. */
    void colorMapping() override;
    /** Re-reads which sources the two shared slots carry. */
    void modSrcSelButtonClicked();
    /** The source-select toggle 0 (pressure or arp unit 1) or 1 (wheel or arp unit 2), bound to
        "settings_modsrc1" / "settings_modsrc2"; null while the strip has none. */
    juce::Button* getModSrcSelButton (int index) noexcept;
    /** Switches generator 0..5 on or off through its power button. */
    void setModUnitOnOff (int generator);
    void openModFloatWndw (int page);
    void closeModFloatWndw();

    /** The drawn envelope of unit 1..3, or null while the strip has none. */
    Vantor_MenvEnvDrawPanel* getEnvDrawPanel (int unit) noexcept;
    /** The macro panel, or null while the strip has none. */
    Vantor_MacroPanel* getMacroPanel() noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_ModSrcPanel)
};
