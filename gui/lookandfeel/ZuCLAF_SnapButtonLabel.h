#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The note-range display of the transposer's MIDI-key control: the label's text in "Medium" at a point height of 0.7 x its height. */
class ZuCLAF_SnapButtonLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_SnapButtonLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float fontFactor = 0.7f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_SnapButtonLabel)
};
