/*
 * Draws one row holding a number label and two captioned value boxes, one for pitch and one for
 * velocity, and ties the boxes to host parameters. setUnitIndex builds the two parameter keys, and
 * both setAttachments and updateStateFromVt use them, so it has to run before either. A restore
 * moves the knobs, and synchronous notification carries the values on to whatever is bound to
 * them. Colours come from theme roles in colorMapping, and a resize splits the width in
 * calcGuiBaseStuff.
 */
#include "gui/midifx/HarmCtrlUnit2.h"

#include "gui/foundation/ReadableText.h"
#include "gui/midifx/MidiFxUnitState.h"

#include <cmath>

namespace
{
// The fractions are nested: the number takes its share of the full width, the right half its share
// of what is left over, and the caption and gap their shares of the left half.
constexpr double numberOfWidth = 0.093, captionOfLeft = 0.18, gapOfLeft = 0.08, rightOfRest = 0.5;
constexpr int roleBody = 32, roleBox = 33, roleAccent = 24, roleInner = 37;
constexpr int skinZeroBodyEntry = 609;   // role 32 of scheme 0, the captions' colour in most schemes
constexpr float textBrighten = 1.3f, boxTextDarken = 0.6f, outlineBrighten = 2.0f,
                captionOwnBrighten = 0.3f, captionBrighten = 0.5f, accentOutlineDarken = 0.1f;

bool captionsFollowScheme (int skin) { return skin == 2 || skin == 7 || skin == 8; }
} // namespace

HarmCtrlUnit2::HarmCtrlUnit2()
{
    for (auto* label : { &numberLabel, &pitchLabel, &velocityLabel })
    {
        // The look is shared between rows and the label only refers to it, which is why the
        // destructor takes it off again.
        addAndMakeVisible (*label);
        label->setLookAndFeel (&labelLook.get());
    }
    numberLabel.setText ("1", juce::dontSendNotification);
    numberLabel.setJustificationType (juce::Justification::centredLeft);
    pitchLabel.setText ("P", juce::dontSendNotification);
    velocityLabel.setText ("V", juce::dontSendNotification);
    pitchLabel.setJustificationType (juce::Justification::centred);
    velocityLabel.setJustificationType (juce::Justification::centred);

    addAndMakeVisible (pitchBox);
    pitchBox.changeLnf (1);
    pitchBox.knob.setTooltip ("Sets the pitch of an additional note generated for each incoming note. Range +/-36 semitones");
    addAndMakeVisible (velocityBox);
    velocityBox.changeLnf (1);
    velocityBox.knob.setTooltip ("Sets the velocity of the additional note. This setting is depending on the velocity response of envelope 1. Range +/-200 %");
}

HarmCtrlUnit2::~HarmCtrlUnit2()
{
    for (auto* label : { &numberLabel, &pitchLabel, &velocityLabel })
        label->setLookAndFeel (nullptr);
}

juce::String HarmCtrlUnit2::pitchText (double value)
{
    // Only the plus sign has to be added, because a negative number brings its own minus. The cast
    // cuts toward zero, so 7.9 reads "+7st".
    return (value > 0.0 ? "+" : "") + juce::String ((int) value) + "st";
}

juce::String HarmCtrlUnit2::velocityText (double value)
{
    // floor rounds toward minus infinity, unlike the cast in pitchText: 0.255 reads "25%" but
    // -0.255 reads "-26%".
    return juce::String ((int) std::floor (value * 100.0)) + "%";
}

void HarmCtrlUnit2::setUnitIndex (int index)
{
    unitIndex = index;
    numberLabel.setText (juce::String (index + 1) + ":", juce::dontSendNotification);
    // Parameter names count from 1 while the index counts from 0, so index 0 gives
    // "fx_harm_pshift1" and "fx_harm_vel1".
    pitchKey = "fx_harm_pshift" + juce::String (index + 1);
    velocityKey = "fx_harm_vel" + juce::String (index + 1);
}

