/*
 * Runs the controls of one envelope: four modulatable knobs, three small ones, a name label and a
 * graph over its backdrop. The constructor sets up what does not depend on the envelope;
 * setAttachments then binds the knobs to the parameters of one index and sets the texts that
 * depend on it. Knob changes go through valuesMoved, and timerCallback copies the current values
 * into the graph. Times are shown through a lookup table, so the knobs themselves keep plain 0..1
 * values.
 */
#include "gui/voice/EnvUnitPanel.h"

#include <cmath>
#include <cstdio>

namespace
{

struct ModKnobSpec
{
    const char* name;
    const char* suffix;
    const char* tooltip;
};

// The row order must match the indices attack, decay, sustain and release, because the other
// methods use those to pick a knob.
constexpr ModKnobSpec modKnobSpecs[EnvUnitPanel::numModKnobs] {
    { "A", "atk", "Controls the attack time of the envelope" },
    { "D", "dec", "Controls the decay time of the envelope" },
    { "S", "sus", "Controls the sustain level of the envelope" },
    { "R", "rel", "Controls the release time of the envelope" },
};

constexpr const char* smallKnobNames[EnvUnitPanel::numSmallKnobs] { "Vel", "AS", "DRS" };
constexpr const char* smallKnobSuffixes[EnvUnitPanel::numSmallKnobs] { "vel", "ashape", "drshape" };
// Velocity has no entry here because its tooltip depends on the envelope index; setAttachments
// supplies it.
constexpr const char* shapeTooltips[EnvUnitPanel::numSmallKnobs] {
    nullptr, "Controls the attack shape of the envelope", "Controls the decay/release shape of the envelope"
};

// "Initialize": a short attack, a medium decay and sustain, a short release, no velocity, neutral shapes.
constexpr float modKnobDefaults[EnvUnitPanel::numModKnobs] { 0.0f, 0.35f, 0.35f, 0.2f };
constexpr double smallKnobDefaults[EnvUnitPanel::numSmallKnobs] { 0.0, 0.5, 0.5 };

// Time map: 2 ms to 20 s, exponential, sampled at 128 points and read by linear interpolation.
constexpr int timeTablePoints = 128;
constexpr double minSeconds = 0.002, maxSeconds = 20.0, curveBase = 331.0;

constexpr float smallArcStart = 4.0840702f, smallArcEnd = 8.4823008f;   // 1.3 pi .. 2.7 pi
constexpr double smallKnobDragOffset = 0.033, modKnobDragOffset = 0.02;
constexpr int hiddenTextBox = 20;
constexpr float captionSize = 1.3f, smallKnobTextSize = 0.72f, labelTextSize = 0.54f;
constexpr int skinWithOwnBoxColour = 11;

// Layout shares of the unit (see resized()).
constexpr float bottomMargin = 0.03f, graphBand = 0.49f, graphGap = 0.01f, knobRow = 0.99f;
constexpr float rightColumn = 0.155f, rowGap = 0.02f, knobShare = 0.246f, columnTrim = 0.05f;
constexpr float labelShare = 0.22f, restTrim = 0.04f, smallKnobShare = 0.26f, smallKnobGap = 0.09f, graphInset = 0.025f;

const std::array<float, timeTablePoints>& timeTable()
{
    // Built once, on the first call, and shared by every unit.
    static const auto table = []
    {
        std::array<float, timeTablePoints> t {};
        for (int i = 0; i < timeTablePoints; ++i)
        {
            const auto x = (double) i / (timeTablePoints - 1);
            // Subtracting 1 and dividing by curveBase - 1 pins the ends to exactly 2 ms and 20 s.
            // Halfway, the root of 331 is about 18.2, so the time is about 0.002 + 19.998 * 17.2 /
            // 330, or 1.04 s: half the knob's travel covers only the first second.
            t[(size_t) i] = (float) (minSeconds + (maxSeconds - minSeconds) * (std::pow (curveBase, x) - 1.0) / (curveBase - 1.0));
        }
        return t;
    }();
    return table;
}

/** At most six significant digits, no trailing zeros: how every number on the unit reads. */
juce::String generalNumber (double v)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", v);
    return text;
}

