/*
 * Lays out and binds a row of seven vibrato number boxes beside a painted title. A constant table
 * supplies each box's parameter, tooltip and text format, and the enclosing panel's oscillator
 * mode decides how many boxes are visible and how wide the title is. Layout and colour changes
 * both end in createBgImg(), since title and backdrop live in an image that a plain repaint would
 * not refresh.
 */
#include "gui/voice/Vantor_2VcoVibPanel.h"

#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/foundation/ZuCLAF_Base.h"

#include <cmath>

namespace
{
    // Row i describes boxes[i], so this order must match the constructor's list. The last two rows
    // must stay last, because resized() hides boxes from the end.
    struct BoxSpec { const char* caption; const char* paramId; int text; const char* tooltip; };
    enum { rateKind, timeKind, percentKind };
    constexpr BoxSpec boxSpecs[] {
        { "Rate", "synth_vib_rate", rateKind, "Sets the vibrato speed" },
        { "Delay", "synth_vib_delay", timeKind, "Sets the delay time" },
        { "Fade", "synth_vib_fade", timeKind, "Sets the fade-in time" },
        { "Osc1", "synth_vib_osc1dep", percentKind, "Sets the vibrato depth for Osc1" },
        { "Osc2", "synth_vib_osc2dep", percentKind, "Sets the vibrato depth for Osc2" },
        { "Osc3", "synth_vib_osc3dep", percentKind, "Sets the vibrato depth for Osc3" },
        { "Osc4", "synth_vib_osc4dep", percentKind, "Sets the vibrato depth for Osc4" },
    };

    constexpr float cornerSize = 0.0f;   // the theme's panel corner, square as built

    // Picks a fixed grey for most skins; skin 11 derives its colour from the theme, and unlisted
    // skins get the dark default.
    juce::Colour captionColour (const Vantor_ColorTheme& theme, int skin)
    {
        switch (skin)
        {
            case 1: case 2: case 3: return juce::Colour (0xffa7a7a7);
            case 4: return juce::Colour (0xff262626);
            case 5: case 13: case 14: case 17: case 18: return juce::Colour (0xffc0c0c0);
            case 9: return juce::Colour (0xffb9b9b9);
            case 10: return juce::Colour (0xffa5a5a5);
            case 11: return theme.getColour (24, skin).darker (0.2f);
            default: return juce::Colour (0xff303030);
        }
    }
}

Vantor_2VcoVibPanel::Vantor_2VcoVibPanel()
    : boxes { ZuModulatableNumbBox { "Rate", false, 0.28f, false }, { "Delay", false, 0.28f, true },
              { "Fade", false, 0.28f, true }, { "Osc1", false, 0.28f, true }, { "Osc2", false, 0.28f, true },
              { "Osc3", false, 0.28f, true }, { "Osc4", false, 0.28f, true } }
{
    baseColor = themeColour (2);
    addAndMakeVisible (backgroundImage);

    for (int i = 0; i < numBoxes; ++i)
    {
        addAndMakeVisible (boxes[(size_t) i]);
        // Gives the boxes a plain first look. colorMapping() later restyles them with the theme's
        // roles.
        styleBox (boxes[(size_t) i], false);
        boxes[(size_t) i].valueBox.setTooltip (boxSpecs[i].tooltip);
    }
}

Vantor_2VcoVibPanel::~Vantor_2VcoVibPanel() = default;

juce::String Vantor_2VcoVibPanel::rateText (double v)
{
    // An exponential scale: v = 0 gives 0.051 Hz, v = 1 gives 20 Hz and v = 0.5 gives their
    // geometric mean, about 1.01 Hz. The digits are cut, not rounded, so 1.00995 is shown as 1.
    const double f = std::exp (5.971661919811803 * v - 2.9759296462578115);
    if (f < 100.0)
        return juce::String (std::trunc (100.0 * f) * 0.01) + " Hz";
    if (f < 1000.0)
        return juce::String (std::trunc (10.0 * f) * 0.1) + " Hz";
    return juce::String (std::trunc (0.1 * f) * 0.01) + " kHz";
}

