#pragma once

#include "gui/voice/MasterMathMacroButton.h"
#include "gui/voice/Vantor_MasterMathMacroPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The amp section: a header strip whose selector ("MASTER", "MATH", "MACRO", the parameter
    synth_master_mastermathmacro) chooses which page of the master/math/macro area fills the
    body, and a menu whose "Initialize" resets the master page only. */
class Vantor_AmpPanel : public ZuGuiBase
{
public:
    explicit Vantor_AmpPanel (juce::ValueTree uiStateTree);
    ~Vantor_AmpPanel() override;

    /** Binds the pages first, then the selector, which shows the stored page at once. */
    void setAttachments (juce::AudioProcessorValueTreeState&);
    void panelButtonIsChanged (int page);
    void presetChanged();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    void panelInit() override;

    Vantor_MasterMathMacroPanel& getMasterMathMacroPanel() noexcept { return pages; }
    MasterMathMacroButton& getPageSelector() noexcept                { return selector; }
    juce::TextButton& getMenuButton() noexcept                       { return menuButton; }

    int headerHeight = 10;

private:
    void createBgImg();

    juce::SharedResourcePointer<ZuCLAF_SvgButton> svgLook;
    float displayScale = 1.0f;
    juce::DrawableImage background;
    Vantor_MasterMathMacroPanel pages;
    MasterMathMacroButton selector;
    juce::TextButton menuButton { "Menu" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_AmpPanel)
};
