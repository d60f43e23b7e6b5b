/*
 * Runs a 25-key keyboard as one radio group whose keys carry their step number. A click travels
 * from the key's handler to `onKeyStep`, while showStep lights a key silently, so an owner can
 * display a value without getting it back as an edit. The step numbers assigned in the constructor
 * are what later lookups search for.
 */
#include "gui/midifx/myMidiKeyComp2.h"

namespace
{
// JUCE applies a radio group among the children of one parent, so two of these keyboards do not
// switch off each other's keys.
constexpr int radioGroup = 1000;
constexpr int bodyRole = 32, accentRole = 24;
const juce::Colour skinZeroLit { 0xffe4dd43 };
// White key under whose right edge each black key sits.
constexpr std::array<int, 10> blackKeyAnchor { 0, 1, 3, 4, 5, 7, 8, 10, 11, 12 };
} // namespace

myMidiKeyComp2::myMidiKeyComp2()
{
    const auto setUp = [this] (keyButton& key, bool white, int step)
    {
        addAndMakeVisible (key);
        key.isWhite = white;
        key.step = step;
        key.setClickingTogglesState (true);
        key.setRadioGroupId (radioGroup);
        key.onClick = [this, &key]
        {
            // The key that the radio group switches off also gets a click callback, so only the
            // one now lit may report. Clicking a lit key keeps it lit and reports its step again.
            if (key.getToggleState() && onKeyStep)
                onKeyStep (key.step);
        };
    };
    for (size_t i = 0; i < whiteKeys.size(); ++i)
        setUp (whiteKeys[i], true, whiteKeySteps[i]);
    for (size_t i = 0; i < blackKeys.size(); ++i)
        setUp (blackKeys[i], false, blackKeySteps[i]);
    colorMapping (0);
}

// Step 13 is not among the white keys and is found at black index 5. The two step tables cover
// 0..24 without gaps, so after clamping the fallback, the middle C of step 12, is not reached.
myMidiKeyComp2::keyButton& myMidiKeyComp2::keyForStep (int step)
{
    step = juce::jlimit (0, 24, step);
    for (auto& k : whiteKeys)
        if (k.step == step)
            return k;
    for (auto& k : blackKeys)
        if (k.step == step)
            return k;
    return whiteKeys[7];
}

void myMidiKeyComp2::showStep (int step)
{
    auto& key = keyForStep (step);
    // Without notification the previously lit key also goes dark silently, and `onKeyStep` stays
    // quiet.
    if (! key.getToggleState())
        key.setToggleState (true, juce::dontSendNotification);
}

void myMidiKeyComp2::colorMapping (int skinMode)
{
    const auto body = theme->getColour (bodyRole, skinMode);
    const auto lit = skinMode == 0 ? skinZeroLit : theme->getColour (accentRole, skinMode);
    // The two arrays differ in length, so the loop limit is chosen by which array the pointer
    // belongs to.
    for (auto* keys : { whiteKeys.data(), blackKeys.data() })
        for (size_t i = 0; i < (keys == whiteKeys.data() ? whiteKeys.size() : blackKeys.size()); ++i)
        {
            auto& k = keys[i];
            k.offColour = k.isWhite ? body.brighter (3.0f) : body.darker (0.7f);
            k.onColour = lit;
            k.frameColour = body.darker (1.0f);
            k.repaint();
        }
}

void myMidiKeyComp2::paint (juce::Graphics& g)
{
    g.fillAll (bgColour);
}

// Fifteen white keys and fourteen 1 px gaps are centred. At width 412, wm is 410, kw is 24 and pad
// is (410 - 360 - 14) / 2 = 18, so the keys start at x 19, 44 and so on.
void myMidiKeyComp2::resized()
{
    const auto b = getLocalBounds();
    const auto wm = juce::jmax (b.getWidth() - 2, 0);
    const auto kw = (int) (0.06f * (float) wm);
    const auto pad = (int) (0.5f * (float) (wm - 15 * kw - 14));
    const auto wh = juce::jmax (b.getHeight() - 2, 0);

    auto x = b.getX() + pad + 1;
    for (auto& k : whiteKeys)
    {
        k.setBounds (x, b.getY() + 1, juce::jmax (kw, 0), wh);
        x = k.getRight() + 1;
    }

    // With kw 24 the trim is 3 per side and bw is 18; the first black key then starts at 43 - 9 =
    // 34.
    const auto bw = juce::jmax (kw - 2 * (int) (0.15f * (float) kw), 0);
    const auto bh = juce::jmax (wh - juce::jmin (wh, (int) (0.33f * (float) wh)), 0);
    for (size_t i = 0; i < blackKeys.size(); ++i)
        blackKeys[i].setBounds (whiteKeys[(size_t) blackKeyAnchor[i]].getRight() - bw / 2, b.getY() + 1, bw, bh);
}

void myMidiKeyComp2::keyButton::paint (juce::Graphics& g)
{
    g.fillAll (frameColour);
    auto r = getLocalBounds().toFloat();
    if (! isWhite)
        r = { r.getX() + 1.0f, r.getY() + 1.0f, juce::jmax (r.getWidth() - 2.0f, 0.0f), juce::jmax (r.getHeight() - 2.0f, 0.0f) };
    const auto d = isMouseOver() ? 0.18f : 0.0f;

    if (getToggleState())
    {
        g.setColour (onColour.darker (d));
        g.fillRoundedRectangle (r, 1.0f);
        return;
    }
    g.setColour (offColour.darker (d));
    g.fillRoundedRectangle (r, 1.0f);
    // An unlit black key gets a lighter upper three quarters, leaving a darker front edge. This
    // part does not darken on hover.
    if (! isWhite)
    {
        g.setColour (offColour.brighter (0.15f));
        g.fillRect (r.withHeight (juce::jmax (0.75f * r.getHeight(), 0.0f)));
    }
}
