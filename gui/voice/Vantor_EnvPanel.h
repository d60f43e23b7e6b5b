#pragma once

#include "gui/voice/EnvDispButton.h"
#include "gui/voice/EnvUnitPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The four envelopes of the voice, stacked under an "ENVELOPE" strip: the amplifier envelope
    first, then modulation envelopes 1 to 3. Builds and binds every control when it is made.
    Message thread only. */
class Vantor_EnvPanel : public ZuGuiBase
{
public:
    explicit Vantor_EnvPanel (juce::AudioProcessorValueTreeState&);
    ~Vantor_EnvPanel() override;

    static constexpr int numUnits = 4;

    /** Nothing to do: each graph follows its knobs by itself. */
    void presetChanged();
    /** The display-mode selector changed. All four units stay in view in every mode, so this
        only lays the units out again. */
    void pageButtonIsClicked();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void panelInit() override;
    void resized() override;

    EnvUnitPanel& getUnit (int index) noexcept      { return units[(size_t) index]; }
    EnvDispButton& getDisplaySelector() noexcept    { return displaySelector; }
    juce::TextButton& getMenuButton() noexcept      { return menuButton; }
    int getDisplayMode() const noexcept             { return displayMode; }

    int headerHeight = 10;   // the title strip; the upper panel sets it before each layout

private:
    void createBgImg();

    juce::SharedResourcePointer<ZuCLAF_SvgButton> svgLook;
    float displayScale = 1.0f;
    std::array<EnvUnitPanel, numUnits> units { EnvUnitPanel (0), EnvUnitPanel (0), EnvUnitPanel (0), EnvUnitPanel (0) };
    juce::TextButton menuButton { "Menu" };
    EnvDispButton displaySelector;
    juce::DrawableImage background;
    int displayMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_EnvPanel)
};
