// The step bars and the two-value range attachment against the real processor's parameters:
// sweeps inside the window, randomise / reset / shifts, and the start/end thumbs both ways.
#include "gui/EditorFixture.h"
#include "gui/modulation/StepSeqMSlider.h"
#include "gui/foundation/TwoValueSliderAttachment.h"
#include "gui/foundation/WidgetTestKit.h"

namespace
{
using widgettest::leftButton;

// Bars count from zero and step parameters from one, so bar 4 writes step 5. The window is half
// open: { 4, 12 } covers bars 4 to 11, which are steps 5 to 12. The unit number counts from zero
// too, so unit 1 owns the stepseqmenv2 parameters.
struct StepBars : ::testing::Test
{
    StepBars()
    {
        bars.setAttachments (f.processor->parameters);
        bars.setBounds (0, 0, 330, 100);   // bars 10 px wide from x = 4, 96 px high from y = 2
        bars.setStrtEndPos ({ 4, 12 });
    }

    float step (int k) const { return f.processor->parameters.getRawParameterValue ("stepseqmenv2_stepval" + juce::String (k))->load(); }
    void setStep (int k, float v) { f.setAsHost ("stepseqmenv2_stepval" + juce::String (k), v); }
    juce::MouseEvent at (int x, int y) { return widgettest::mouseEvent (bars, { (float) x, (float) y }, leftButton); }
    int barCentreX (int index) { return bars.getBar (index).getBounds().getCentreX(); }

    // Declared first so that it outlives the bars, which are attached to its processor's
    // parameters.
    EditorFixture f;
    StepSeqMSlider bars { 1 };
};

TEST_F (StepBars, WindowDecidesWhichBarsTakeInput)
{
    for (int i = 0; i < StepSeqMSlider::numBars; ++i)
        EXPECT_EQ (bars.getBar (i).isEnabled(), i >= 4 && i < 12) << i;

    EXPECT_EQ (bars.getSliderAtLocation ({ barCentreX (3), 50 }), nullptr);
    EXPECT_EQ (bars.getSliderAtLocation ({ barCentreX (4), 50 }), &bars.getBar (4));

    // A sweep from bar 5 far to the right sets every enabled bar passed and never a disabled one.
    const float before = step (13);
    // At y = 20 the mouse is 78 of the 96 pixels up a bar, about 0.81, hence the limit of 0.7
    // below. The drags go on past bar 11, the last enabled one, to x = 320 in the last bar.
    bars.mouseDown (at (barCentreX (4), 20));
    for (int i = 5; i < 16; ++i)
        bars.mouseDrag (at (barCentreX (i), 20));
    bars.mouseDrag (at (320, 20));
    bars.mouseUp (at (320, 20));
    EditorFixture::pump();

    for (int k = 5; k <= 12; ++k)
        EXPECT_GT (step (k), 0.7f) << "step " << k;
    EXPECT_FLOAT_EQ (step (13), before);

    // A press on a disabled bar does nothing.
    bars.mouseDown (at (barCentreX (20), 90));
    bars.mouseUp (at (barCentreX (20), 90));
    EditorFixture::pump();
    // Bar 20 is step 21. Had the press at y = 90 counted, the value would have dropped to about
    // 0.08.
    EXPECT_FLOAT_EQ (step (21), 0.5f);
}

// Type 0 randomises and type 1 resets to 0.5. Steps 4 and 13 lie just outside the window and hold
// values of their own, so a write one bar too far at either end shows up.
TEST_F (StepBars, ResetRandomiseAndShiftsWorkOnTheWindowOnly)
{
    setStep (4, 0.1f);
    setStep (13, 0.2f);
    bars.rndRstStepValues (0, 1.0f);
    // Two steps are watched because one random value could happen to land on 0.5.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return step (5) != 0.5f || step (6) != 0.5f; }));
    EXPECT_FLOAT_EQ (step (4), 0.1f);
    EXPECT_FLOAT_EQ (step (13), 0.2f);

    bars.rndRstStepValues (1, 1.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return step (5) == 0.5f && step (12) == 0.5f; }));
    EXPECT_FLOAT_EQ (step (13), 0.2f);

    // Types 0 and 1 rotate the values left and right, the one pushed out coming back at the other
    // end. Types 2 and 3 raise and lower them by 0.01 and stop at the limits, so 0.995 becomes 1.0
    // and not 1.005.
    struct Case { int type; std::array<float, 3> in, out; };
    const Case cases[] {
        { 0, { 0.1f, 0.2f, 0.3f }, { 0.2f, 0.3f, 0.1f } },
        { 1, { 0.1f, 0.2f, 0.3f }, { 0.3f, 0.1f, 0.2f } },
        { 2, { 0.995f, 0.5f, 0.0f }, { 1.0f, 0.51f, 0.01f } },
        { 3, { 0.005f, 0.5f, 1.0f }, { 0.0f, 0.49f, 0.99f } },
    };
    for (const auto& c : cases)
    {
        for (int j = 0; j < 3; ++j)
            setStep (5 + j, c.in[(size_t) j]);
        // The range is half open as well: bars 4 to 6, the three steps set above.
        bars.stepShift (c.type, { 4, 7 });
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (step (5) - c.out[0]) < 1.0e-4f; })) << c.type;
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR (step (5 + j), c.out[(size_t) j], 1.0e-4f) << "type " << c.type << " step " << 5 + j;
        EXPECT_FLOAT_EQ (step (4), 0.1f);
    }
}

