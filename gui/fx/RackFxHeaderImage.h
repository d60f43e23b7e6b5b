#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ZuCLAF_Base;

/** The header image of the effect panels that show their values in it (the delays and the two
    comb filters): the display body, and while the unit is on its title over a band of values,
    framed in black. It is drawn at the display's pixel scale, away from paint. */
namespace RackFxHeaderImage
{
/** Proportions of the image, as shares of its pixel width or height. */
struct Style
{
    float corner, pad, valueShare, titleInset, titleFont;
};

/** Where the values go, in image pixels: the band under the title, inset by the pad. */
struct ValueBand
{
    int x, width;
    float y, height;
};

struct Colours
{
    juce::Colour panel, body, title;
};

/** Renders the image of `area` at `scale` (at least 1 x 1 pixel); `drawValues` draws into the
    value band, only while `on`. */
juce::Image render (juce::Rectangle<float> area, float scale, bool on, const Style&, const Colours&,
                    ZuCLAF_Base& look, const juce::String& title,
                    const std::function<void (juce::Graphics&, const ValueBand&)>& drawValues);
}
