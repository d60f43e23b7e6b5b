#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_WaveformButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The LFO waveform selector: eight joined radio buttons with the wave icons, bound to the
    waveform parameter through a hidden slider. A click writes the button's index; a parameter
    change lights the matching button on the next message-loop turn. */
class LFO_WaveformButton : public ZuGuiBase
{
public:
    static constexpr int numButtons = 8;
    static const juce::StringArray waveNames;

    LFO_WaveformButton();
    ~LFO_WaveformButton() override;

    void setAttachment (juce::AudioProcessorValueTreeState&, const juce::String& paramId);

    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void updateCompColor() override;
    void handleAsyncUpdate() override;

    int getWaveIndex() const noexcept { return waveIndex; }
    MappableButton& getWaveButton (int i) { return buttons[(size_t) juce::jlimit (0, numButtons - 1, i)]; }
    juce::Slider& getHiddenSlider() noexcept { return hiddenSlider; }

private:
    void startOwnerRedraw();
    void lightButton (int index);

    juce::SharedResourcePointer<ZuCLAF_WaveformButton> look;
    int waveIndex = 0;
    std::array<MappableButton, numButtons> buttons;
    juce::Slider hiddenSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFO_WaveformButton)
};