// The text colour is opaque on every fourth bar only, starting with bar 0, in either polarity.
TEST_F (StepBars, PolarityChangesTheLookNotTheValues)
{
    setStep (6, 0.3f);
    bars.updatePolarity (true);
    EXPECT_EQ ((int) bars.getBar (5).getProperties()["isbi"], 1);
    EXPECT_FLOAT_EQ (step (6), 0.3f);
    for (int i = 0; i < StepSeqMSlider::numBars; ++i)
        EXPECT_EQ (bars.getBar (i).findColour (juce::Slider::textBoxTextColourId).isTransparent(), i % 4 != 0) << i;
}

TEST (TwoValueSliderAttachment, BindsBothThumbsBothWays)
{
    EditorFixture f;
    juce::Slider range (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    auto& state = f.processor->parameters;
    const auto raw = [&] (const char* id) { return state.getRawParameterValue (id)->load(); };

    auto attachment = std::make_unique<TwoValueSliderAttachment> (state, "stepseqmenv1_strt", "stepseqmenv1_end", range);
    EXPECT_EQ (range.getMinValue(), 0.0);
    EXPECT_EQ (range.getMaxValue(), 15.0);

    range.setMinValue (4.0, juce::sendNotificationSync);
    range.setMaxValue (11.0, juce::sendNotificationSync);
    EXPECT_EQ (raw ("stepseqmenv1_strt"), 4.0f);
    EXPECT_EQ (raw ("stepseqmenv1_end"), 11.0f);

    // An automated end below the start pulls the minimum thumb; the start parameter is not written.
    f.setAsHost ("stepseqmenv1_end", state.getParameter ("stepseqmenv1_end")->convertTo0to1 (2.0f));
    // The end moves to 2 while the start is 4. The thumbs cannot cross, so both show 2, yet the
    // start parameter keeps its 4.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return range.getMaxValue() == 2.0 && range.getMinValue() == 2.0; }));
    EXPECT_EQ (raw ("stepseqmenv1_strt"), 4.0f);

    // A change from another thread arrives on the message thread.
    std::thread ([&] { state.getParameter ("stepseqmenv1_end")->setValueNotifyingHost (state.getParameter ("stepseqmenv1_end")->convertTo0to1 (20.0f)); }).join();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return range.getMaxValue() == 20.0; }));

    // Without the attachment the slider moves alone: the thumb goes to 25 and the parameter stays
    // at 20.
    attachment.reset();
    range.setMaxValue (25.0, juce::sendNotificationSync);
    EXPECT_EQ (raw ("stepseqmenv1_end"), 20.0f);
}
} // namespace
