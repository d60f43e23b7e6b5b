/*
 * Puts twelve looks through awkward sliders and checks that painting passes on no NaN or infinite
 * geometry, leaves no ink beyond the slider, and keeps nothing from one widget for the next.
 * LookSet owns the looks and lists them as entries, makeFor builds a slider that suits an entry,
 * and paintChecked paints it and returns the two counts. Both tests loop over the same list, so a
 * look added there is covered by both.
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

#include <limits>

namespace
{
using S = juce::Slider;

/** Every look of this family with the slider style its panels give it. */
struct LookSet
{
    // A SharedResourcePointer shares one instance per type across the process and keeps it alive
    // while at least one such pointer exists. Holding them as members keeps the looks alive as
    // long as the set.
    juce::SharedResourcePointer<ZuCLAF_Knob2> knob;
    juce::SharedResourcePointer<ZuCLAF_Knob2_flat> knobFlat;
    juce::SharedResourcePointer<ZuCLAF_ModKnob> modKnob;
    juce::SharedResourcePointer<ZuCLAF_FlatKnob> flatKnob;
    juce::SharedResourcePointer<ZuCLAF_FlatKnob2> flatKnob2;
    juce::SharedResourcePointer<ZuCLAF_WaveMorphSlider> waveMorph;
    juce::SharedResourcePointer<ZuCLAF_PwHoriSlider> pulseWidth;
    juce::SharedResourcePointer<ZuCLAF_NumbBox> numbBox;
    juce::SharedResourcePointer<ZuCLAF_NumbBoxNoBg> numbBoxNoBg;
    juce::SharedResourcePointer<ZuCLAF_NumbBox2> numbBox2;
    juce::SharedResourcePointer<ZuCLAF_PnameNumbBox> pnameBox;
    juce::SharedResourcePointer<ZuCLAF_VecXyNumbBox> xyBox;

    // The look pointer does not own its object, so an entry must not outlive the LookSet it came
    // from. The linear flag decides which slider makeFor builds.
    struct Entry
    {
        const char* name;
        juce::LookAndFeel* look;
        bool linear;
    };

    // A new look needs a member above and an entry here; with the member alone the tests would
    // pass over it.
    std::vector<Entry> all()
    {
        return { { "Knob2", &knob.get(), false }, { "Knob2_flat", &knobFlat.get(), false },
                 { "ModKnob", &modKnob.get(), false }, { "FlatKnob", &flatKnob.get(), false },
                 { "FlatKnob2", &flatKnob2.get(), false }, { "WaveMorphSlider", &waveMorph.get(), true },
                 { "PwHoriSlider", &pulseWidth.get(), true }, { "NumbBox", &numbBox.get(), false },
                 { "NumbBoxNoBg", &numbBoxNoBg.get(), false }, { "NumbBox2", &numbBox2.get(), false },
                 { "PnameNumbBox", &pnameBox.get(), false }, { "VecXyNumbBox", &xyBox.get(), false } };
    }
};

std::unique_ptr<S> makeFor (const LookSet::Entry& e, const juce::String& name, int w, int h, double value)
{
    auto s = e.linear ? guitest::makeHorizontal (w, h, value) : guitest::makeBox (name, w, h, -1.0, 1.0, value);
    // makeHorizontal takes no name, so a linear slider gets its name here; for a box this sets the
    // same name again.
    s->setName (name);
    s->setColour (S::trackColourId, juce::Colour (0xff3080f0));
    s->setColour (S::textBoxTextColourId, juce::Colours::white);
    return s;
}

/** Paints the slider at (4, 4) of a larger image through a renderer that counts non-finite
    geometry; returns that count and how many pixels landed outside the slider. */
std::pair<int, int> paintChecked (S& s, juce::LookAndFeel& look)
{
    // The image is larger than the biggest slider used, 60 x 60, which ends at 64, so there is
    // room around it in which stray ink can be counted.
    const auto background = juce::Colours::black;
    juce::Image image (juce::Image::ARGB, 140, 110, true);
    guitest::FiniteGeometryContext context (image);
    {
        juce::Graphics g (context);
        g.fillAll (background);
        // The clip rectangle is in image coordinates and must be set before the origin moves;
        // after setOrigin the same numbers would start at (8, 8).
        g.reduceClipRegion ({ 4, 4, s.getWidth(), s.getHeight() });
        g.setOrigin ({ 4, 4 });
        s.setLookAndFeel (&look);
        s.paint (g);
        // Detaches the look so that the slider keeps no pointer to it after the call.
        s.setLookAndFeel (nullptr);
    }

    // Ink in the whole image minus ink in the slider's own rectangle leaves the ink outside it.
    const auto outside = guitest::inkCount (image, image.getBounds(), background)
                       - guitest::inkCount (image, { 4, 4, juce::jmax (s.getWidth(), 0), juce::jmax (s.getHeight(), 0) },
                                            background);
    return { context.nonFinite, outside };
}

using KnobAndBoxLooks = guitest::LookTest;
} // namespace

