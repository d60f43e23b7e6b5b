#pragma once

// Shared helpers of the editor tests: render components and looks off screen and probe pixels.

#include "gui/foundation/ZuCLAF_Base.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>

namespace guitest
{
/** Installs the shared base look as the process's default, as the editor does, so every font
    resolves to the embedded faces; restores the framework's own default afterwards. */
class LookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&base.get());
        juce::Typeface::clearTypefaceCache();   // no face resolved under another look survives
    }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    juce::SharedResourcePointer<ZuCLAF_Base> base;
};

/** Runs draw on a w x h ARGB image filled with background first. */
inline juce::Image render (int w, int h, juce::Colour background,
                           const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (background);
    draw (g);
    return image;
}

/** The component painted with the given look (its own look when null), children included. */
inline juce::Image snapshot (juce::Component& c, juce::LookAndFeel* look = nullptr)
{
    if (look != nullptr)
        c.setLookAndFeel (look);

    auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);

    if (look != nullptr)
        c.setLookAndFeel (nullptr);

    return image;
}

/** True when every ARGB channel differs by at most tolerance. */
inline bool sameColour (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    const auto near = [tolerance] (juce::uint8 x, juce::uint8 y)
    { return std::abs ((int) x - (int) y) <= tolerance; };

    return near (a.getAlpha(), b.getAlpha()) && near (a.getRed(), b.getRed())
        && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue());
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y,
                                           juce::Colour expected, int tolerance = 2)
{
    if (! image.getBounds().contains (x, y))
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the "
                                             << image.getWidth() << " x " << image.getHeight()
                                             << " image";

    const auto actual = image.getPixelAt (x, y);

    if (sameColour (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure()
        << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true) << ", expected "
        << expected.toDisplayString (true) << " within " << tolerance;
}

/** Pixels inside area (clipped to the image) that differ from background by more than tolerance. */
inline int inkCount (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
                     int tolerance = 8)
{
    auto count = 0;
    const auto clipped = area.getIntersection (image.getBounds());

    for (auto y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (auto x = clipped.getX(); x < clipped.getRight(); ++x)
            if (! sameColour (image.getPixelAt (x, y), background, tolerance))
                ++count;

    return count;
}

inline ::testing::AssertionResult hasInk (const juce::Image& image, juce::Rectangle<int> area,
                                          juce::Colour background, int minPixels = 1)
{
    const auto n = inkCount (image, area, background);

    if (n >= minPixels)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << n << " pixels inside " << area.toString()
                                         << " differ from the background, expected at least "
                                         << minPixels;
}

/** The smallest rectangle holding every pixel that differs from background. */
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour background,
                                       int tolerance = 8)
{
    juce::Rectangle<int> bounds;

    for (auto y = 0; y < image.getHeight(); ++y)
        for (auto x = 0; x < image.getWidth(); ++x)
            if (! sameColour (image.getPixelAt (x, y), background, tolerance))
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}
} // namespace guitest
