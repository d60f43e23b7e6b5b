// The knob, slider and number-box looks under a real mouse: the framework only counts a widget as
// hovered when a mouse source on a desktop window is over it, so these run on the display.

#include "gui/display/DisplayRequirement.h"
#include "gui/foundation/ZuCLAF_Base.h"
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

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
using S = juce::Slider;

// Holds one desktop window into which the test puts a slider at a time. The mouse is moved through
// that window's peer, and the slider is then drawn into an image, so hovering can be judged by
// comparing pixels.
class KnobAndBoxHover : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        juce::LookAndFeel::setDefaultLookAndFeel (&base.get());
        holder.setBounds (100, 100, 200, 200);
        holder.addToDesktop (0);
        holder.setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    }

    void TearDown() override
    {
        holder.removeAllChildren();
        holder.removeFromDesktop();
        // The default look is a global pointer, so it is reset here, before the fixture's own hold
        // on the base look ends.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    /** Moves the main mouse to a point of the holder window. */
    void moveMouseTo (juce::Point<float> p)
    {
        auto* peer = holder.getPeer();
        ASSERT_NE (peer, nullptr);
        // The event enters through the window's peer, as native mouse input does, so the framework
        // itself works out which component is hovered. The point is relative to the holder, and no
        // button is held.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    // Moves the mouse over the slider or away from it, then draws the slider at scale 1, so that
    // image pixels match its local coordinates. For a 60 by 60 slider at (40, 40) the hover point
    // is (70, 70); the idle point (2, 2) lies in the holder's empty corner.
    juce::Image paint (S& s, bool over)
    {
        moveMouseTo (over ? s.getBounds().getCentre().toFloat() : juce::Point<float> (2.0f, 2.0f));
        // Confirms that the framework agrees about the hover state; without this, two equal images
        // could just mean that the mouse never arrived.
        EXPECT_EQ (s.isMouseOverOrDragging (false), over);
        return s.createComponentSnapshot (s.getLocalBounds(), true, 1.0f);
    }

    juce::SharedResourcePointer<ZuCLAF_Base> base;
    juce::Component holder;
};

// Counts over the size of the first image, so both images should have the same size, as they do
// for the pairs compared here.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    auto n = 0;
    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++n;
    return n;
}
} // namespace

TEST_F (KnobAndBoxHover, HoverShowsOnEnabledWidgetsOnly)
{
    // These pointers keep the shared looks alive for the whole test, because the table below
    // stores only plain pointers to them.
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

    struct Case
    {
        const char* what;
        juce::LookAndFeel* look;
        bool linear;
        int w, h;
        // In the slider's own coordinates: { 0, 0, 6, 6 } is its top left corner, while the flat
        // knob's { 18, 10, 8, 8 } covers x 18 to 25 and y 10 to 17, inside the dial.
        juce::Rectangle<int> changes;   ///< where hovering must change pixels
        // True only for the wave morph slider, whose picture is expected to change under the mouse
        // even while it is disabled.
        bool showsWhenDisabled;
    };

    const Case cases[] = {
        { "Knob2: corner brackets", &knob.get(), false, 60, 60, { 0, 0, 6, 6 }, false },
        { "Knob2_flat: corner brackets", &knobFlat.get(), false, 60, 60, { 0, 0, 6, 6 }, false },
        { "ModKnob: corner brackets", &modKnob.get(), false, 30, 30, { 0, 0, 6, 6 }, false },
        { "FlatKnob: filled disc", &flatKnob.get(), false, 44, 60, { 18, 10, 8, 8 }, false },
        { "FlatKnob2: corner brackets", &flatKnob2.get(), false, 50, 60, { 0, 5, 6, 6 }, false },
        { "WaveMorphSlider: edge lines", &waveMorph.get(), true, 90, 30, { 0, 10, 2, 10 }, true },
        { "PwHoriSlider: edge lines", &pulseWidth.get(), true, 90, 30, { 0, 10, 2, 10 }, false },
        { "NumbBox: 2 px outline", &numbBox.get(), false, 80, 20, { 1, 5, 1, 10 }, false },
        { "NumbBoxNoBg: 2 px outline", &numbBoxNoBg.get(), false, 80, 20, { 1, 5, 1, 10 }, false },
        { "NumbBox2: 2 px outline", &numbBox2.get(), false, 80, 20, { 1, 5, 1, 10 }, false },
        { "PnameNumbBox: 2 px outline", &pnameBox.get(), false, 80, 20, { 1, 5, 1, 10 }, false },
        { "VecXyNumbBox: 2 px outline", &xyBox.get(), false, 80, 20, { 1, 5, 1, 10 }, false },
    };

    for (const auto& c : cases)
    {
        // The style decides whether the look's linear or rotary drawing is called, so it has to
        // suit the look being tested.
        S slider (c.linear ? S::LinearHorizontal : S::RotaryHorizontalVerticalDrag, S::NoTextBox);
        slider.setName ("Amount");
        slider.setRange (0.0, 1.0);
        slider.setValue (0.6, juce::dontSendNotification);
        // Colours set on the slider itself take precedence over the look's; a dark ground against
        // bright blue and orange parts lets a changed mark show up as changed pixels.
        for (const auto id : { S::backgroundColourId, S::textBoxBackgroundColourId })
            slider.setColour (id, juce::Colour (0xff202020));
        for (const auto id : { S::trackColourId, S::thumbColourId, S::rotarySliderFillColourId })
            slider.setColour (id, juce::Colour (0xff3080f0));
        for (const auto id : { S::textBoxTextColourId, S::textBoxOutlineColourId, S::textBoxHighlightColourId,
                               S::rotarySliderOutlineColourId })
            slider.setColour (id, juce::Colour (0xffffa040));
        slider.setLookAndFeel (c.look);
        slider.setBounds (40, 40, c.w, c.h);
        holder.addAndMakeVisible (slider);

        const auto idle = paint (slider, false);
        const auto hovered = paint (slider, true);
        const auto back = paint (slider, false);

        // Only the listed area has to change on hover, so a change elsewhere cannot satisfy this
        // check. The comparison after it covers the whole slider, so a single leftover pixel fails
        // it.
        EXPECT_GT (differingPixels (idle.getClippedImage (c.changes), hovered.getClippedImage (c.changes)), 0) << c.what;
        EXPECT_EQ (differingPixels (idle, back), 0) << c.what << ": moving away restores it";

        slider.setEnabled (false);
        const auto disabledIdle = paint (slider, false);
        const auto disabledHovered = paint (slider, true);
        // Compares two yes-or-no answers: whether a pixel changed while disabled, and whether the
        // table expects that. For a look marked false, one differing pixel is enough to fail.
        EXPECT_EQ (differingPixels (disabledIdle, disabledHovered) > 0, c.showsWhenDisabled) << c.what << ", disabled";

        // The slider is local to this pass of the loop, so it leaves the holder and lets go of its
        // look before it is destroyed, and the next case starts with an empty window.
        holder.removeChildComponent (&slider);
        slider.setLookAndFeel (nullptr);
    }
}
