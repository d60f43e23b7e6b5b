// Fine dragging: with Ctrl (or Ctrl and Alt) held, a modulatable number box and a step bar move
// in small steps that follow the pointer's movement instead of its position; Alt alone returns
// the control to its default. A table of drags against the values they leave.
#include "gui/fx/RackFxPanelFixture.h"
#include "gui/osc/OscStripStyle.h"
#include "gui/modulation/StepSeqMSlider.h"
#include "gui/foundation/WidgetTestKit.h"

#include <cmath>

namespace
{
using Mods = juce::ModifierKeys;
const Mods ctrl { Mods::leftButtonModifier | Mods::ctrlModifier };
const Mods alt { Mods::leftButtonModifier | Mods::altModifier };
const Mods ctrlAlt { Mods::leftButtonModifier | Mods::ctrlModifier | Mods::altModifier };

/** What one pixel of slow movement adds in the framework's velocity mode with our settings
    (sensitivity 1, threshold 1): the fine step. */
double fineStep (double offset)
{
    return 0.2 * (1.0 + std::sin (juce::MathConstants<double>::pi * (1.5 + offset)));
}

juce::MouseEvent event (juce::Component& c, float x, float y, Mods mods)
{
    return widgettest::mouseEvent (c, { x, y }, mods);
}

/** Press at (x, y0), move up one pixel at a time for `pixels`, release. */
void dragUp (juce::Component& target, float x, float y0, int pixels, Mods mods)
{
    target.mouseDown (event (target, x, y0, mods));
    for (int i = 1; i <= pixels; ++i)
        target.mouseDrag (event (target, x, y0 - (float) i, mods));
    target.mouseUp (event (target, x, y0 - (float) pixels, mods));
}

enum class Expect { normalDrag, fine, toDefault, toPointer };
struct Case { const char* what; Mods mods; Expect expect; };
} // namespace

TEST (FineDrag, ModulatableNumberBoxes)
{
    RackFxPanelFixture f;
    f.rack().addMidiFxItem (fxSvf, 0);
    f.rack().calcChildBounds ({ 0, 0, 1200, 200 });
    auto& box = f.rack().svfPanel.cutoffBox.valueBox;
    ASSERT_GT (box.getHeight(), 4);
    const auto& p = f.parameter ("fx_svf_cf");
    const double fullDrag = (double) box.getMouseDragSensitivity();
    constexpr int pixels = 40;

    const Case cases[] { { "plain", widgettest::leftButton, Expect::normalDrag }, { "Ctrl", ctrl, Expect::fine },
                         { "Ctrl+Alt", ctrlAlt, Expect::fine }, { "Alt", alt, Expect::toDefault } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        f.setAsHost ("fx_svf_cf", 0.3f);
        const double start = box.getValue();
        dragUp (box, 5.0f, (float) box.getHeight() - 2.0f, pixels, c.mods);
        EditorFixture::pump();
        const double moved = box.getValue() - start;
        switch (c.expect)
        {
            case Expect::normalDrag: EXPECT_NEAR (moved, pixels / fullDrag, 1.0e-3); break;
            case Expect::fine:       EXPECT_NEAR (moved, pixels * fineStep (0.033), 2.0e-4); break;
            case Expect::toDefault:  EXPECT_NEAR (box.getValue(), p.convertFrom0to1 (p.getDefaultValue()), 1.0e-4); break;
            case Expect::toPointer:  break;
        }
        EXPECT_NEAR (f.hostValue ("fx_svf_cf"), p.convertTo0to1 ((float) box.getValue()), 1.0e-4) << "the parameter follows";
    }
}

TEST (FineDrag, StepSequencerBars)
{
    EditorFixture f;
    StepSeqMSlider bars { 1 };
    bars.setAttachments (f.processor->parameters);
    bars.setBounds (0, 0, 330, 100);   // bars 10 px wide, 96 px high from y = 2
    bars.setStrtEndPos ({ 0, 16 });
    const auto& bar = bars.getBar (4);
    const float x = (float) bar.getBounds().getCentreX();
    const float pressY = 30.0f;        // well above the bar's value: a plain press jumps up to it
    constexpr int pixels = 30;
    const auto step = [&] { return (double) f.processor->parameters.getRawParameterValue ("stepseqmenv2_stepval5")->load(); };

    const Case cases[] { { "plain", widgettest::leftButton, Expect::toPointer }, { "Ctrl", ctrl, Expect::fine },
                         { "Ctrl+Alt", ctrlAlt, Expect::fine }, { "Alt", alt, Expect::toDefault } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        f.setAsHost ("stepseqmenv2_stepval5", 0.2f);
        if (c.expect == Expect::toPointer)
        {
            bars.mouseDown (event (bars, x, pressY, c.mods));
            bars.mouseUp (event (bars, x, pressY, c.mods));
            EditorFixture::pump();
            EXPECT_GT (step(), 0.6) << "a plain press sets the bar to the pointer's height";
            continue;
        }
        dragUp (bars, x, pressY, pixels, c.mods);
        EditorFixture::pump();
        if (c.expect == Expect::fine)
            EXPECT_NEAR (step() - 0.2, pixels * fineStep (0.041), 3.0 * fineStep (0.041)) << "no jump, small steps";
        else
            EXPECT_NEAR (step(), 0.5, 1.0e-6);
    }
}

TEST (FineDrag, OscillatorPhaseBoxes)
{
    // Every oscillator page sets its phase box up through the one style.
    juce::Component page;
    FxKnob box;
    juce::LookAndFeel_V4 look;
    OscStripStyle::phaseBox (page, box, look, 0.7f, 0.033, [] (int) { return juce::Colours::grey; });
    box.setBounds (0, 0, 60, 20);
    const double fullDrag = (double) box.getMouseDragSensitivity();
    const double range = box.getMaximum() - box.getMinimum();
    constexpr int pixels = 40;

    const Case cases[] { { "plain", widgettest::leftButton, Expect::normalDrag }, { "Ctrl", ctrl, Expect::fine },
                         { "Ctrl+Alt", ctrlAlt, Expect::fine } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        box.setValue (30.0, juce::dontSendNotification);
        dragUp (box, 5.0f, 18.0f, pixels, c.mods);
        const double moved = box.getValue() - 30.0;
        if (c.expect == Expect::normalDrag)
            EXPECT_NEAR (moved, pixels / fullDrag * range, 1.0);
        else
            EXPECT_NEAR (moved, std::round (pixels * fineStep (0.033) * range), 1.0) << "small steps, not the plain drag";
    }
    box.setLookAndFeel (nullptr);
}
