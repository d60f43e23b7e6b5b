// A knob shows the same pixels for the same value, whatever part of the window was repainted
// with it. The window's peer paints each frame into an image that starts at the top-left corner
// of that frame's dirty area, so a knob is drawn at another offset from frame to frame; drawn
// straight into it, an anti-aliased edge came out a level lighter or darker at some offsets, and
// a knob turned by the host and back kept the edge of the frame that drew it last.
#include "gui/EditorFixture.h"
#include "gui/lookandfeel/ZuCLAF_Knob2.h"
#include "gui/lookandfeel/ZuCLAF_Knob2_flat.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/voice/Vantor_FilterPanel.h"

#include <functional>
#include <vector>

namespace
{
/** The window as the screen shows it, repainted frame by frame the way the framework's peer on
    Linux does: each frame renders the dirty areas into an image whose origin is the top-left
    corner of their bounds, and only those areas reach the screen. */
class WindowFrames
{
public:
    explicit WindowFrames (juce::Component& c)
        : top (c), screen (juce::Image::RGB, c.getWidth(), c.getHeight(), true)
    {
    }

    void frame (const juce::RectangleList<int>& dirty)
    {
        const auto total = dirty.getBounds().getIntersection (screen.getBounds());
        if (total.isEmpty())
            return;

        juce::Image image (juce::Image::RGB, total.getWidth(), total.getHeight(), true);
        juce::RectangleList<int> local (dirty);
        local.offsetAll (-total.getX(), -total.getY());
        {
            juce::LowLevelGraphicsSoftwareRenderer context (image, -total.getPosition(), local);
            juce::Graphics g (context);
            top.paintEntireComponent (g, true);
        }

        juce::Graphics onScreen (screen);
        for (const auto& r : dirty)
            onScreen.drawImage (image, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                                r.getX() - total.getX(), r.getY() - total.getY(), r.getWidth(), r.getHeight());
    }

    void wholeFrame() { frame (juce::RectangleList<int> (screen.getBounds())); }

    /** The dirty area a repaint of the whole of `c` gives the window. */
    juce::Rectangle<int> areaOf (juce::Component& c) const { return top.getLocalArea (&c, c.getLocalBounds()); }

    juce::Component& top;
    juce::Image screen;
};

/** Pixels of `a` that differ from `b` inside `area`, with the first one found. */
struct Difference
{
    int count = 0;
    juce::Point<int> first;
};

Difference differences (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    Difference d;
    area = area.getIntersection (a.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y) && d.count++ == 0)
                d.first = { x, y };
    return d;
}

/** Every knob the two modulatable-knob looks draw in the visible panels inside `root`. */
std::vector<juce::Slider*> knobsOfTheLooks (juce::Component& root)
{
    std::vector<juce::Slider*> found;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (! c.isVisible() || c.getWidth() <= 0 || c.getHeight() <= 0)
            return;
        if (auto* s = dynamic_cast<juce::Slider*> (&c);
            s != nullptr && (dynamic_cast<ZuCLAF_Knob2*> (&s->getLookAndFeel()) != nullptr
                             || dynamic_cast<ZuCLAF_Knob2_flat*> (&s->getLookAndFeel()) != nullptr))
            found.push_back (s);
        for (auto* child : c.getChildren())
            walk (*child);
    };
    for (auto* child : root.getChildren())
        walk (*child);
    return found;
}
} // namespace

TEST (KnobRepaintPixels, AKnobShowsTheSamePixelsWhateverFramesDrewItOnTheWay)
{
    for (const float scale : { 1.0f, 1.25f, 2.0f })
    {
        SCOPED_TRACE ("editor scale " + juce::String (scale));
        EditorFixture f;
        auto& editor = *f.editor;
        editor.setSize (juce::roundToInt (1204.0f * scale), juce::roundToInt (750.0f * scale));
        EditorFixture::pump (200);

        // The host turns the first resonance up and back; the knob repaints alone each time.
        auto& resonance = editor.getMainPanel()->getUpperPanel().getFilterPanel().strip1.resoKnob.slider;
        f.setAsHost ("synth_filter1_reso", 0.05f);
        WindowFrames window (editor);
        window.wholeFrame();
        const auto first = window.screen.createCopy();
        const auto knobArea = window.areaOf (resonance);

        f.setAsHost ("synth_filter1_reso", 0.95f);
        window.frame (knobArea);
        EXPECT_GT (differences (window.screen, first, knobArea).count, 50) << "the knob did not turn";
        f.setAsHost ("synth_filter1_reso", 0.05f);
        window.frame (knobArea);
        // At other scales the filter panel's background image is resampled, and the framework's
        // resampler comes out a level off in the last column of a dirty area; the knob does not
        // draw that, so there the knob's own pixels are compared.
        const auto compared = scale == 1.0f ? window.screen.getBounds() : knobArea.reduced (1);
        const auto back = differences (window.screen, first, compared);
        EXPECT_EQ (back.count, 0) << "first at " << back.first.toString();

        // Any knob of the looks, repainted alone, shows what a frame of the whole window showed.
        const auto knobs = knobsOfTheLooks (editor);
        EXPECT_GT (knobs.size(), 20u);
        for (auto* knob : knobs)
        {
            const auto area = window.areaOf (*knob);
            window.frame (area);
            const auto d = differences (window.screen, first, area.reduced (1));
            EXPECT_EQ (d.count, 0) << knob->getName() << " at " << area.toString() << ", first at " << d.first.toString();
        }
    }
}
