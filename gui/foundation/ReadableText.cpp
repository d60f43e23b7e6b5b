/*
 * Measures the contrast of two colours and, where a text colour falls short on one or two
 * backgrounds, mixes it in steps of a twentieth towards white or black until it suffices. A text
 * colour that already suffices comes back unchanged, with its transparency; a mixed one is opaque.
 */
#include "gui/foundation/ReadableText.h"

#include <algorithm>
#include <cmath>

namespace ReadableText
{
double contrast (juce::Colour a, juce::Colour b) noexcept
{
    const auto luminance = [] (juce::Colour c)
    {
        const auto lin = [] (juce::uint8 v)
        {
            const double x = v / 255.0;
            return x <= 0.04045 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin (c.getRed()) + 0.7152 * lin (c.getGreen()) + 0.0722 * lin (c.getBlue());
    };
    const double la = luminance (a), lb = luminance (b);
    // The 0.05 keeps the division defined for black: white on black gives 1.05 / 0.05 = 21, equal
    // colours give 1.
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

juce::Colour on (juce::Colour background, juce::Colour text, double minimum) noexcept
{
    const auto ground = background.withAlpha (1.0f);
    // Translucent text is judged as it will look, blended over the opaque ground.
    const auto drawn = ground.overlaidWith (text);
    if (contrast (drawn, ground) >= minimum)
        return text;

    // Away from the background, towards whichever end of the scale gives more contrast.
    const auto end = contrast (juce::Colours::white, ground) >= contrast (juce::Colours::black, ground)
                       ? juce::Colours::white : juce::Colours::black;
    // Step 20 would be the end colour itself, which is returned below even if it misses the
    // minimum.
    for (int step = 1; step < 20; ++step)
        if (const auto c = drawn.interpolatedWith (end, (float) step / 20.0f); contrast (c, ground) >= minimum)
            return c;
    return end;
}
juce::Colour onBoth (juce::Colour ground, juce::Colour otherGround, juce::Colour text, double minimum) noexcept
{
    // The second ground is taken as lying over the first, so a translucent one is judged as the
    // blend.
    const auto a = ground.withAlpha (1.0f), b = a.overlaidWith (otherGround);
    const auto drawn = a.overlaidWith (text);
    const auto worst = [a, b] (juce::Colour c) { return std::min (contrast (c, a), contrast (c, b)); };
    if (worst (drawn) >= minimum)
        return text;

    // Whichever way reaches the contrast in fewer steps; failing both, the better end.
    for (int step = 1; step <= 20; ++step)
        for (const auto end : { juce::Colours::white, juce::Colours::black })
            if (const auto c = drawn.interpolatedWith (end, (float) step / 20.0f); worst (c) >= minimum)
                return c;
    return worst (juce::Colours::white) >= worst (juce::Colours::black) ? juce::Colours::white : juce::Colours::black;
}
} // namespace ReadableText
