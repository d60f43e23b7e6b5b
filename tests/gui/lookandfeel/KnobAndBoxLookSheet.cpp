/*
 * Builds sliders in chosen states, paints them with twelve looks and writes the result as a PNG to
 * the path in VANTOR_LOOK_SHEET. The pictures share one x/y cursor: place colours a slider, paints
 * it, draws the picture at the cursor and moves the cursor on. Between groups the code sets x back
 * to 4 and adds 72 to y, so the order of the blocks is the layout of the sheet. The assertions
 * cover the path and the writing of the file, not what the pictures show.
 */
#include "SliderLookFixtures.h"

#include "gui/lookandfeel/ZuCLAF_FlatKnob.h"
#include "gui/lookandfeel/ZuCLAF_FlatKnob2.h"
#include "gui/lookandfeel/ZuCLAF_Knob2.h"
#include "gui/lookandfeel/ZuCLAF_Knob2_flat.h"
#include "gui/lookandfeel/ZuCLAF_ModKnob.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox2.h"
#include "gui/lookandfeel/ZuCLAF_NumbBoxNoBg.h"
#include "gui/lookandfeel/ZuCLAF_PnameNumbBox.h"
#include "gui/lookandfeel/ZuCLAF_PwHoriSlider.h"
#include "gui/lookandfeel/ZuCLAF_VecXyNumbBox.h"
#include "gui/lookandfeel/ZuCLAF_WaveMorphSlider.h"

// Not a check: paints each knob, slider and number-box look in a few states into one PNG, at
// twice the size, for a person to look at after changing a look. Run it with
//   VANTOR_LOOK_SHEET=/tmp/looks.png vantor_gui_tests --gtest_also_run_disabled_tests
//       --gtest_filter='*KnobAndBoxLookSheet*'
namespace { using KnobAndBoxLookSheet = guitest::LookTest; }

