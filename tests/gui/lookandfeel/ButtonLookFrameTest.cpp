/*
 * Checks the helpers that text-button looks share: picking on or off colours, falling back to the
 * look's colour when a button sets none, sizing the caption font and drawing an icon in place of
 * the caption. The colour tests need only a button, while the drawing tests use the
 * guitest::LookTest fixture, whose base look supplies the fonts. Icons are painted through
 * FiniteGeometryContext, so each icon case is judged both by where its ink lands and by whether
 * the geometry stayed finite.
 */
#include "../GuiTestFixture.h"
#include "FiniteGeometryContext.h"

#include "gui/lookandfeel/ButtonLookFrame.h"

namespace
{
using OnWhen = ButtonLookFrame::OnWhen;

// Four different values, so that swapping on with off, or body with caption, fails a comparison.
const juce::Colour bodyOff (0xff102030), bodyOn (0xff405060), textOff (0xff708090), textOn (0xffa0b0c0);

void colourIn (juce::TextButton& b)
{
    b.setColour (juce::TextButton::buttonColourId, bodyOff);
    b.setColour (juce::TextButton::buttonOnColourId, bodyOn);
    b.setColour (juce::TextButton::textColourOffId, textOff);
    b.setColour (juce::TextButton::textColourOnId, textOn);
}

// A 2:1 bar as icon path data, written the way the committed icon data is read.
juce::MemoryBlock barIconData()
{
    // The bar's 200 x 100 size matters only as a ratio, since the icon is scaled to fit the
    // button.
    juce::Path bar;
    bar.addRectangle (0.0f, 0.0f, 200.0f, 100.0f);
    juce::MemoryOutputStream out;
    bar.writePathToStream (out);
    return out.getMemoryBlock();
}
} // namespace

TEST (ButtonLookFrame, PicksOnOrOffColoursByToggleAndWhereAskedEnabledState)
{
    struct StateCase
    {
        bool toggled, enabled;
        OnWhen rule;
        // The expected answer, from which the body and the caption colour both follow.
        bool on;
    };

    const StateCase cases[] = {
        { false, true, OnWhen::toggled, false },
        { true, true, OnWhen::toggled, true },
        { true, false, OnWhen::toggled, true },              // enablement not asked
        { false, false, OnWhen::toggled, false },
        { false, true, OnWhen::toggledAndEnabled, false },
        { true, true, OnWhen::toggledAndEnabled, true },
        { true, false, OnWhen::toggledAndEnabled, false },   // disabled shows "off"
        { false, false, OnWhen::toggledAndEnabled, false },
    };

    for (const auto& c : cases)
    {
        juce::TextButton button ("Sync");
        colourIn (button);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        const auto what = juce::String ("toggled ") + (c.toggled ? "1" : "0") + ", enabled "
                        + (c.enabled ? "1" : "0") + ", rule "
                        + (c.rule == OnWhen::toggled ? "toggled" : "toggled and enabled");

        // The colour helpers have to agree with showsOn, or a button could pair an "on" body with
        // an "off" caption.
        EXPECT_EQ (ButtonLookFrame::showsOn (button, c.rule), c.on) << what;
        EXPECT_EQ (ButtonLookFrame::bodyColour (button, c.rule), c.on ? bodyOn : bodyOff) << what;
        EXPECT_EQ (ButtonLookFrame::captionColour (button, c.rule), c.on ? textOn : textOff) << what;
    }

    EXPECT_EQ (ButtonLookFrame::bodyColourId (true), juce::TextButton::buttonOnColourId);
    EXPECT_EQ (ButtonLookFrame::bodyColourId (false), juce::TextButton::buttonColourId);
    EXPECT_EQ (ButtonLookFrame::captionColourId (true), juce::TextButton::textColourOnId);
    EXPECT_EQ (ButtonLookFrame::captionColourId (false), juce::TextButton::textColourOffId);
}

TEST (ButtonLookFrame, AnUnsetColourIdPaintsTheFrameworkDefault)
{
    juce::SharedResourcePointer<ZuCLAF_Base> look;
    juce::TextButton button;
    // The button sets no colour of its own, so the lookup has to fall through to this look.
    button.setLookAndFeel (&look.get());
    button.setToggleState (true, juce::dontSendNotification);

    EXPECT_EQ (ButtonLookFrame::bodyColour (button, OnWhen::toggled),
               look->findColour (juce::TextButton::buttonOnColourId));
    button.setLookAndFeel (nullptr);
}

