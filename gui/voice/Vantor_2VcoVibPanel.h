#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableNumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The vibrato strip under the oscillator section: a "VIBRATO" title block and a row of number
    boxes for rate, delay, fade and the depth of each oscillator. The depths of oscillators 3
    and 4 are shown only in the vector section, the one with four oscillators; hidden, they stay
    bound. The whole background is rendered once per layout or colour change into an image.
    Message thread only. */
class Vantor_2VcoVibPanel : public ZuGuiBase
{
public:
    Vantor_2VcoVibPanel();
    ~Vantor_2VcoVibPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void resized() override;
    /** Renders the background at the display's pixel scale into the image child. */
    void createBgImg();

    /** The section shown by the enclosing upper panel, 0 without one. */
    int sectionIndex() const;

    static juce::String rateText (double v);
    static juce::String timeText (double v);
    static juce::String percentText (double v);

    static constexpr int numBoxes = 7, vectorSection = 4;
    static constexpr float titleFraction = 0.148f, narrowTitleFraction = 0.12f;
    static constexpr float layoutTitleFraction = 0.15f;

    juce::DrawableImage backgroundImage;
    std::array<ZuModulatableNumbBox, numBoxes> boxes;   // rate, delay, fade, depth 1..4
    float renderedTitleFraction = 0.0f;                 // of the last rendered background

private:
    void styleBox (ZuModulatableNumbBox&, bool mapped);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_2VcoVibPanel)
};
