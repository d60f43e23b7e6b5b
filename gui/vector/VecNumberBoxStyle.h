#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/Vantor_ColorTheme.h"

/** The number boxes of the vector section's centre panel (XY boxes, path times and
    multipliers, rotary-motion values): read-only boxes dragged up-down or left-right, drawn by
    the shared number-box look, with one colour scheme. */
struct VecNumberBoxStyle
{
    /** Adds nothing: sets the look, tooltip, cursor, drag style and drawing properties. */
    static void setUp (FxKnob& box, juce::LookAndFeel& look, const juce::String& tooltip, float fontsize,
                       bool valueBar, bool bipolar);
    /** The box colours at a skin mode; the value bar is the accent at `barAlpha`. */
    static void applyColours (FxKnob& box, const Vantor_ColorTheme& theme, int skinMode, float barAlpha);

    static constexpr juce::uint32 boxBg = 0xff262626, boxText = 0xffcccccc, boxOutline = 0xff606060;
    static constexpr int firstAccentEntry = 456;   // the accent of the first scheme, whatever the current one
};
