#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZuGuiBase;
class ZuCLAF_Base;

/** The header value image of a shifter panel: the unit's name over its main value in a card
    above the controls. It is rendered once per change into physical pixels and only stretched
    when painted, so a burst of value changes costs one render. Message thread only. */
class RackFxShifterHeader
{
public:
    RackFxShifterHeader (juce::String title, float titleFontFactor);

    /** Renders the card at area's size times the display scale; with the power off it holds only
        the card. Colours come from the panel's theme. */
    void render (const ZuGuiBase& panel, ZuCLAF_Base& look, juce::Rectangle<float> area, float scale, bool powerOn,
                 const juce::String& valueText);

    /** The image stretched into the area, or the empty card while there is none or the unit is off. */
    void paint (juce::Graphics&, juce::Rectangle<float> area, bool enabled, juce::Colour bodyColour);

    juce::Image image;              // null until the first render
    juce::String text;              // the value the image shows now
    int renders = 0;

private:
    juce::String title;
    float titleFontFactor;
    juce::CriticalSection lock;

    static constexpr float corner = 6.0f, pad = 0.03f, valueShare = 0.6f, titleInset = 0.035f, valueWidth = 0.7f,
                           valueFont = 0.75f, titleAlpha = 0.8f, paintCorner = 4.0f;
    static constexpr juce::uint32 valueColour = 0xffc0c0c0;

    JUCE_DECLARE_NON_COPYABLE (RackFxShifterHeader)
};