void HarmCtrlUnit2::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    pitchBox.setAttachments (state, pitchKey);
    velocityBox.setAttachments (state, velocityKey);
    // A JUCE slider attachment installs its own textFromValueFunction, so these formatters are set
    // after the binding.
    pitchBox.knob.textFromValueFunction = [] (double v) { return pitchText (v); };
    velocityBox.knob.textFromValueFunction = [] (double v) { return velocityText (v); };
}

void HarmCtrlUnit2::updateStateFromVt (const juce::ValueTree& tree)
{
    // A key missing from the tree leaves its knob at the present value instead of resetting it.
    if (tree.hasProperty (pitchKey))
        MidiFxUnitState::setNow (pitchBox.knob, MidiFxUnitState::number (tree, pitchKey));
    if (tree.hasProperty (velocityKey))
        MidiFxUnitState::setNow (velocityBox.knob, MidiFxUnitState::number (tree, velocityKey));
}

void HarmCtrlUnit2::colorMapping()
{
    numberLabel.setColour (juce::Label::backgroundColourId, themeColour (roleBox));
    numberLabel.setColour (juce::Label::textColourId, themeColour (roleBody).brighter (textBrighten));

    // Skin 11 takes its outline from the accent role; the other skins brighten the body role.
    const auto outline = skinMode == 11 ? themeColour (roleAccent).darker (accentOutlineDarken)
                                        : themeColour (roleBody).brighter (outlineBrighten);
    for (auto* box : { &pitchBox, &velocityBox })
    {
        box->setBgColor (themeColour (roleBox));
        box->setBoxBgColor (themeColour (roleInner));
        box->setTextColor (themeColour (roleBody).darker (boxTextDarken));
        box->setNumbBoxOutlineColor (outline);
    }

    // Skins 2, 7 and 8 derive the captions from their own body colour, while the rest share one
    // fixed theme entry whatever scheme is active.
    const auto caption = captionsFollowScheme (skinMode) ? themeColour (roleBody).brighter (captionOwnBrighten)
                                                         : theme->getEntry (skinZeroBodyEntry).brighter (captionBrighten);
    for (auto* label : { &pitchLabel, &velocityLabel })
    {
        label->setColour (juce::Label::textColourId, ReadableText::on (themeColour (roleBox), caption));
        label->setColour (juce::Label::backgroundColourId, themeColour (roleBox));
    }
    repaint();
}

void HarmCtrlUnit2::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleBox));
}

void HarmCtrlUnit2::resized()
{
    calcGuiBaseStuff();
}

void HarmCtrlUnit2::calcGuiBaseStuff()
{
    const int W = getWidth(), H = getHeight();
    // Worked through for W = 400: d is 37, f 363, r 181, L 180, c 32 and e 11. The pitch caption
    // then covers x 38 to 70 and its box 70 to 207; the velocity caption covers 220 to 252 and its
    // box 252 to 388. The jmin and jmax calls keep widths from going negative in a very narrow
    // row.
    const auto d = juce::jmin (W, (int) (numberOfWidth * W));
    numberLabel.setBounds (juce::jmin (d, 2), 0, d - juce::jmin (d, 2), H);

    const auto f = W - d;
    const auto r = juce::jmin (f, (int) (rightOfRest * f));
    const auto L = juce::jmax (0, f - r - 2);
    const auto c = juce::jmin ((int) (captionOfLeft * (f - r)), L);
    const auto e = (int) (gapOfLeft * (L - c));
    pitchLabel.setBounds (d + 1, 0, c, H);
    pitchBox.setBounds (d + 1 + c, 0, juce::jmax (0, L - c - e), H);

    const auto rx = W - r + 1;
    // The right caption reuses the left one's width so both boxes start equally far into their
    // halves, unless the right half is too small for it.
    const auto v = juce::jmin (c, juce::jmax (0, r - 2));
    velocityLabel.setBounds (rx, 0, v, H);
    velocityBox.setBounds (rx + v, 0, juce::jmax (0, juce::jmax (0, r - 2) - v - e), H);
}
