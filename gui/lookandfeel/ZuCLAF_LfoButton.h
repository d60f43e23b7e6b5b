#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The LFO option toggles: a rounded frame outlined faintly in the button-on colour, filled with
    it while toggled (also while disabled) and outlined boldly under the mouse, with an icon the
    text names: a metronome ("Sync"), a crossed ring ("Phi"), x squared ("Exp"), a filled vessel
    ("Sat") or two half discs that close up while toggled ("SC"). Any other text shows the frame
    alone; "----" marks an empty slot, which never lights up or reacts to the mouse. The icon takes
    the text-on colour while toggled; a disabled button shows no icon. */
class ZuCLAF_LfoButton : public ZuCLAF_Base
{
public:
    ZuCLAF_LfoButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The icon's box: the full width, inset by a fifth of the height (whole pixels) at top and
        bottom; the "SC" plug is inset further by 6 % of that width on every side. */
    static juce::Rectangle<float> iconBox (const juce::String& text, int width, int height);

    static constexpr float cornerSize = 1.8f;
    static constexpr float outlineAlpha = 0.45f;
    static constexpr float hoverOutlineWidth = 2.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_LfoButton)
};
