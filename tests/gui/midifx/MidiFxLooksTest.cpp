// The MIDI-effect looks: the geometry and texts that panels rely on, checked by pixel probes on
// widgets set up as the panels set them up.

#include "../GuiTestFixture.h"
#include "../lookandfeel/SliderLookFixtures.h"

#include "gui/lookandfeel/MidiFxButtonPainting.h"
#include "gui/lookandfeel/MidiFxLabelPainting.h"
#include "gui/lookandfeel/ZuCLAF_ArpNumbBox.h"
#include "gui/lookandfeel/ZuCLAF_ArpStepButton.h"
#include "gui/lookandfeel/ZuCLAF_LockButton2.h"
#include "gui/lookandfeel/ZuCLAF_MidiFxKnob.h"
#include "gui/lookandfeel/ZuCLAF_NoteEchoOnOffButton.h"
#include "gui/lookandfeel/ZuCLAF_TuneMSlider.h"

namespace guitest
{
namespace
{
// Paints single widgets into images with one look each and compares pixels with plain, widely
// separated colours, so a small tolerance is enough to tell a bar or fill from its background. The
// looks take their input from the widget's colours, properties, name, value and enabled state,
// which a test sets before it calls snapshot. The two geometry tests paint nothing and call the
// layout and text helpers directly.
const juce::Colour black { 0xff000000 };
const juce::Colour red { 0xffff0000 };
const juce::Colour green { 0xff00ff00 };
const juce::Colour white { 0xffffffff };

// Adds nothing to LookTest but a suite name. The geometry tests carry another name because
// GoogleTest does not allow TEST and TEST_F to share one suite.
class MidiFxLooks : public LookTest {};

TEST (MidiFxLookGeometry, LockIconAreaFollowsReduceOnlyWhenPresentAndSensible)
{
    struct Case { const char* reduce; float expectedHeight; };
    // The property is a share of the inset icon area, taken off each side: the 30 px button leaves
    // 28 after the 1 px inset, and 0.13 of 28 is 3.64.
    const Case cases[] = {
        { nullptr, 28.0f },      // no property: only the 1 px inset
        { "0.13", 20.72f },      // 28 - 2 x 3.64
        { "abc", 28.0f },        // not a number reads 0: no inset
        { "0.5", 0.0f },         // half the area from each side leaves nothing
        { "-2", 28.0f },         // a negative inset would grow the icon past the button
    };

    for (const auto& c : cases)
    {
        juce::TextButton b ("Lock");
        b.setSize (40, 30);
        // A null entry leaves the property unset, which is a separate case from a text that reads
        // 0.
        if (c.reduce != nullptr)
            b.getProperties().set ("reduce", c.reduce);
        EXPECT_NEAR (MidiFxButtonPainting::reducibleIconArea (b).getHeight(), c.expectedHeight, 1.0e-4f)
            << (c.reduce != nullptr ? c.reduce : "absent");
    }
}

TEST (MidiFxLookGeometry, SignedWholeValueTexts)
{
    struct Case { const char* text; const char* suffix; const char* expected; };
    // The number is rounded down, not towards zero, so -0.5 gives -1. The plus sign depends on the
    // value before rounding: 0.5 is above zero and becomes "+0", while a plain 0 or a text that is
    // no number gets no sign.
    const Case cases[] = {
        { "2", " oct", "+2 oct" },   { "0", " oct", "0 oct" },    { "-1", " oct", "-1 oct" },
        { "1.7", " oct", "+1 oct" }, { "-0.5", " oct", "-1 oct" }, { "0.5", " oct", "+0 oct" },
        { "xyz", " oct", "0 oct" },  { "12", " st", "+12 st" },    { "-1", " st", "-1 st" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (MidiFxLabelPainting::signedWhole (c.text, c.suffix), juce::String (c.expected)) << c.text;
}

TEST_F (MidiFxLooks, SemitoneStepFillsItsCellAndLabelsSixCellsTowardsTheCentre)
{
    // Declared before the slider, the look is released after it, so the slider cannot outlive a
    // look it still points to.
    juce::SharedResourcePointer<ZuCLAF_TuneMSlider> look;
    juce::Slider s (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
    // 25 values share the 250 px height, so value v fills the cell from y = (24 - v) x 10: 24
    // covers 0 to 10, and 12 covers 120 to 130.
    s.setRange (0.0, 24.0, 1.0);
    s.setSize (20, 250);    // cells of 10 px
    setColours (s, { { juce::Slider::backgroundColourId, 0xff000000 },
                     { juce::Slider::thumbColourId, 0xffff0000 },
                     { juce::Slider::textBoxTextColourId, 0xff00ff00 },
                     { juce::Slider::textBoxOutlineColourId, 0x00000000 } });   // as the lanes set it

    s.setValue (24.0);
    auto image = snapshot (s, &look.get());
    EXPECT_TRUE (pixelIs (image, 10, 5, red, 8)) << "the top cell is +12";
    // With the top cell filled, the label belongs six cells lower, at y = 60 to 70. The clipped
    // image has its own origin, so the area searched starts at 0 again.
    EXPECT_TRUE (hasInk (image.getClippedImage ({ 0, 60, 20, 10 }), { 0, 0, 20, 10 }, black, 3))
        << "the label sits on cell 6";
    EXPECT_EQ (inkCount (image, { 0, 200, 20, 50 }, black, 60), 0) << "nothing green near the bottom";

    s.setValue (12.0);
    image = snapshot (s, &look.get());
    EXPECT_TRUE (pixelIs (image, 10, 125, red, 8)) << "the centre cell is 0";

    // The value stays at 12, so a fill or label still drawn for it would count as ink.
    s.setEnabled (false);
    image = snapshot (s, &look.get());
    EXPECT_EQ (inkCount (image, image.getBounds(), black), 0) << "a disabled step shows only its background";
}

TEST_F (MidiFxLooks, ArpNumberBoxBars)
{
    juce::SharedResourcePointer<ZuCLAF_ArpNumbBox> look;
    struct Case { int bipolar; double maxval; double value; int leftInk, centreLeftInk, centreRightInk, rightInk; };
    // probes at x = 5, 45, 55 and 95 of a 100 px box; 1 = bar colour, 0 = box colour
    const Case cases[] = {
        { 1, 12.0, -12.0, 1, 1, 0, 0 },   // -maxval: left edge to centre line
        { 1, 12.0, 12.0, 0, 0, 1, 1 },    // +maxval: centre line to the right
        { 1, 12.0, 0.0, 0, 0, 0, 0 },     // zero draws no bar
        { 0, 1.0, -0.5, 0, 0, 0, 0 },     // a unipolar bar never has negative width
        { 0, 0.0, 0.5, 1, 1, 0, 0 },      // a maximum of 0 counts as 1
        { 0, -3.0, 0.5, 1, 1, 0, 0 },     // so does a negative one
        { 0, 1.0, 5.0, 1, 1, 1, 1 },      // past the maximum the bar stops at the box edge
    };
    for (const auto& c : cases)
    {
        // The slider range is far wider than the bar's maximum, so the slider does not limit a
        // value such as 5.0 and the look itself has to stop the bar at the edge.
        auto s = makeBox ("Transpose", 100, 20, -100.0, 100.0, c.value);
        s->getProperties().set ("barflag", 1);
        s->getProperties().set ("bipolar", c.bipolar);
        s->getProperties().set ("maxval", c.maxval);
        s->getProperties().set ("fontsize", 0.0);
        setColours (*s, { { juce::Slider::backgroundColourId, 0xff000000 },
                          { juce::Slider::textBoxBackgroundColourId, 0xff0000ff },
                          { juce::Slider::thumbColourId, 0xffff0000 } });
        const auto image = snapshot (*s, &look.get());
        const int xs[] = { 5, 45, 55, 95 };
        const int expected[] = { c.leftInk, c.centreLeftInk, c.centreRightInk, c.rightInk };
        // The box is blue and the background black, so both fail the red match even with a
        // tolerance of 40.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (sameColour (image.getPixelAt (xs[i], 10), red, 40), expected[i] == 1)
                << "bipolar " << c.bipolar << " maxval " << c.maxval << " value " << c.value << " x " << xs[i];
    }
}

TEST_F (MidiFxLooks, StepButtonsFillOnlyWhileEnabledAndOn)
{
    juce::SharedResourcePointer<ZuCLAF_ArpStepButton> arpLook;
    juce::SharedResourcePointer<ZuCLAF_NoteEchoOnOffButton> echoLook;
    struct Case { juce::LookAndFeel* look; const char* text; bool enabled, on; bool centreFilled; };
    const Case cases[] = {
        { &arpLook.get(), "OnOff", true, true, true },
        { &arpLook.get(), "OnOff", false, true, false },   // disabled and on: stroked, not filled
        { &arpLook.get(), "OnOff", true, false, false },
        { &arpLook.get(), "Lock", false, true, false },    // other texts add nothing
        { &echoLook.get(), "1", true, true, true },
        { &echoLook.get(), "1", true, false, false },
    };
    for (const auto& c : cases)
    {
        juce::TextButton b (c.text);
        b.setSize (60, 30);
        b.setClickingTogglesState (true);
        b.setToggleState (c.on, juce::dontSendNotification);
        b.setEnabled (c.enabled);
        // The background arrives as a hex text in a property rather than as a colour id. A probe
        // that is still black therefore means nothing was drawn over it there.
        b.getProperties().set ("bgcolor", "ff000000");
        b.setColour (juce::TextButton::buttonOnColourId, red);
        b.setColour (juce::TextButton::buttonColourId, green);
        const auto image = snapshot (b, c.look);
        // Anything other than the background counts as filled, so the test does not fix which
        // colour or gradient the look uses. The probe lies inside the button, where a stroked
        // outline does not reach.
        EXPECT_EQ (! sameColour (image.getPixelAt (20, 15), black, 20), c.centreFilled)
            << c.text << " enabled " << c.enabled << " on " << c.on;
    }
}

TEST_F (MidiFxLooks, KnobNamedDashesDrawsLikeADisabledKnob)
{
    juce::SharedResourcePointer<ZuCLAF_MidiFxKnob> look;
    // Every call builds a new knob with the same size, value and colours, so two images can differ
    // only through the name and the enabled state.
    const auto paint = [&] (const char* name, bool enabled)
    {
        auto s = makeKnob (name, 60, 80, 0.3);
        s->getProperties().set ("valDispFlag", 1);
        s->setEnabled (enabled);
        setColours (*s, { { juce::Slider::backgroundColourId, 0xff000000 },
                          { juce::Slider::thumbColourId, 0xffb4b4b4 },
                          { juce::Slider::textBoxTextColourId, 0xffdddddd } });
        return snapshot (*s, &look.get());
    };
    const auto dashes = paint ("----", true);
    const auto disabled = paint ("Oct", false);
    const auto active = paint ("Oct", true);
    // The two knobs have different names, so a name drawn on either would break the match. ASSERT
    // ends the test at the first differing pixel instead of reporting up to 4800 of them.
    for (auto y = 0; y < 80; ++y)
        for (auto x = 0; x < 60; ++x)
            ASSERT_EQ (dashes.getPixelAt (x, y), disabled.getPixelAt (x, y)) << x << ", " << y;
    EXPECT_TRUE (pixelIs (disabled, 30, 30, juce::Colour (0xff454545), 4)) << "grey body without gradient";
    // Without this check, a look that painted every knob grey would pass the comparison above.
    EXPECT_FALSE (sameColour (active.getPixelAt (30, 30), juce::Colour (0xff454545), 10));
}
} // namespace
} // namespace guitest
