#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The rotation-direction pair: "bgcolor" (default "0xff202020") across the button and a rounded
    frame, square where the buttons join, filled in the button-on colour while toggled or pressed
    and outlined in the button colour otherwise, with an inner ring under the mouse; a disabled
    button shows a faint outline only. The text "2" draws the circular arrow turning clockwise,
    "1" its mirror image, any other text no arrow. */
class ZuCLAF_RotDirButton : public ZuCLAF_Base
{
public:
    ZuCLAF_RotDirButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The arrow as drawn for a text in its box; empty for any text but "1" and "2". */
    juce::Path arrowFor (const juce::String& text, juce::Rectangle<float> box) const;

    static constexpr float cornerSize = 3.0f;

private:
    juce::Path iconPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_RotDirButton)
};