// The lower bound wins when hi is below lo: clampInt (0, 1, 0) is 1. In a tiny unit the remainders
// in resized() can therefore go negative, which is why sizes are limited to 0 there.
int clampInt (int a, int lo, int hi) { return juce::jmax (lo, juce::jmin (a, hi)); }
} // namespace

EnvUnitPanel::EnvUnitPanel (int index)
    : backdrop (index)
{
    for (int k = 0; k < numModKnobs; ++k)
    {
        auto& knob = modKnobs[(size_t) k];
        addAndMakeVisible (knob);
        knob.slider.setName (modKnobSpecs[k].name);
        knob.slider.getProperties().set ("fontsize", captionSize);
        knob.slotLayout = ZuModulatableKnob::slotsRight;
        knob.slider.setTooltip (modKnobSpecs[k].tooltip);
        knob.slider.onValueChange = [this] { valuesMoved(); };
    }

    for (int k = 0; k < numSmallKnobs; ++k)
    {
        auto& knob = smallKnobs[(size_t) k];
        addAndMakeVisible (knob);
        knob.setName (smallKnobNames[k]);
        knob.setLookAndFeel (&numbBoxLook.get());
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, hiddenTextBox, hiddenTextBox);
        knob.setRotaryParameters (smallArcStart, smallArcEnd, true);
        knob.setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
        knob.getProperties().set ("fontsize", smallKnobTextSize);
        knob.getProperties().set ("barflag", 1);
        knob.setVelocityModeParameters (1.0, 1, smallKnobDragOffset, true);
        knob.textFromValueFunction = percentText;
        if (shapeTooltips[k] != nullptr)
            knob.setTooltip (shapeTooltips[k]);
        knob.onValueChange = [this] { valuesMoved(); };
    }

    addAndMakeVisible (nameLabel);
    nameLabel.setLookAndFeel (&labelLook.get());
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setEditable (false);
    nameLabel.getProperties().set ("fontsize", labelTextSize);
    nameLabel.getProperties().set ("fontface", "SemiBold");

    addAndMakeVisible (graph);
    addAndMakeVisible (backdrop);
    // Added last, the backdrop would otherwise cover the graph and the knobs.
    backdrop.toBack();
}

EnvUnitPanel::~EnvUnitPanel()
{
    stopTimer();
    // Each attachment refers to its slider, so all of them go while the sliders still exist. The
    // look-and-feels are detached below for a similar reason: a component must not keep one that
    // may be destroyed before it.
    while (! attachments.empty())
        attachments.pop_back();
    for (auto& knob : smallKnobs)
        knob.setLookAndFeel (nullptr);
    nameLabel.setLookAndFeel (nullptr);
}

juce::String EnvUnitPanel::paramId (int index, const char* suffix)
{
    // Index 0 with "atk" gives "synth_ampenv_atk", index 2 gives "synth_modenv2_atk". The number
    // in the id is one less than the one on the label, so "ENV3" belongs to modenv2.
    const juce::String prefix = index == 0 ? juce::String ("synth_ampenv") : "synth_modenv" + juce::String (index);
    return prefix + "_" + suffix;
}

float EnvUnitPanel::knobSeconds (float v)
{
    const auto& table = timeTable();
    // Any non-finite value, infinity included, reads as 0 and so as the shortest time.
    const auto x = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
    const auto pos = x * (float) (timeTablePoints - 1);
    // Stops at the last but one point so that i + 1 stays inside the table: v = 1 gives pos 127, i
    // 126 and frac 1, which is exactly the last entry.
    const auto i = juce::jmin ((int) pos, timeTablePoints - 2);
    const auto frac = pos - (float) i;
    return table[(size_t) i] + frac * (table[(size_t) i + 1] - table[(size_t) i]);
}

juce::String EnvUnitPanel::timeText (float t)
{
    if (! std::isfinite (t))
        t = 0.0f;
    // Both branches cut to two decimals instead of rounding: 0.0123456 s becomes 1234 hundredths
    // and reads "12.34 ms", while 1.239 s reads "1.23 sec".
    if (t < 1.0f)
        return generalNumber (std::floor ((double) t * 100000.0) * (double) 0.01f) + " ms";
    return generalNumber ((double) ((float) std::floor (t * 100.0f) * 0.01f)) + " sec";
}