juce::String Vantor_2VcoVibPanel::timeText (double v)
{
    // b counts hundredths of a millisecond. For v = 0.5 it is 14580, shown as 145.8 ms; for v = 1
    // it is 1000100, shown as 10 seconds. The unit changes at b = 100000, which is 1000 ms.
    const double b = std::floor (std::pow (v, 6.1) * 1000100.0);
    const double ms = 0.01 * b;
    if (b < 100000.0)
        return juce::String (ms) + " ms";
    return juce::String (std::floor (0.1 * ms) * 0.01) + " sec";   // cut, not rounded
}

juce::String Vantor_2VcoVibPanel::percentText (double v)
{
    // For example, 0.125 gives 12.5 and shows 12, while 0.375 gives 37.5 and shows 38.
    return juce::String ((int) std::nearbyint (100.0 * v)) + " %";   // halves to the even neighbour
}

void Vantor_2VcoVibPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < numBoxes; ++i)
    {
        auto& box = boxes[(size_t) i];
        // Binding comes before the text functions because a JUCE slider attachment installs a text
        // function of its own, which would replace the one chosen here.
        box.setAttachments (state, boxSpecs[i].paramId);
        switch (boxSpecs[i].text)
        {
            case rateKind: box.valueBox.textFromValueFunction = rateText; break;
            case timeKind: box.valueBox.textFromValueFunction = timeText; break;
            default: box.valueBox.textFromValueFunction = percentText; break;
        }
        // Setting the function does not change text already on display, so it is refreshed here.
        box.valueBox.updateText();
    }
}

void Vantor_2VcoVibPanel::styleBox (ZuModulatableNumbBox& box, bool mapped)
{
    const auto role2 = themeColour (2);
    box.setBgColor (role2);
    box.setModknobOutlineColor (mapped ? themeColour (26) : role2.darker (0.2f));
    box.label.getProperties().set ("fontsize", 0.95);
    box.label.getProperties().set ("fontface", "Medium");
    box.label.setJustificationType (mapped ? juce::Justification::centredLeft : juce::Justification::centred);
    box.label.setColour (juce::Label::backgroundColourId, role2);
    box.label.setColour (juce::Label::textColourId, role2.darker (7.0f));

    auto& s = box.valueBox;
    s.setColour (juce::Slider::backgroundColourId, role2);
    s.setColour (juce::Slider::textBoxTextColourId, mapped ? themeColour (20) : juce::Colour (0xff202020));
    s.setColour (juce::Slider::textBoxBackgroundColourId, role2);
    s.setColour (juce::Slider::thumbColourId, themeColour (mapped ? 21 : 24));
    s.setColour (juce::Slider::trackColourId, mapped ? themeColour (22) : role2);
    s.setColour (juce::Slider::textBoxOutlineColourId, mapped ? themeColour (19) : juce::Colour (0xff6f6f6f));
    s.setColour (juce::Slider::textBoxHighlightColourId, themeColour (24));
    // Nothing here removes this property again, so the value set during construction stays when
    // the box is later restyled as mapped.
    if (! mapped)
        s.getProperties().set ("barflag", 1);
}

void Vantor_2VcoVibPanel::colorMapping()
{
    baseColor = themeColour (2);
    for (auto& box : boxes)
    {
        styleBox (box, true);
        // Must follow styleBox(), which gives the label a text colour of its own.
        box.setLabelTextColor (captionColour (*theme, skinMode));
    }
    createBgImg();
    repaint();
}

int Vantor_2VcoVibPanel::sectionIndex() const
{
    // The mode is read only during layout and rendering. After a change of section, the set of
    // visible boxes changes when resized() next runs.
    if (auto* upper = findParentComponentOfClass<Vantor_UpperPanel>())
        return upper->getOscillatorPanel().getOscMode();
    return 0;
}