// GoogleTest skips names that begin with DISABLED_, so an ordinary run neither needs the variable
// nor writes a file.
TEST_F (KnobAndBoxLookSheet, DISABLED_WritesEveryLookInAFewStatesIntoOnePng)
{
    const auto target = juce::SystemStats::getEnvironmentVariable ("VANTOR_LOOK_SHEET", {});
    ASSERT_TRUE (target.isNotEmpty()) << "set VANTOR_LOOK_SHEET to the PNG to write";

    juce::SharedResourcePointer<ZuCLAF_Knob2> knob;
    juce::SharedResourcePointer<ZuCLAF_Knob2_flat> flat;
    juce::SharedResourcePointer<ZuCLAF_ModKnob> mod;
    juce::SharedResourcePointer<ZuCLAF_FlatKnob> flatKnob;
    juce::SharedResourcePointer<ZuCLAF_FlatKnob2> flatKnob2;
    juce::SharedResourcePointer<ZuCLAF_WaveMorphSlider> wave;
    juce::SharedResourcePointer<ZuCLAF_PwHoriSlider> pw;
    juce::SharedResourcePointer<ZuCLAF_NumbBox> box;
    juce::SharedResourcePointer<ZuCLAF_NumbBoxNoBg> boxNoBg;
    juce::SharedResourcePointer<ZuCLAF_NumbBox2> box2;
    juce::SharedResourcePointer<ZuCLAF_PnameNumbBox> pname;
    juce::SharedResourcePointer<ZuCLAF_VecXyNumbBox> xy;

    // 1200 x 960 pixels at a scale of 2 leave 600 x 480 units to lay out in, hence the wrap limit
    // of 596 in place. The last row starts at y 436 and is 20 high, so another row of 72 needs a
    // taller image.
    juce::Image sheet (juce::Image::ARGB, 1200, 960, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff303438));
    g.addTransform (juce::AffineTransform::scale (2.0f));

    using S = juce::Slider;
    const auto knobColours = [] (S& s)
    {
        guitest::setColours (s, { { S::thumbColourId, 0xffb4b4b4 }, { S::rotarySliderOutlineColourId, 0xff101010 },
                                  { S::textBoxTextColourId, 0xffdddddd }, { S::backgroundColourId, 0xff505860 },
                                  { S::trackColourId, 0xff60c0f0 }, { S::textBoxBackgroundColourId, 0xff252525 },
                                  { S::textBoxOutlineColourId, 0xffa0a0a0 }, { S::rotarySliderFillColourId, 0xff60c0f0 },
                                  { S::textBoxHighlightColourId, 0xffffffff } });
    };

    int x = 4, y = 4;
    const auto place = [&] (juce::LookAndFeel& look, S& s)
    {
        knobColours (s);
        // Wraps before drawing, so a slider is not cut at the right edge. The fourth knob of the
        // second look would span 578 to 638, past 596, and so moves to x 4, y 76. The step of 72
        // leaves 12 units under the tallest slider, which is 60 high.
        if (x + s.getWidth() > 596) { x = 4; y += 72; }
        g.drawImageAt (guitest::paintWith (look, s), x, y);
        x += s.getWidth() + 6;
    };

    // Depths are signed, and the track colours are texts of hex digits with alpha first. A
    // polarity index is set for the first modulation alone.
    const auto setMods = [] (S& s, double m1, double m2, double m3, int pol1)
    {
        s.getProperties().set ("Mod1", m1);
        s.getProperties().set ("Mod2", m2);
        s.getProperties().set ("Mod3", m3);
        s.getProperties().set ("polindex1", pol1);
        s.getProperties().set ("mod1trkcolor", "ff40e040");
        s.getProperties().set ("mod2trkcolor", "ffe08040");
        s.getProperties().set ("mod3trkcolor", "ffe040e0");
    };

    // The casts give both list elements one pointer type; without them the range-for could not
    // deduce the type of the list.
    for (auto* look : { (juce::LookAndFeel*) &knob.get(), (juce::LookAndFeel*) &flat.get() })
    {
        auto a = guitest::makeKnob ("Cutoff", 60, 60, 0.25); setMods (*a, 0.5, -0.3, 0, 0); place (*look, *a);
        auto b = guitest::makeKnob ("Cutoff", 60, 60, 0.6); setMods (*b, 0.5, -0.3, 0.8, 1);
        b->getProperties().set ("isThreeMod", 1); place (*look, *b);
        auto c = guitest::makeKnob ("Pan", 60, 60, 0.5); c->getProperties().set ("iscenter", 1); place (*look, *c);
        auto d = guitest::makeKnob ("PW", 60, 60, 0.7); d->getProperties().set ("iscenter", 1); place (*look, *d);
        auto e = guitest::makeKnob ("Tune", 60, 60, 0.7); e->setEnabled (false);
        e->getProperties().set ("iscenter", 1); place (*look, *e);
        auto f = guitest::makeKnob ("----", 40, 50, 0.7); place (*look, *f);
    }

    // The knobs above wrapped once, so y goes from 76 to 148 here, not from 4 to 76.
    x = 4; y += 72;
    for (auto [value, src, pol, ind, enabled] : { std::tuple (0.8, "LFO1", 0, 0, true), std::tuple (0.52, "EV2", 0, 0, true),
                                                  std::tuple (0.2, "LFO2", 1, 0, true), std::tuple (0.5, "-", 0, 0, true),
                                                  std::tuple (0.5, "-", 0, 0, false), std::tuple (0.5, "M1", 0, 1, true) })
    {
        // The tuple holds a proportion from 0 to 1, which is stretched to the slider's range of -1
        // to 1: 0.8 becomes 0.6, 0.52 becomes 0.04 and 0.2 becomes -0.6.
        auto s = guitest::makeBox ("", 30, 30, -1.0, 1.0, value * 2.0 - 1.0);
        // Angles run clockwise from the top, so this leaves a gap of 0.1 pi centred on six o'clock
        // and puts the value 0 at 2 pi, straight up.
        s->setRotaryParameters (1.05f * guitest::pi, 2.95f * guitest::pi, true);
        s->getProperties().set ("modsrc", src);
        s->getProperties().set ("polindex", pol);
        s->getProperties().set ("indicator", ind);
        s->setEnabled (enabled);
        place (*mod, *s);
    }

    x = 4; y += 72;
    for (auto [name, value, centre, enabled] : { std::tuple ("Rate", 0.3, 0, true), std::tuple ("Offset", 0.5, 1, true),
                                                 std::tuple ("Offset", 0.8, 1, true), std::tuple ("----", 0.8, 1, true),
                                                 std::tuple ("Delay", 0.8, 0, false) })
    {
        auto s = guitest::makeKnob (name, 44, 60, value, 1.3f, 2.7f);
        s->getProperties().set ("valDispFlag", 1);
        s->getProperties().set ("fontsize", 0.65);
        s->getProperties().set ("fontsize2", 0.6);
        s->getProperties().set ("centerFlag", centre);
        s->setEnabled (enabled);
        place (*flatKnob, *s);
    }
    // Continues the row of the five knobs above, since x is not reset; the nine end at x 472.
    for (auto [name, value, centre, enabled] : { std::tuple ("1", 0.0, 0, true), std::tuple ("2", 0.3, 1, true),
                                                 std::tuple ("3", 0.5, 1, true), std::tuple ("4", 0.9, 1, false) })
    {
        auto s = guitest::makeKnob (name, 50, 60, value, 1.3f, 2.7f);
        s->getProperties().set ("centerFlag", centre);
        s->setEnabled (enabled);
        place (*flatKnob2, *s);
    }

    x = 4; y += 72;
    for (auto* look : { (juce::LookAndFeel*) &wave.get(), (juce::LookAndFeel*) &pw.get() })
        for (auto [value, m1, m2, pol, enabled] : { std::tuple (0.3, 0.4, -0.2, 0, true), std::tuple (0.98, 1.0, 0.3, 1, true),
                                                    std::tuple (0.6, 0.4, 0.0, 0, false) })
        {
            // The second state pairs a value near the end, 0.98, with a full depth of 1.0, to show
            // how a look draws modulation that has almost no travel left.
            auto s = guitest::makeHorizontal (90, 30, value);
            setMods (*s, m1, m2, 0.0, pol);
            s->setEnabled (enabled);
            place (*look, *s);
        }

    x = 4; y += 72;
    for (auto* look : { (juce::LookAndFeel*) &box.get(), (juce::LookAndFeel*) &boxNoBg.get(), (juce::LookAndFeel*) &box2.get() })
        for (auto [value, bip, enabled] : { std::tuple (0.25, 0, true), std::tuple (0.0, 1, true), std::tuple (0.5, 0, false) })
        {
            // Here the tuple holds the value itself on a range of -2 to 2, not a proportion, so
            // 0.0 is the middle of the box.
            auto s = guitest::makeBox ("Oct", 50, 20, -2.0, 2.0, value);
            s->getProperties().set ("barflag", 1);
            s->getProperties().set ("bipolar", bip);
            s->setEnabled (enabled);
            place (*look, *s);
        }

    x = 4; y += 72;
    for (auto* look : { (juce::LookAndFeel*) &pname.get(), (juce::LookAndFeel*) &xy.get() })
        for (auto [name, value, bip, disp] : { std::tuple ("Drive", 0.5, 0, 0), std::tuple ("Vel", -0.4, 1, 0),
                                               std::tuple ("", 0.25, 0, 1) })
        {
            auto s = guitest::makeBox (name, 80, 20, -1.0, 1.0, value);
            s->getProperties().set ("barflag", 1);
            s->getProperties().set ("bipolar", bip);
            s->getProperties().set ("dispbipolar", disp);
            place (*look, *s);
        }

    // A FileOutputStream opens an existing file at its end, so without the delete a second run
    // would append its PNG behind the old one.
    juce::File (target).deleteFile();
    // The extra parentheses matter: without them the line would declare a function named out that
    // takes a File.
    juce::FileOutputStream out ((juce::File (target)));
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
}