juce::String EnvUnitPanel::percentText (double v)
{
    return generalNumber (std::floor (100.0 * (std::isfinite (v) ? v : 0.0)));
}

void EnvUnitPanel::setAttachments (juce::AudioProcessorValueTreeState& state, int index)
{
    unitIndex = index;
    for (int k = 0; k < numModKnobs; ++k)
    {
        auto& knob = modKnobs[(size_t) k];
        knob.setAttachments (state, paramId (index, modKnobSpecs[k].suffix));
        knob.slider.setVelocityModeParameters (1.0, 1, modKnobDragOffset, true);
        knob.slider.getProperties().set ("fontface", "SemiBold");
        // Sustain is a level and reads as a percentage; the other three are times.
        knob.slider.textFromValueFunction = k == sustain ? std::function<juce::String (double)> (percentText)
                                                         : [] (double v) { return timeText (knobSeconds ((float) v)); };
    }

    // The old bindings go first, so that a second call never leaves a slider tied to two
    // parameters.
    attachments.clear();
    for (int k = 0; k < numSmallKnobs; ++k)
    {
        const auto id = paramId (index, smallKnobSuffixes[k]);
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, smallKnobs[(size_t) k]));
        smallKnobs[(size_t) k].paramID = id;
        // Set again because creating the attachment replaces the slider's text function with the
        // parameter's own.
        smallKnobs[(size_t) k].textFromValueFunction = percentText;
    }
    smallKnobs[velocity].setTooltip (index == 0 ? "Controls the response of the amplifier envelope to the velocity of incoming midi notes"
                                                : "Controls the response of the envelope to the velocity of incoming midi notes");

    nameLabel.setText ("ENV" + juce::String (index + 1) + (index == 0 ? "(AMP)" : ""), juce::dontSendNotification);
    backdrop.setUnitIndex (index);
    // A slider that already holds its parameter's value reports no change when bound, so the
    // update is requested explicitly.
    valuesMoved();
}

void EnvUnitPanel::initialize()
{
    for (int k = 0; k < numModKnobs; ++k)
        modKnobs[(size_t) k].initKnobUnit (modKnobDefaults[k]);
    // The synchronous notification passes the value through the attachment to the parameter before
    // this returns.
    for (int k = 0; k < numSmallKnobs; ++k)
        smallKnobs[(size_t) k].setValue (smallKnobDefaults[k], juce::sendNotificationSync);
}

void EnvUnitPanel::setPopupValDispState (bool on)
{
    for (auto& knob : modKnobs)
        knob.setPopupDispState (on);
}

void EnvUnitPanel::timerCallback()
{
    // One shot: a single tick takes in all changes made before it.
    stopTimer();
    // The order must follow EnvInfo; all six are floats, so a swap would still compile. Velocity
    // is left out, as the curve does not picture it.
    graph.setEnvInfo ({ (float) modKnobs[attack].slider.getValue(), (float) modKnobs[decay].slider.getValue(),
                        (float) modKnobs[sustain].slider.getValue(), (float) modKnobs[release].slider.getValue(),
                        (float) smallKnobs[attackShape].getValue(), (float) smallKnobs[decayReleaseShape].getValue() });
}

