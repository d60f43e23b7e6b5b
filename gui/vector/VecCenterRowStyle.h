#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The colours the vector centre panel's two selector rows (mixing mode and path mode) share:
    the same dark row behind flat buttons lit in the accent colour. The rows differ only in their
    looks, captions and caption colours. */
namespace VecCenterRowStyle
{
/** A button as the row builds it, before the first colour mapping. */
void setUp (juce::TextButton& button, juce::LookAndFeel& look, juce::Colour accent, juce::Colour controlBg);

/** A button in the colours of the current scheme. */
void recolour (juce::TextButton& button, juce::Colour accent, juce::Colour textOff, juce::Colour textOn);

/** The row's own background colour, which the look fills behind the buttons. */
juce::Colour rowBackground();
} // namespace VecCenterRowStyle