TEST_F (KnobAndBoxLooks, BadPropertiesAndDegenerateSizesDrawNothingWrong)
{
    LookSet looks;
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    // The properties go onto the slider as they are, so a case can supply a text or NaN where a
    // number is expected.
    struct Case
    {
        const char* what;
        int w, h;
        double value;
        std::vector<std::pair<const char*, juce::var>> properties;
    };

    // Nine cases for twelve looks, enabled and disabled, make 216 paints. Equal minval and maxval
    // give a range of zero to divide by. The 1.0e-300 is above zero as a double but becomes 0 as a
    // float, and 1.0e30 fits a float while its square does not. A text such as "lots" reads as 0
    // when a juce::var is asked for a number.
    const std::vector<Case> cases = {
        { "zero-sized", 0, 0, 0.5, {} },
        { "zero width", 0, 40, 0.5, {} },
        { "one pixel", 1, 1, 0.5, { { "barflag", 1 }, { "Mod1", 0.5 } } },
        { "three pixels", 3, 3, 1.0, { { "barflag", 1 }, { "iscenter", 1 }, { "centerFlag", 1 } } },
        { "zero range everywhere", 60, 30, 0.7,
          { { "barflag", 1 }, { "maxval", 0.0 }, { "minval", 0.0 }, { "bipolar", 1 }, { "dispbipolar", 1 } } },
        { "NaN and infinite numbers", 60, 60, -1.0,
          { { "barflag", 1 }, { "maxval", nan }, { "minval", inf }, { "Mod1", nan }, { "Mod2", inf },
            { "Mod3", -inf }, { "isThreeMod", 1 }, { "fontsize", nan }, { "fontsize2", inf },
            { "textyfactor", inf }, { "iscenter", 1 }, { "centerFlag", 1 }, { "valDispFlag", 1 } } },
        { "huge numbers", 60, 60, 1.0,
          { { "barflag", 1 }, { "maxval", 1.0e-300 }, { "Mod1", 1.0e30 }, { "Mod2", -1.0e30 },
            { "fontsize", 1.0e30 }, { "textyfactor", -1.0e30 }, { "polindex1", 1 }, { "modsrc", "LFO" } } },
        { "texts that are no numbers", 60, 40, 0.2,
          { { "barflag", "yes" }, { "maxval", "lots" }, { "Mod1", "deep" }, { "mod1trkcolor", "none" },
            { "fontsize", "big" }, { "indicator", "on" } } },
        { "a lamp at one pixel", 2, 2, 0.0, { { "indicator", 1 } } },
    };

    for (auto& entry : looks.all())
    {
        for (const auto& c : cases)
        {
            for (const auto enabled : { true, false })
            {
                // A new slider per paint keeps the properties of one case out of the next.
                auto s = makeFor (entry, "Amount", c.w, c.h, c.value);
                for (const auto& [key, value] : c.properties)
                    s->getProperties().set (key, value);
                s->setEnabled (enabled);

                const auto [nonFinite, outside] = paintChecked (*s, *entry.look);
                // Names the look, the case and the state, because EXPECT_EQ lets the loops run on
                // and one run may report several failures.
                const auto what = juce::String (entry.name) + ": " + c.what + (enabled ? "" : ", disabled");
                EXPECT_EQ (nonFinite, 0) << what;
                EXPECT_EQ (outside, 0) << what;
            }
        }
    }
}

TEST_F (KnobAndBoxLooks, OneSharedInstanceServesWidgetsWithoutCarryingAnythingOver)
{
    // Each widget is drawn alone, then again right after a differently set-up widget was drawn
    // by the same instance: the two images must be the same.
    LookSet looks;
    // A second pointer must yield the same object while looks is alive. That sharing is the
    // premise of this test: state left in a look would reach other widgets.
    juce::SharedResourcePointer<ZuCLAF_Knob2> again;
    EXPECT_EQ (&again.get(), &looks.knob.get()) << "one instance per process";

    for (auto& entry : looks.all())
    {
        auto first = makeFor (entry, "Cutoff", 60, 50, 0.8);
        first->getProperties().set ("Mod1", 0.4);
        first->getProperties().set ("polindex1", 1);
        first->getProperties().set ("mod1trkcolor", "ff00ff00");
        first->getProperties().set ("iscenter", 1);
        first->getProperties().set ("centerFlag", 1);
        first->getProperties().set ("barflag", 1);
        first->getProperties().set ("modsrc", "LFO1");

        // This slider differs from the first in size, name and value, and the two have no property
        // key in common. A value that a look kept from one would therefore meet a widget that does
        // not set it.
        auto second = makeFor (entry, "Rate", 40, 30, -0.2);
        second->getProperties().set ("isThreeMod", 1);
        second->getProperties().set ("Mod3", -0.6);
        second->getProperties().set ("fontsize", 0.4);

        // The order of these four paints is the test: secondAlone is taken before this loop draws
        // the first widget, secondAfterFirst straight after it.
        const auto secondAlone = guitest::paintWith (*entry.look, *second);
        const auto firstAlone = guitest::paintWith (*entry.look, *first);
        const auto secondAfterFirst = guitest::paintWith (*entry.look, *second);
        const auto firstAfterSecond = guitest::paintWith (*entry.look, *first);

        EXPECT_EQ (guitest::differingPixels (secondAlone, secondAfterFirst, 0), 0) << entry.name;
        EXPECT_EQ (guitest::differingPixels (firstAlone, firstAfterSecond, 0), 0) << entry.name;
        // Guards the checks above, which would prove little if both widgets looked alike. The
        // larger picture is cut to 40 x 30 so that two images of one size are compared.
        EXPECT_GT (guitest::differingPixels (firstAlone.getClippedImage ({ 0, 0, 40, 30 }), secondAlone), 20)
            << entry.name << ": the two set-ups look different";
    }
}