void Vantor_2VcoVibPanel::createBgImg()
{
    const float fraction = sectionIndex() != 0 ? narrowTitleFraction : titleFraction;
    renderedTitleFraction = fraction;

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const float s = display != nullptr ? (float) display->scale : 1.0f;
    const auto bounds = getLocalBounds().toFloat();
    // The image is drawn in physical pixels and shrunk again by the transform at the end, so it
    // stays sharp on scaled displays. A 400 x 40 panel at scale 2 gets an 800 x 80 image shown at
    // half size. The minimum of one pixel keeps the image valid before the panel has a size.
    const float W = bounds.getWidth() * s, H = bounds.getHeight() * s;

    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (W)), juce::jmax (1, juce::roundToInt (H)), true);
    {
        // The scope ends the Graphics context before the image is handed on.
        juce::Graphics g (image);
        const float x = bounds.getX(), y = bounds.getY();
        g.fillAll (themeColour (1));
        g.setColour (themeColour (2));
        g.fillRoundedRectangle (x, y, W, H, cornerSize);

        // The title block covers the upper half of the strip's height; jmin keeps it within the
        // width.
        const float tw = juce::jmin (W, fraction * W), th = H / 2.0f;
        g.setColour (themeColour (2).darker (0.3f));
        g.fillRoundedRectangle (x, y, tw, th, 2.0f);
        juce::Path title;
        title.addRoundedRectangle (x, y, tw, th, cornerSize, cornerSize, true, false, false, true);
        g.setColour (themeColour (4));
        g.fillPath (title);

        juce::SharedResourcePointer<ZuCLAF_Base> look;
        look->drawText (g, "VIBRATO", "SemiBold", juce::Rectangle<float> (x, y, tw, th).toNearestInt().toFloat(),
                        0.6f, themeColour (7), juce::Justification::centred);
    }

    backgroundImage.setImage (image);
    backgroundImage.setTransform (juce::AffineTransform::scale (1.0f / s));
}

void Vantor_2VcoVibPanel::resized()
{
    const int x = 0, y = 0;
    // Heights lose a margin, one pixel and a second margin before the boxes. For a panel 52 high,
    // H = 50, m1 = 2, H1 = 46, H2 = 45 and m2 = 2, so the boxes are 41 high and start at Y = 6.
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (getHeight() - 2, 0);
    const int m1 = juce::jmax ((int) (0.05f * (float) H), 1);
    const int H1 = juce::jmax (H - 2 * m1, 0);
    const int t = H1 > 0 ? 1 : 0;
    const int H2 = H1 - t;
    const int m2 = (int) (0.05f * (float) H2);
    const int Hb = juce::jmax (H2 - 2 * m2, 0);
    const int Y = y + 1 + m1 + t + m2 + (int) (0.01f * (float) Hb);

    const bool vector = sectionIndex() == vectorSection;
    const int shown = vector ? 7 : 5;
    const int tw = juce::jmin ((int) ((vector ? narrowTitleFraction : layoutTitleFraction) * (float) W), W);
    const int W2 = juce::jmax (W - tw, 0);
    const int bw = (int) ((vector ? 0.122f : 0.184f) * (float) W2);
    const int g = juce::jmax ((int) (0.017f * (float) W2), vector ? 1 : 2);
    // The row is centred in the space right of the title. For width 512 outside the vector
    // section, W = 510, tw = 76, W2 = 434, bw = 79 and g = 7; the row takes 423, half of the
    // remaining 11 is cut to 5, and bx = 82.
    int bx = x + 1 + tw + (int) (0.5f * (float) (W2 - shown * bw - (shown - 1) * g));

    for (int i = 0; i < numBoxes; ++i)
    {
        auto& box = boxes[(size_t) i];
        box.setVisible (i < shown);
        if (i < shown)
        {
            box.setBounds (bx, Y, bw, Hb);
            bx += bw + g;
        }
    }

    // The backdrop depends on both size and section, so it is rendered again after each layout.
    createBgImg();
}