void EnvUnitPanel::setColorMode (int skinMode)
{
    colorMode = skinMode;
    // Reads colorMode when called, so that member has to be set first.
    const auto role = [this] (int r) { return theme->getColour (r, colorMode); };

    graph.setColorMode (skinMode);
    backdrop.setColorMode (skinMode);
    nameLabel.setColour (juce::Label::textColourId, role (Theme::graphColour2));

    for (int k = 0; k < numModKnobs; ++k)
    {
        auto& knob = modKnobs[(size_t) k];
        for (int j = 0; j < knob.numSlots; ++j)
            knob.modKnobs[(size_t) j].setOutlineColor (role (Theme::modKnobOutline));
        knob.setBgColor (role (Theme::sectionBg));
        knob.setTextColor (role (Theme::knobText));
        knob.setTrkBgColor (role (Theme::knobTrackBg));
        knob.slider.setColour (juce::Slider::thumbColourId, role (k == sustain ? Theme::knobThumb : Theme::knobThumbAlt));
    }

    const auto boxBg = skinMode == skinWithOwnBoxColour ? role (Theme::graphColour4) : role (Theme::sectionBg);
    for (auto& knob : smallKnobs)
    {
        knob.setColour (juce::Slider::backgroundColourId, role (Theme::sectionBg));
        knob.setColour (juce::Slider::textBoxTextColourId, role (Theme::graphColour2));
        knob.setColour (juce::Slider::textBoxBackgroundColourId, boxBg);
        knob.setColour (juce::Slider::thumbColourId, role (Theme::graphColour3));
        knob.setColour (juce::Slider::trackColourId, role (Theme::graphColour3));
        knob.setColour (juce::Slider::textBoxOutlineColourId, role (Theme::graphColour1));
        knob.setColour (juce::Slider::textBoxHighlightColourId, role (Theme::accent));
    }
    repaint();
}

void EnvUnitPanel::resized()
{
    // Heights for a 412 by 212 unit: H2 is 210, the margin 6 and Hb 204. K is 99 and the gap is
    // raised from 0 to 1, so the graph is 98 high. The knob row kh is 97, which puts the knobs at
    // y 109 with a height of 95.
    const int W2 = juce::jmax (getWidth() - 2, 0), H2 = juce::jmax (getHeight() - 2, 0);
    const int bm = clampInt ((int) (bottomMargin * (float) H2), 1, H2);
    const int Hb = H2 - bm;

    const int K = juce::jmin ((int) (graphBand * (float) Hb), Hb);
    const int gap = clampInt ((int) (graphGap * (float) K), 1, K);
    const int Gh = K - gap;
    const int kh = juce::jmin ((int) (knobRow * (float) Gh), Hb - K);

    const int R = juce::jmin ((int) (rightColumn * (float) W2), W2);
    const int L = W2 - R;
    const int gX = clampInt ((int) (rowGap * (float) L), 1, L);
    const int Lr = L - gX;
    const int kw = juce::jmax ((int) (knobShare * (float) Lr), 0);

    // Four knobs and three one-pixel gaps are centred in Lr. In the same unit Lr is 341 and kw 83,
    // so the spare 6 pixels are halved and the knobs start at x 4, 88, 172 and 256.
    for (int i = 0; i < numModKnobs; ++i)
        modKnobs[(size_t) i].setBounds (1 + (int) ((float) (Lr - 4 * kw - 3) * 0.5f) + i * (kw + 1), 2 + Hb - kh,
                                        kw, juce::jmax (kh - 2, 0));

    const int xc = 1 + W2 - R;
    const int Wc = R - juce::jmin ((int) (columnTrim * (float) R), R);
    const int Lh = juce::jmin ((int) (labelShare * (float) (Hb + 1)), Hb + 1);
    nameLabel.setBounds (xc, 0, Wc, Lh);

    const int rest = (Hb + 1) - Lh;
    const int rest2 = rest - juce::jmin ((int) (restTrim * (float) rest), rest);
    const int fh = (int) (smallKnobShare * (float) rest2);
    const int fg = (int) (smallKnobGap * (float) rest2);
    // Three knobs and two gaps are centred below the label. With Lh 45, rest2 154, fh 40 and fg
    // 13, 8 pixels are spare, so they start at y 49, 102 and 155.
    for (int j = 0; j < numSmallKnobs; ++j)
        smallKnobs[(size_t) j].setBounds (xc, Lh + (int) ((float) (rest2 - 3 * fh - 2 * fg) * 0.5f) + j * (fh + fg), Wc, juce::jmax (fh, 0));

    const int gx = (int) (graphInset * (float) L);
    const juce::Rectangle<int> graphArea (1 + gx, 1, juce::jmax (L - 2 * gx, 0), juce::jmax (Gh, 0));
    graph.setVisible (true);
    backdrop.setBounds (graphArea);
    graph.setBounds (graphArea);
}
