/*
 * Checks how buttons and modulation rings are drawn, partly by reading look objects, colours and
 * properties, partly by counting or sampling pixels in snapshots. The button test compares the
 * look object and the properties attached to a button, then samples the two-choice selector in
 * both states. The ring test drops one source per group on the portamento knob, reads the colours
 * that result and looks for the ring in the picture. A slot is cleared after each drop, since the
 * next round needs a picture without a ring to compare with.
 */
#include "gui/shell/AreasTestHelpers.h"
#include "gui/GuiTestFixture.h"
#include "gui/modulation/ModSrcList.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton3.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "gui/lookandfeel/ZuCLAF_ModSelBtn.h"
#include "gui/lookandfeel/ZuCLAF_PopupButton.h"
#include "gui/lookandfeel/ZuCLAF_PortModeButton.h"

// The strip, bottom-area and portamento buttons draw with their own looks, fed the properties
// those looks read; the portamento knob's rings take the colour of the source's group.
namespace
{
// Counts the nearly opaque pixels close to the colour. The alpha limit leaves out faint edge
// pixels, whose colour says little about the shape they belong to.
float colourPixels (const juce::Image& image, juce::Colour colour)
{
    auto n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() > 200 && guitest::sameColour (p, colour, 24))
                ++n;
    return (float) n;
}
} // namespace

TEST (EditorAreasLooks, ButtonsUseTheirLooksAndProperties)
{
    EditorFixture f;
    auto& m = areas::mainPanel (f);
    auto& strip = m.getModSrcPanel();
    auto& port = m.getBottomPanel().keyboardPage.rangePortPanel.portPanel;
    // A SharedResourcePointer gives the one shared object of its type, so comparing addresses
    // below shows that a button uses that very object and not another of the same class.
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton3> choice;
    juce::SharedResourcePointer<ZuCLAF_PopupButton> popup;
    juce::SharedResourcePointer<ZuCLAF_ModSelBtn> modSel;
    juce::SharedResourcePointer<ZuCLAF_FlatButton> flat;
    juce::SharedResourcePointer<ZuCLAF_PortModeButton> portMode;

    struct Row { const char* name; juce::Button& button; juce::LookAndFeel& look; std::vector<std::pair<const char*, juce::var>> props; };
    const Row rows[] {
        { "selector 1", strip.selectors[0], choice.get(), { { "choice1", "C-Pressure" }, { "choice2", "Arp Mod1" } } },
        { "selector 2", strip.selectors[1], choice.get(), { { "choice1", "ModWheel" }, { "choice2", "Arp Mod2" } } },
        { "LFO1 editor button", strip.getTile (8)->editorButton, popup.get(), { { "fontsize", 0.1 }, { "istextdisp", 1 } } },
        { "page row button", m.getBtmModPanel().selector.buttons[2], modSel.get(), { { "fontsize", 0.85 }, { "index", 2 } } },
        { "bottom selector", m.getBottomPanel().selector.buttons[1], flat.get(),
          { { "fontsize", 0.59 }, { "fontface", "SemiBold" }, { "istextdisp", 1 }, { "index", 1 } } },
        { "portamento mode", port.modeToggle, portMode.get(), {} },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        EXPECT_EQ (&r.button.getLookAndFeel(), &r.look);
        // A missing property reads as 0 or as empty text. The expected numbers in the rows are all
        // non-zero and the texts non-empty, so a property that was never set fails too.
        for (const auto& [key, value] : r.props)
            if (value.isString())
                EXPECT_EQ (r.button.getProperties()[key].toString(), value.toString()) << key;
            else
                EXPECT_NEAR ((double) r.button.getProperties()[key], (double) value, 1e-6) << key;
    }

    // The two-choice look fills the active choice: the first while the selector is off.
    auto& s = strip.selectors[0];
    const auto top = ZuCLAF_ChoiseButton3::choices (s.getWidth(), s.getHeight()).top;
    const auto on = s.findColour (juce::TextButton::buttonOnColourId);
    for (const bool second : { false, true })
    {
        // Without a notification only the drawn state changes and no click is reported. The sample
        // lies 2 pixels inside the upper choice, which must be filled while the selector is off
        // and not while it is on.
        s.setToggleState (second, juce::dontSendNotification);
        EXPECT_EQ (guitest::pixelIs (guitest::snapshot (s), (int) top.getX() + 2, (int) top.getY() + 2, on), ! second) << second;
    }
}

TEST (EditorAreasLooks, RingsTakeTheSourceGroupColourAtEveryScheme)
{
    // One source for each group, in the order of the colours from groupColours(): the same index g
    // picks the name here and the colour expected for it.
    const char* const perGroup[] { "PB", "LFO1", "SEQMENV1", "ENV1", "MATH1", "MACRO1" };
    for (const int scheme : { 0, 9 })
    {
        EditorFixture f ([scheme] (VantorAudioProcessor& p) { p.skinMode = scheme; });
        juce::SharedResourcePointer<Vantor_ColorTheme> theme;
        const auto groups = ModSrcList::groupColours (*theme);
        auto& knob = areas::mainPanel (f).getBottomPanel().keyboardPage.rangePortPanel.portPanel.knob;
        f.setAsHost ("synth_port_moddep1", 0.95f);

        for (int g = 0; g < ModSrcList::numGroups; ++g)
        {
            SCOPED_TRACE (juce::String (perGroup[g]) + " at scheme " + juce::String (scheme));
            // Taken before the drop, as the baseline. Its pixels can be counted only later,
            // because the ring's colour is not known until the source has been dropped.
            const auto image = guitest::snapshot (knob.slider);
            knob.modKnobs[0].itemDropped ({ perGroup[g], nullptr, {} });
            EditorFixture::pump();
            // The slot's track shows the group colour; the knob's ring a shade of it, per group.
            EXPECT_EQ (knob.modKnobs[0].modKnob.findColour (juce::Slider::trackColourId), groups[(size_t) g]);
            const auto ring = juce::Colour::fromString (knob.slider.getProperties()["mod1trkcolor"].toString());
            // Only the hue is compared, as a shade may differ in brightness and saturation. Hue
            // runs from 0 to 1, so 0.02 allows about 7 degrees of the colour circle.
            EXPECT_NEAR (ring.getHue(), groups[(size_t) g].getHue(), 0.02f) << "a shade of the group colour";
            const auto before = colourPixels (image, ring);
            EXPECT_EQ (knob.modKnobs[0].modKnob.getProperties()["modsrc"].toString(),
                       ModSrcList::sources[(size_t) *ModSrcList::positionOf (perGroup[g])].label);
            // The knob may already contain some pixels of this colour, so the drop has to add more
            // than 20: with 5 before, at least 26 after.
            EXPECT_GT (colourPixels (guitest::snapshot (knob.slider), ring), before + 20);
            // Empties the slot for the next group, then sets the depth again, so that the next
            // round starts from 0.95 whatever clearing did to it.
            knob.modKnobs[0].applyMenuResult (1);   // "Clear"
            f.setAsHost ("synth_port_moddep1", 0.95f);
        }
    }
}
