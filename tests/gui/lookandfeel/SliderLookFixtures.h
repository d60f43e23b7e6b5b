#pragma once

// Sliders set up the way the panels set them up for the knob, slider and number-box looks, and
// paints of them into images.

#include "../GuiTestFixture.h"
#include "FiniteGeometryContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace guitest
{
inline constexpr float pi = juce::MathConstants<float>::pi;

/** A rotary knob without text box over 0..1 with the given rotary arc (in units of pi). */
inline std::unique_ptr<juce::Slider> makeKnob (const juce::String& name, int w, int h, double value,
                                               float startPi = 1.25f, float endPi = 2.75f)
{
    auto s = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag,
                                             juce::Slider::NoTextBox);
    s->setName (name);
    s->setRange (0.0, 1.0);
    s->setRotaryParameters (startPi * pi, endPi * pi, true);
    s->setSize (w, h);
    s->setValue (value, juce::dontSendNotification);
    return s;
}

/** A number box: rotary drag, no text box, over the given range. */
inline std::unique_ptr<juce::Slider> makeBox (const juce::String& name, int w, int h, double lo,
                                              double hi, double value)
{
    auto s = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag,
                                             juce::Slider::NoTextBox);
    s->setName (name);
    s->setRange (lo, hi);
    s->setSize (w, h);
    s->setValue (value, juce::dontSendNotification);
    return s;
}

/** A horizontal slider without text box over 0..1. */
inline std::unique_ptr<juce::Slider> makeHorizontal (int w, int h, double value)
{
    auto s = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    s->setRange (0.0, 1.0);
    s->setSize (w, h);
    s->setValue (value, juce::dontSendNotification);
    return s;
}

inline void setColours (juce::Slider& s, std::initializer_list<std::pair<int, juce::uint32>> colours)
{
    for (const auto& [id, argb] : colours)
        s.setColour (id, juce::Colour (argb));
}

/** The slider painted by its own paint() through the look, on a transparent image. */
inline juce::Image paintWith (juce::LookAndFeel& look, juce::Slider& s)
{
    return snapshot (s, &look);
}

/** Pixels that differ between two images of one size. */
inline int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area,
                            int tolerance = 2)
{
    auto n = 0;
    const auto clipped = area.getIntersection (a.getBounds());
    for (auto y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (auto x = clipped.getX(); x < clipped.getRight(); ++x)
            if (! sameColour (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                ++n;
    return n;
}

inline int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 2)
{
    return differingPixels (a, b, a.getBounds(), tolerance);
}
} // namespace guitest
