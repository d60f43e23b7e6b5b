/*
 * Lays out and colours the portamento knob and its mode toggle, and binds both to the plug-in's
 * parameters. The two meet in the knob's text: setAttachment() installs a text function that reads
 * the toggle and passes its state to the static formatter. Colours are set on construction and
 * again when the scheme changes. A resize rebuilds the frame path, which updateDrawable() then
 * hands to the drawables with the current fill.
 */
#include "gui/shell/PortPanel.h"

#include "gui/foundation/ReadableText.h"

#include <cstdio>

namespace
{
constexpr float frameCorner = 2.0f;
constexpr float sideFactor = 0.21f;        // knob's side margin, of the inner width
constexpr float knobFactor = 0.77f;        // knob band, of the inner height
constexpr float knobTopFactor = 0.08f;     // of the knob band
constexpr float toggleSideFactor = 0.1f;   // of the inner width
constexpr float toggleFactor = 0.9f;       // toggle band, of what the knob leaves
// Gap left below the toggle, of the toggle band.
constexpr float toggleBottomFactor = 0.15f;
constexpr float trackAlpha = 0.3f, slotOutlineAlpha = 0.35f;

/** Shortest general form: at most six significant digits, no trailing zeros. */
juce::String general (double v)
{
    // Even a long "%g" result such as -1.23457e-308 fits in 32 characters.
    char text[32];
    std::snprintf (text, sizeof (text), "%g", v);
    return text;
}
} // namespace

PortPanel::PortPanel()
{
    frameDrawables.addTo (*this);

    addAndMakeVisible (knob);
    knob.slider.setName ("Portamento");
    knob.slider.getProperties().set ("fontsize", 1.0f);
    knob.slider.setTooltip ("Controls the portamento time");
    knob.slider.setLookAndFeel (&knobLook.get());

    addAndMakeVisible (modeToggle);
    modeToggle.setLookAndFeel (&toggleLook.get());
    modeToggle.setClickingTogglesState (true);
    modeToggle.setTooltip ("Selects the portamento mode");
    modeToggle.setButtonText ("Rate / Time");

    applyColours();
}

PortPanel::~PortPanel()
{
    // The attachment refers to the toggle, so it goes first.
    modeAttachment.reset();
    // The shared looks are declared after the controls and so are released before them; the
    // controls have to let go of them here.
    knob.slider.setLookAndFeel (nullptr);
    modeToggle.setLookAndFeel (nullptr);
}

juce::String PortPanel::portamentoText (double v, bool timeMode, const VantorTables& tables)
{
    // A time of 0.1234567 s becomes floor (12345.67) * 0.01, shown as "123.45 ms"; 2.3456 s
    // becomes "2.34 sec".
    if (timeMode)
    {
        // The table limits its input to 0..1, so values outside the range read the end times.
        const auto seconds = (double) tables.table[VantorTables::exp64Times3p5] ((float) v);

        // Truncated, not rounded, to two decimals, so the text never claims more than the time.
        if (seconds < 1.0)
            return general (std::floor (seconds * 100000.0) * 0.01) + " ms";
        return general (std::floor (seconds * 100.0) * 0.01) + " sec";
    }

    // Whole percent, rounded down: 0.256 reads "25 %".
    return general (std::floor (v * 100.0)) + " %";
}

void PortPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // Dropped before the new one is made, so two attachments never listen to the toggle together.
    modeAttachment.reset();
    // A state without this parameter leaves the toggle unbound.
    if (state.getParameter ("synth_portmode") != nullptr)
    {
        modeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "synth_portmode", modeToggle);
        modeToggle.paramID = "synth_portmode";
    }

    // Bound before the text function is set, since a JUCE slider attachment installs one of its
    // own.
    knob.setAttachments (state, "synth_port");

    // The rule reads the toggle each time, so switching the mode changes the text at once.
    knob.slider.textFromValueFunction = [this] (double v)
    {
        return portamentoText (v, modeToggle.getToggleState(), *tables);
    };
    // Setting the function does not refresh a text already shown; this does.
    knob.slider.updateText();
}

void PortPanel::applyColours()
{
    // Kept in a member because paint() fills the panel with it.
    panelBgColor = themeColour (Vantor_ColorTheme::bottomBg);
    const auto boxBg = themeColour (Vantor_ColorTheme::rackBg);
    const auto accent = themeColour (Vantor_ColorTheme::accent);

    knob.setBgColor (boxBg);
    knob.setTextColor (accent);
    knob.setTrkBgColor (accent.withAlpha (trackAlpha));
    knob.slider.setColour (juce::Slider::thumbColourId, accent);
    for (int slot = 0; slot < knob.numSlots; ++slot)
        knob.modKnobs[(size_t) slot].setOutlineColor (accent.withAlpha (slotOutlineAlpha));

    modeToggle.getProperties().set ("bgcolor", boxBg.toString());
    modeToggle.setColour (juce::TextButton::buttonColourId, boxBg);
    // Both states get the same background, so among these colours the text alone tells on from
    // off.
    modeToggle.setColour (juce::TextButton::buttonOnColourId, boxBg);
    modeToggle.setColour (juce::TextButton::textColourOffId, ReadableText::on (boxBg, boxBg.brighter (0.3f)));
    modeToggle.setColour (juce::TextButton::textColourOnId, accent.brighter (0.1f));
}

void PortPanel::colorMapping()
{
    applyColours();
    // The frame is a drawable and not part of paint(), so a repaint alone would keep its old fill.
    updateDrawable();
    repaint();
}

void PortPanel::setPopupValDispState (bool on)
{
    knob.setPopupDispState (on);
}

void PortPanel::updateDrawable()
{
    frameDrawables.update (frame, themeColour (Vantor_ColorTheme::rackBg));
}

void PortPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelBgColor);
}

void PortPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    frame.clear();
    frame.addRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (0, W - 4), (float) juce::jmax (0, H - 4), frameCorner);

    // The area inside the 2 px inset; a panel under 4 px gives 0 here, not a negative size.
    const int w = juce::jmax (0, W - 4), e = juce::jmax (0, H - 4);
    const int g = (int) std::floor (sideFactor * (float) w);
    // The knob band is k high and its top p stays empty. With e = 90, k is 69 and p is 5, so the
    // knob runs from y = 7 to 71.
    const int k = juce::jmin ((int) std::floor (knobFactor * (float) e), e);
    const int p = juce::jmin ((int) std::floor (knobTopFactor * (float) k), k);
    knob.setBounds (2 + g, 2 + p, juce::jmax (0, w - 2 * g), juce::jmax (0, k - p));

    const int u = (int) std::floor (toggleSideFactor * (float) w);
    // The toggle takes its share of the rest from the bottom up, with z left free below it. With e
    // = 90 and k = 69, r is 21, q is 18 and z is 2, so it starts at y = 74 and is 16 high.
    const int r = e - k;
    const int q = juce::jmin (r, (int) std::floor (toggleFactor * (float) r));
    const int z = juce::jmin (q, (int) std::floor (toggleBottomFactor * (float) q));
    modeToggle.setBounds (2 + u, 2 + e - q, juce::jmax (0, w - 2 * u), juce::jmax (0, q - z));

    updateDrawable();
}
