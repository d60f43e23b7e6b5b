#pragma once

// Shared pieces of the icon look tests: a distinct palette for the four button colours, painting a
// look on a button the way the framework does (background, then text) with any highlighted and
// down flags, and a renderer that records the bounds and colour of every fill.

#include "../GuiTestFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace iconkit
{
// Far apart in every channel, so a probe tells them apart even after antialiasing.
const juce::Colour body (0xff2040a0), bodyOn (0xffe0a020), textOff (0xff40c060), textOn (0xffc02080);
const juce::Colour canvas (0xff000000);

inline void colourIn (juce::Button& b)
{
    b.setColour (juce::TextButton::buttonColourId, body);
    b.setColour (juce::TextButton::buttonOnColourId, bodyOn);
    b.setColour (juce::TextButton::textColourOffId, textOff);
    b.setColour (juce::TextButton::textColourOnId, textOn);
}

struct State
{
    bool toggled = false, enabled = true, highlighted = false, down = false;
    bool pressed = false;   ///< the button's own pressed state (isDown)
};

inline void apply (juce::TextButton& b, const State& s)
{
    b.setToggleState (s.toggled, juce::dontSendNotification);
    b.setEnabled (s.enabled);
    b.setState (s.pressed ? juce::Button::buttonDown : juce::Button::buttonNormal);
}

inline void paintOn (juce::Graphics& g, juce::LookAndFeel& look, juce::TextButton& b, const State& s)
{
    look.drawButtonBackground (g, b, b.findColour (juce::TextButton::buttonColourId), s.highlighted, s.down);
    look.drawButtonText (g, b, s.highlighted, s.down);
}

/** The button painted by the look over the canvas colour. */
inline juce::Image paint (juce::LookAndFeel& look, juce::TextButton& b, const State& s = {})
{
    apply (b, s);
    return guitest::render (juce::jmax (1, b.getWidth()), juce::jmax (1, b.getHeight()), canvas,
                            [&] (juce::Graphics& g) { paintOn (g, look, b, s); });
}

//==============================================================================
/** Every fill a look hands the renderer (paths, rectangles, strokes, which arrive as paths), with
    its bounds in button coordinates and the colour it was filled in. */
class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    struct Fill
    {
        juce::Rectangle<float> bounds;
        juce::Colour colour;
    };

    std::vector<Fill> fills;

    void saveState() override { saved.push_back (current); LowLevelGraphicsSoftwareRenderer::saveState(); }
    void restoreState() override
    {
        if (! saved.empty())
        {
            current = saved.back();
            saved.pop_back();
        }
        LowLevelGraphicsSoftwareRenderer::restoreState();
    }

    void setFill (const juce::FillType& f) override { current = f.colour; LowLevelGraphicsSoftwareRenderer::setFill (f); }

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        fills.push_back ({ p.getBoundsTransformed (t), current });
        LowLevelGraphicsSoftwareRenderer::fillPath (p, t);
    }

    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        fills.push_back ({ r.toFloat(), current });
        LowLevelGraphicsSoftwareRenderer::fillRect (r, replace);
    }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        fills.push_back ({ r, current });
        LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }

    void fillRectList (const juce::RectangleList<float>& list) override
    {
        fills.push_back ({ list.getBounds(), current });
        LowLevelGraphicsSoftwareRenderer::fillRectList (list);
    }

    /** The fills in one colour, in drawing order. */
    std::vector<juce::Rectangle<float>> boundsIn (juce::Colour c) const
    {
        std::vector<juce::Rectangle<float>> out;
        for (const auto& f : fills)
            if (f.colour == c)
                out.push_back (f.bounds);
        return out;
    }

private:
    juce::Colour current;
    std::vector<juce::Colour> saved;
};

/** What the look fills for the button in the state, recorded. */
inline std::vector<RecordingContext::Fill> record (juce::LookAndFeel& look, juce::TextButton& b,
                                                   const State& s = {})
{
    apply (b, s);
    juce::Image image (juce::Image::ARGB, juce::jmax (1, b.getWidth()), juce::jmax (1, b.getHeight()), true);
    RecordingContext context (image);
    {
        juce::Graphics g (context);
        paintOn (g, look, b, s);
    }
    return context.fills;
}

/** The bounds of the last fill in the colour; empty when there is none. */
inline juce::Rectangle<float> lastIn (const std::vector<RecordingContext::Fill>& fills, juce::Colour c)
{
    for (auto it = fills.rbegin(); it != fills.rend(); ++it)
        if (it->colour == c)
            return it->bounds;
    return {};
}

inline ::testing::AssertionResult near (juce::Rectangle<float> actual, juce::Rectangle<float> expected,
                                        float tolerance = 0.01f)
{
    const auto close = [tolerance] (float a, float b) { return std::abs (a - b) <= tolerance; };

    if (close (actual.getX(), expected.getX()) && close (actual.getY(), expected.getY())
        && close (actual.getWidth(), expected.getWidth()) && close (actual.getHeight(), expected.getHeight()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}

/** True when the path, fitted with kept proportions, fills the box in one direction and is centred
    in the other: the bounds lie inside the box and touch both of its opposite sides in x or in y. */
inline ::testing::AssertionResult fittedInto (juce::Rectangle<float> icon, juce::Rectangle<float> box,
                                              float tolerance = 0.02f)
{
    const auto close = [tolerance] (float a, float b) { return std::abs (a - b) <= tolerance; };
    const auto fillsX = close (icon.getX(), box.getX()) && close (icon.getRight(), box.getRight());
    const auto fillsY = close (icon.getY(), box.getY()) && close (icon.getBottom(), box.getBottom());
    const auto centred = close (icon.getCentreX(), box.getCentreX()) && close (icon.getCentreY(), box.getCentreY());

    if ((fillsX || fillsY) && centred && ! icon.isEmpty())
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "icon " << icon.toString() << " is not fitted into "
                                         << box.toString();
}
} // namespace iconkit
