#pragma once

#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The oscillator mixer: under a "MIXER" strip two columns of modulatable knobs, the levels of
    oscillator 1, 2, 3 (or the sub) and the noise on the left and their pan positions on the
    right. The panel menu's "Initialize" brings back the default mix: oscillator 1 alone, all
    centred, no modulation. Message thread only. */
class Vantor_MixerPanel : public ZuGuiBase
{
public:
    Vantor_MixerPanel();
    ~Vantor_MixerPanel() override;

    static constexpr int numRows = 4;

    /** Binds the eight knobs and their modulation slots, and installs their texts. */
    void setAttachments (juce::AudioProcessorValueTreeState&);
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void panelInit() override;
    void resized() override;

    /** floor (100 v): 0.999 reads 99. */
    static juce::String levelText (double v);
    /** "C" at exactly 0.5, else "L: n" / "R: n" with n from 2 / 1 next to the centre up to 64. */
    static juce::String panText (double v);

    std::array<ZuModulatableKnob, numRows>& getLevelKnobs() noexcept { return levelKnobs; }
    std::array<ZuModulatableKnob, numRows>& getPanKnobs() noexcept   { return panKnobs; }
    juce::TextButton& getMenuButton() noexcept                      { return menuButton; }

    int headerHeight = 10;   // the title strip; the upper panel sets it before each layout

private:
    void createBgImg();

    juce::SharedResourcePointer<ZuCLAF_SvgButton> svgLook;
    juce::DrawableImage background;
    float displayScale = 1.0f;
    ZuBgComp backgroundFill;
    std::array<ZuModulatableKnob, numRows> levelKnobs { ZuModulatableKnob (2), ZuModulatableKnob (2), ZuModulatableKnob (2), ZuModulatableKnob (2) };
    std::array<ZuModulatableKnob, numRows> panKnobs { ZuModulatableKnob (2), ZuModulatableKnob (2), ZuModulatableKnob (2), ZuModulatableKnob (2) };
    juce::TextButton menuButton { "Menu" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MixerPanel)
};