using ButtonLookFrameDrawing = guitest::LookTest;

TEST_F (ButtonLookFrameDrawing, CaptionFontHeightConventions)
{
    // Both fonts ask for 30 x 0.7 = 21, read once as JUCE's font height and once as points; the
    // two units give glyphs of different size.
    const auto plain = ButtonLookFrame::captionFont (*base, "Medium", 30.0f, 0.7f,
                                                     ButtonLookFrame::HeightIs::fontHeight);
    const auto points = ButtonLookFrame::captionFont (*base, "Medium", 30.0f, 0.7f,
                                                      ButtonLookFrame::HeightIs::pointHeight);

    EXPECT_FLOAT_EQ (plain.getHeight(), 21.0f);
    EXPECT_NEAR (points.getHeightInPoints(), 21.0f, 0.01f);
    EXPECT_EQ (points.getTypefacePtr()->getStyle(), "Medium");
}

TEST_F (ButtonLookFrameDrawing, IconCaptionFillsTheInsetAreaOnlyForAKnownIcon)
{
    // The icon entry is built from this block's raw pointer and size, so the block has to live as
    // long as the icons are drawn.
    const auto data = barIconData();
    const ButtonLookFrame::Icon icons[] = { { "bar", data.getData(), data.getSize() } };
    const auto background = juce::Colours::black;
    const auto ink = juce::Colours::white;

    struct IconCase
    {
        const char* what;
        juce::var issvg, svgtype;
        int w, h;
        juce::Rectangle<int> inkArea;   // empty: nothing drawn
    };

    // 100 x 50: inset trunc(3.0) = 3 -> (3, 3, 94, 44); the 2:1 bar fills 88 x 44 centred.
    // 60 x 16: inset trunc(0.96) = 0, so the bar spans the full height, 32 wide.
    const IconCase cases[] = {
        { "known icon", 1, "bar", 100, 50, { 6, 3, 88, 44 } },
        { "no inset on a low button", 1, "bar", 60, 16, { 14, 0, 32, 16 } },
        { "flag stored as text", "1", "bar", 100, 50, { 6, 3, 88, 44 } },
        { "no icon name", 1, {}, 100, 50, {} },
        { "unknown icon name", 1, "metoronome", 100, 50, {} },
        { "zero-sized button", 1, "bar", 0, 0, {} },
    };

    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setSize (c.w, c.h);
        button.getProperties().set ("issvg", c.issvg);
        // A void svgtype stands for a button without the property, which is not the same as one
        // with an empty name.
        if (! c.svgtype.isVoid())
            button.getProperties().set ("svgtype", c.svgtype);

        // The flag alone makes the caption an icon, so this holds even for a missing or unknown
        // name, where nothing is then drawn.
        EXPECT_TRUE (ButtonLookFrame::hasIconCaption (button)) << c.what;

        // The image stays 100 x 50 even for the 60 x 16 button, so ink that strays outside the
        // button is still caught.
        juce::Image image (juce::Image::ARGB, 100, 50, true);
        guitest::FiniteGeometryContext context (image);
        {
            juce::Graphics g (context);
            g.fillAll (background);
            ButtonLookFrame::drawIconCaption (g, button, ink, { icons[0] });
        }

        // The zero-sized button matters most here: fitting an icon into an empty area could
        // otherwise yield NaN or infinite scales.
        EXPECT_EQ (context.nonFinite, 0) << c.what;
        // In the 100 x 50 case the height limits the bar: 44 / 100 gives a scale of 0.44, so it is
        // 88 wide and starts at 3 + (94 - 88) / 2 = 6.
        EXPECT_EQ (guitest::inkBounds (image, background), c.inkArea) << c.what;
    }

    juce::TextButton plain;
    EXPECT_FALSE (ButtonLookFrame::hasIconCaption (plain));
    plain.getProperties().set ("issvg", 2);
    EXPECT_FALSE (ButtonLookFrame::hasIconCaption (plain)) << "only exactly 1 asks for an icon";
}
