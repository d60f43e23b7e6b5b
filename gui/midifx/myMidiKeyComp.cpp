/*
 * Draws twelve toggle keys as one piano octave and ties each to its own parameter. Pitch classes
 * are the common index: they select the parameter name and, through keyForPitchClass, the button.
 * Clicks reach the parameters through the button attachments, and restored states take the same
 * way because they are set with notification. Colours are pushed into the keys, which paint
 * themselves from them.
 */
#include "gui/midifx/myMidiKeyComp.h"

#include "gui/midifx/MidiFxUnitState.h"

namespace
{
constexpr double whiteKeyOfWidth = 0.14, blackTrimOfWhite = 0.15, blackShortOfHeight = 0.39;
// The black key that sits on the right edge of each of these white keys (C, D, F, G, A).
constexpr std::array<int, 5> blackKeyAfterWhite { 0, 1, 3, 4, 5 };
// White keys first, then black, as the keys are bound and restored.
constexpr std::array<int, 12> bindingOrder { 0, 2, 4, 5, 7, 9, 11, 1, 3, 6, 8, 10 };
constexpr float hoverDarken = 0.18f, keyCorner = 1.0f;
constexpr juce::uint32 schemeZeroOn = 0xffe4dd43;
constexpr int roleAccent = 24, roleBody = 32;
constexpr float whiteOffBrighten = 3.0f, blackOffDarken = 0.7f, rimDarken = 1.0f;
} // namespace

// Fills the whole key with the rim colour first, then the face over it. Black keys are inset by 1
// px on each side so that a rim stays visible against the white keys; white keys show it only at
// the rounded corners.
void myMidiKeyComp::keyButton::paint (juce::Graphics& g)
{
    g.fillAll (bgColour);
    auto r = getLocalBounds().toFloat();
    if (! isWhite)
        r = { r.getX() + 1.0f, r.getY() + 1.0f, juce::jmax (0.0f, r.getWidth() - 2.0f), juce::jmax (0.0f, r.getHeight() - 2.0f) };
    const auto base = getToggleState() ? onColour : offColour;
    g.setColour (base.darker (isOver() ? hoverDarken : 0.0f));
    g.fillRoundedRectangle (r, keyCorner);
}

myMidiKeyComp::myMidiKeyComp()
{
    for (auto& key : whiteKeys)
        addAndMakeVisible (key);
    // Added after the white keys, which puts them in front both for drawing and for clicks.
    for (auto& key : blackKeys)
    {
        key.isWhite = false;
        addAndMakeVisible (key);
    }
    for (int pc = 0; pc < 12; ++pc)
        keyForPitchClass (pc).setClickingTogglesState (true);
    colorMapping (0);
}

myMidiKeyComp::~myMidiKeyComp()
{
    // Each attachment refers to a key and to its parameter, so all of them are released, last one
    // first, while the keys still exist.
    while (! attachments.empty())
        attachments.pop_back();
}

// Out-of-range values are clamped, so 12 gives the key of 11. The two tables together cover 0..11,
// which means the search succeeds and the last return is only a formal fallback. Pitch class 6 is
// found at black index 2.
myMidiKeyComp::keyButton& myMidiKeyComp::keyForPitchClass (int pitchClass)
{
    const auto pc = juce::jlimit (0, 11, pitchClass);
    for (size_t i = 0; i < whitePitchClasses.size(); ++i)
        if (whitePitchClasses[i] == pc)
            return whiteKeys[i];
    for (size_t i = 0; i < blackPitchClasses.size(); ++i)
        if (blackPitchClasses[i] == pc)
            return blackKeys[i];
    return whiteKeys[0];
}

void myMidiKeyComp::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // Binding again starts from an empty list, otherwise a key would be driven by two attachments
    // at once.
    attachments.clear();
    for (auto pc : bindingOrder)
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, parameterId (pc), keyForPitchClass (pc)));
}

void myMidiKeyComp::loadStateFromVt (const juce::ValueTree& tree)
{
    // A missing property leaves its key as it was. The notification lets a bound attachment write
    // the restored state on to the parameter.
    for (auto pc : bindingOrder)
        if (tree.hasProperty (parameterId (pc)))
            keyForPitchClass (pc).setToggleState (MidiFxUnitState::number (tree, parameterId (pc)) > 0.5f, juce::sendNotification);
}

void myMidiKeyComp::setBgColor (juce::Colour colour)
{
    bgColour = colour;
    repaint();
}

void myMidiKeyComp::colorMapping (int skinMode)
{
    // Scheme 0 has its own fixed lit colour; the other schemes take the accent from the theme.
    const auto on = skinMode == 0 ? juce::Colour (schemeZeroOn) : theme->getColour (roleAccent, skinMode);
    const auto body = theme->getColour (roleBody, skinMode);
    for (auto& key : whiteKeys)
    {
        key.offColour = body.brighter (whiteOffBrighten);
        key.onColour = on;
        key.bgColour = body.darker (rimDarken);
        key.repaint();
    }
    for (auto& key : blackKeys)
    {
        key.offColour = body.darker (blackOffDarken);
        key.onColour = on;
        key.bgColour = body.darker (rimDarken);
        key.repaint();
    }
}

void myMidiKeyComp::paint (juce::Graphics& g)
{
    g.fillAll (bgColour);
}

// Seven white keys with 1 px gaps are centred in the width. At width 312, u is 310, k is 43 and a
// is (310 - 301 - 6) / 2 cut to 1, so the first two keys start at x 2 and 46.
void myMidiKeyComp::resized()
{
    const auto u = juce::jmax (0, getWidth() - 2);
    const auto k = (int) (whiteKeyOfWidth * u);
    const auto a = (int) ((u - 7 * k - 6) * 0.5);
    const auto h = juce::jmax (0, getHeight() - 2);
    for (size_t i = 0; i < whiteKeys.size(); ++i)
        whiteKeys[i].setBounds (a + 1 + (int) i * (k + 1), 1, k, h);

    // With k 43 the trim is 6 per side and b is 31; the first black key starts at 45 - 15 = 30,
    // centred on the right edge of its white key. The white keys must be placed first, as their
    // edges are read here.
    const auto b = juce::jmax (0, k - 2 * (int) (blackTrimOfWhite * k));
    const auto bh = h - juce::jmin (h, (int) (blackShortOfHeight * h));
    for (size_t i = 0; i < blackKeys.size(); ++i)
        blackKeys[i].setBounds (whiteKeys[(size_t) blackKeyAfterWhite[i]].getRight() - b / 2, 1, b, bh);
}
