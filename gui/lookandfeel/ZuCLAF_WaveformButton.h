#pragma once

#include "gui/modulation/LfoWavePath.h"
#include "gui/foundation/ZuCLAF_Base.h"

/** The LFO wave selector's eight buttons: a rounded frame (square where the button joins its
    neighbours), filled in the button-on colour while toggled and outlined in it under the mouse,
    and the LFO wave icon whose name the text gives ("Sin", "Tri", "ExpLog", "Up", "UpC1",
    "UpDown", "RectUp", "Rnd"; any other text the first), stroked in the text-on colour while
    toggled and in the text-off colour otherwise, brighter under the mouse. A disabled button
    draws nothing.

    The stroke grows with the button height; it is worked out from the height of the button being
    drawn at every paint, so buttons of different heights never borrow each other's width. */
class ZuCLAF_WaveformButton : public ZuCLAF_Base
{
public:
    ZuCLAF_WaveformButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    static float strokeWidth (float height);
    /** The icon's box: inset by a fifth of the height, truncated to whole pixels. */
    static juce::Rectangle<int> iconBox (int width, int height);
    int waveIndex (const juce::String& text) const;

    static constexpr float cornerSize = 1.5f;
    static constexpr float hoverBrightening = 0.7f;

private:
    juce::SharedResourcePointer<LfoWavePath> wavePaths;
    const juce::StringArray waveNames { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_WaveformButton)
};
