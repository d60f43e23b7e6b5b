#pragma once

#include "gui/modulation/Vantor_MacroPanel.h"
#include "gui/modulation/Vantor_MathPanel.h"
#include "gui/voice/Vantor_MasterPanel.h"
#include "gui/foundation/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The page area of the amp section: the master, math and macro pages share one rectangle and
    one of them is shown at a time, chosen by the amp section's selector. A hidden page is also
    disabled, so it takes no input. The panel binds nothing itself. */
class Vantor_MasterMathMacroPanel : public ZuGuiBase
{
public:
    explicit Vantor_MasterMathMacroPanel (juce::ValueTree macroTree);
    ~Vantor_MasterMathMacroPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    /** The macro page reloads its names and button modes; the others follow their parameters. */
    void presetChanged();
    /** Shows page n (0 master, 1 math, 2 macro); any other value hides all three. */
    void panelButtonIsChanged (int page);

    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void resized() override;

    Vantor_MasterPanel& getMasterPage() noexcept { return masterPage; }
    Vantor_MathPanel& getMathPage() noexcept     { return mathPage; }
    Vantor_MacroPanel& getMacroPage() noexcept   { return macroPage; }

private:
    Vantor_MathPanel mathPage;
    Vantor_MacroPanel macroPage;
    Vantor_MasterPanel masterPage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MasterMathMacroPanel)
};
