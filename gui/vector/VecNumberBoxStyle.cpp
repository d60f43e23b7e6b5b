/*
 * Configures an FxKnob as a number box through slider settings, colour ids and named properties.
 * setUp fixes its behaviour and look, while applyColours depends on the skin mode and is the part
 * to repeat when that changes.
 */
#include "gui/vector/VecNumberBoxStyle.h"

void VecNumberBoxStyle::setUp (FxKnob& box, juce::LookAndFeel& look, const juce::String& tooltip, float fontsize,
                               bool valueBar, bool bipolar)
{
    box.setLookAndFeel (&look);
    box.setTooltip (tooltip);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.getProperties().set ("barflag", valueBar ? 1 : 0);
    // The property is only added, never cleared: a second call with bipolar false leaves an
    // earlier 1 in place.
    if (bipolar)
        box.getProperties().set ("dispbipolar", 1);
    box.getProperties().set ("maxval", 1.0);
    box.getProperties().set ("fontsize", fontsize);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

void VecNumberBoxStyle::applyColours (FxKnob& box, const Vantor_ColorTheme& theme, int skinMode, float barAlpha)
{
    box.setColour (juce::Slider::backgroundColourId, juce::Colour (boxBg));
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colour (boxText));
    // Alpha 0 makes the thumb colour fully transparent.
    box.setColour (juce::Slider::thumbColourId, theme.getEntry (firstAccentEntry).withAlpha (0.0f));
    box.setColour (juce::Slider::trackColourId, theme.getColour (Theme::accent, skinMode).withAlpha (barAlpha));
    box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (boxOutline));
    // This entry is read without the skin mode, so the highlight stays the same while the track
    // colour follows the mode.
    box.setColour (juce::Slider::textBoxHighlightColourId, theme.getEntry (firstAccentEntry));
    box.setColour (juce::Slider::textBoxBackgroundColourId, theme.getColour (Theme::numberBoxBg, skinMode));
    box.repaint();
}
