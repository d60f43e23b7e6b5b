/*
 * Holds the on-screen keyboard, the two wheels and the master controls, and carries notes both
 * ways between the screen and the host's key state. The keyboard draws shownKeys; a key pressed
 * there reaches this class as a listener and is passed to hostKeys, while showHeldKeys() copies
 * hostKeys back into shownKeys. The followingHost flag keeps the second direction from triggering
 * the first. Wheel moves are scaled to their MIDI ranges and pushed through the editor.
 */
#include "gui/shell/KeyboardPanel.h"

#include "gui/foundation/ZuEditorHost.h"

namespace
{
constexpr float pitchWheelMax = 16383.0f, modWheelMax = 127.0f;
constexpr juce::uint32 labelText = 0xffe0e0e0;
constexpr juce::uint32 wheelBackground = 0xff030303;
constexpr juce::uint32 whiteKey = 0xffeeeeee, blackKeyBase = 0xff040404, keySeparator = 0xff040404;
constexpr float blackKeyBrighten = 0.35f, keyDownDarken = 0.1f;
constexpr float labelBrighten = 0.6f;
constexpr float wheelThumbBrighten = 0.1f, wheelTrackAlpha = 0.6f;
constexpr float wheelFillAlphaAtStart = 0.18f, wheelFillAlpha = 0.08f;
constexpr float wheelBackgroundDarken = 5.0f;

// Layout, as fractions.
constexpr float leftFactor = 0.5201135f;   // wheel area width, of the inner height
constexpr float leftInset = 0.05f;         // of the wheel area, each side
constexpr float wheelGapFactor = 0.08f, maxWheelGap = 8.0f, minAreaForGap = 12.5f;
constexpr float rightTop = 0.04f, rightHeight = 0.92f;
constexpr float keySpan = 0.98f, keyFraction = 0.027776f;
constexpr int whiteKeys = 36;
constexpr float masterBand = 0.3f, masterHeight = 0.84f, masterWidthPerBand = 6.7f;
constexpr float keyboardHeight = 0.97f;
constexpr float wheelTop = 0.05f, wheelSide = 0.115f, labelBand = 0.1f, labelHeight = 0.85f, wheelHeight = 0.95f;

// Position and size are rounded separately, so a right edge can differ by a pixel from the rounded
// exact edge: x = 10.4 and w = 5.4 end at 15, not 16. Negative sizes become 0.
juce::Rectangle<int> nearest (float x, float y, float w, float h)
{
    return { juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (juce::jmax (w, 0.0f)),
             juce::roundToInt (juce::jmax (h, 0.0f)) };
}
} // namespace

KeyboardPanel::KeyboardPanel (juce::AudioProcessorValueTreeState& state, VantorKeyboardState& keyboardState)
    : keyboard (shownKeys, juce::MidiKeyboardComponent::horizontalKeyboard),
      hostKeys (keyboardState)
{
    shownKeys.addListener (this);
    keyPoll.setWanted (true);

    panelBgColor = themeColour (Vantor_ColorTheme::bottomBg);
    addAndMakeVisible (masterPanel);
    masterPanel.setAttachment (state);

    for (auto [label, text] : { std::pair { &pbLabel, "PB" }, std::pair { &mwLabel, "MW" } })
    {
        addAndMakeVisible (*label);
        label->setLookAndFeel (&labelLook.get());
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->setColour (juce::Label::textColourId, juce::Colour (labelText));
        label->getProperties().set ("fontsize", 0.74f);
        label->getProperties().set ("fontface", "SemiBold");
    }

    pitchWheel.setName ("PB");
    modWheel.setName ("MW");
    for (auto* wheel : std::initializer_list<juce::Slider*> { &pitchWheel, &modWheel })
    {
        addAndMakeVisible (*wheel);
        wheel->setLookAndFeel (&wheelLook.get());
        wheel->setSliderStyle (juce::Slider::LinearBarVertical);
        wheel->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // Both wheels work in 0..1 and are scaled only in queueWheel(). One step of 0.001 is about
        // 16 pitch units or 0.127 mod units.
        wheel->setRange (0.0, 1.0, 0.001);
    }
    applyColours();
    for (auto* wheel : std::initializer_list<juce::Slider*> { &pitchWheel, &modWheel })
    {
        // applyColours() sets these two colours as well, so the starting values must come after
        // it; the next colorMapping() replaces them.
        wheel->setColour (juce::Slider::backgroundColourId, juce::Colour (wheelBackground));
        wheel->setColour (juce::Slider::rotarySliderFillColourId,
                          themeColour (Vantor_ColorTheme::accent).withAlpha (wheelFillAlphaAtStart));
    }

    // Set silently and before the handlers exist, so building the panel sends no wheel position.
    pitchWheel.setValue (PbSlider::centre, juce::dontSendNotification);
    pitchWheel.setTooltip ("Pitchbend");
    modWheel.setTooltip ("Modulation Wheel");
    modWheel.onValueChange = [this] { queueWheel (false, modWheel.getValue()); };
    pitchWheel.onValueChange = [this] { queueWheel (true, pitchWheel.getValue()); };

    keyboard.setScrollButtonsVisible (false);
    keyboard.setAvailableRange (lowestNote, highestNote);
    keyboard.setBlackNoteLengthProportion (blackKeyLength);
    keyboard.setLowestVisibleKey (lowestNote);
    addAndMakeVisible (keyboard);
    // The computer keyboard belongs to the host and the other controls, never to the keys.
    keyboard.setWantsKeyboardFocus (false);
    keyboard.setMouseClickGrabsKeyboardFocus (false);
}

KeyboardPanel::~KeyboardPanel()
{
    // Stopped first, so no tick arrives during the teardown.
    keyPollTimer.stopTimer();
    shownKeys.removeListener (this);
    // A component must not keep a pointer to a look that is gone; clearing it here makes the order
    // in which the members are destroyed irrelevant.
    for (auto* c : std::initializer_list<juce::Component*> { &pitchWheel, &modWheel, &pbLabel, &mwLabel })
        c->setLookAndFeel (nullptr);
}

void KeyboardPanel::handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int note, float velocity)
{
    // While showHeldKeys() writes to shownKeys, these callbacks come from the host's own notes;
    // passing them on would play each of them into hostKeys a second time.
    if (! followingHost)
        hostKeys.noteOn (midiChannel, note, velocity);
}

void KeyboardPanel::handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int note, float velocity)
{
    if (! followingHost)
        hostKeys.noteOff (midiChannel, note, velocity);
}

// Goes through all keys but touches only those that differ, so a call with nothing changed
// produces no note events.
void KeyboardPanel::showHeldKeys()
{
    constexpr int allChannels = 0xffff, shownChannel = 1;
    const auto held = hostKeys.keysDown();
    // shownKeys calls its listeners from inside noteOn and noteOff, so the flag covers the whole
    // loop and is restored on every way out.
    const juce::ScopedValueSetter<bool> following (followingHost, true);

    for (int note = 0; note < VantorKeyboardState::numKeys; ++note)
    {
        // The held keys are packed 64 to a word: note 70 is bit 6 of word 1.
        const bool want = (held[(size_t) note >> 6] & (std::uint64_t { 1 } << (note & 63))) != 0;
        if (want == shownKeys.isNoteOnForChannels (allChannels, note))
            continue;

        // A key is shown on one channel but released on all 16, because a mouse press may have set
        // it on another one; a channel left on would keep the key lit.
        if (want)
            shownKeys.noteOn (shownChannel, note, 1.0f);
        else
            for (int channel = 1; channel <= 16; ++channel)
                shownKeys.noteOff (channel, note, 0.0f);
    }
}

// A value that is not finite counts as the centre, which means no bend. A value of 0.25 gives
// 4,095.75 and is sent as 4,096.
float KeyboardPanel::pitchWheelPosition (double value)
{
    // Rounded: the centre 0.5 x 16,383 = 8,191.5 must reach the synth as 8,192, the true centre.
    return (float) juce::roundToInt (juce::jlimit (0.0, 1.0, std::isfinite (value) ? value : 0.5) * pitchWheelMax);
}

// Rests at 0 for a value that is not finite, and is not rounded: 0.5 gives 63.5.
float KeyboardPanel::modWheelPosition (double value)
{
    return juce::jlimit (0.0f, modWheelMax, (float) (std::isfinite (value) ? value : 0.0) * modWheelMax);
}

void KeyboardPanel::queueWheel (bool pitch, double value)
{
    // The editor is looked up at each move; if none is found, the move is dropped.
    if (auto* editor = findEditor())
        editor->pushWheelPosition (pitch, pitch ? pitchWheelPosition (value) : modWheelPosition (value));
}

void KeyboardPanel::applyColours()
{
    panelBgColor = themeColour (Vantor_ColorTheme::bottomBg);
    const auto accent = themeColour (Vantor_ColorTheme::accent);

    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, accent.darker (keyDownDarken));
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (whiteKey));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (blackKeyBase).brighter (blackKeyBrighten));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (keySeparator));

    for (auto* wheel : std::initializer_list<juce::Slider*> { &pitchWheel, &modWheel })
    {
        wheel->setColour (juce::Slider::backgroundColourId, accent.darker (wheelBackgroundDarken));
        wheel->setColour (juce::Slider::thumbColourId, accent.brighter (wheelThumbBrighten));
        wheel->setColour (juce::Slider::trackColourId, accent.withAlpha (wheelTrackAlpha));
        wheel->setColour (juce::Slider::rotarySliderFillColourId, accent.withAlpha (wheelFillAlpha));
        for (auto id : { juce::Slider::textBoxOutlineColourId, juce::Slider::rotarySliderOutlineColourId,
                         juce::Slider::textBoxTextColourId })
            wheel->setColour (id, juce::Colours::transparentBlack);
    }
}

void KeyboardPanel::colorMapping()
{
    // Must come first: it refreshes panelBgColor, from which the label colour below is derived.
    applyColours();
    masterPanel.skinMode = skinMode;
    masterPanel.colorMapping();

    for (auto* label : { &pbLabel, &mwLabel })
        label->setColour (juce::Label::textColourId, panelBgColor.brighter (labelBrighten));

    keyboard.repaint();
    repaint();
}

void KeyboardPanel::resized()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto innerW = juce::jmax (W - 2.0f, 0.0f);
    const auto h = juce::jmax (H - 2.0f, 0.0f);

    // The wheel area's width follows the panel's height. Capping it at innerW leaves a narrow
    // panel with no keyboard width instead of a negative one.
    const auto lw = juce::jmin (leftFactor * h, innerW);
    const auto x0 = 1.0f + leftInset * lw;
    const auto area = (1.0f - 2.0f * leftInset) * lw;
    // The gap is 8 % of the area, at most 8 pixels, and 1 pixel below an area of 12.5, the point
    // where 8 % is exactly 1. The outer limit keeps the remaining width a from going negative.
    const auto g = juce::jmin (area >= minAreaForGap ? juce::jmin (wheelGapFactor * area, maxWheelGap) : 1.0f, area);
    const auto a = area - g;

    const auto rightX = 1.0f + lw, rightY = 1.0f + rightTop * h;
    const auto rightW = innerW - lw, rightH = rightHeight * h;
    // The width of one white key; 36 of them fill just under 98 % of the right side. whiteKeys has
    // to agree with the note range set in the constructor, or the keys no longer fit the
    // keyboard's width.
    const auto k = keySpan * rightW * keyFraction;

    // The master controls take the top 30 %. With H = 202, rightH is 184 and t 55.2, so the master
    // panel is 46 high and the keyboard starts at y = 64 and is 125 high.
    const auto t = masterBand * rightH;
    masterPanel.setBounds (nearest (rightX, rightY, juce::jmin (masterWidthPerBand * t, (float) whiteKeys * k), masterHeight * t));
    keyboard.setBounds (nearest (rightX, rightY + t, (float) whiteKeys * k, keyboardHeight * (rightH - t)));
    // The key width stays fractional, so no rounding error builds up over the 36 keys.
    keyboard.setKeyWidth (k);

    // Labels and wheels share the height R, the labels getting the top tenth. With h = 200, D is
    // 10, R 180 and F 18, so the wheels start at y = 29 and are 154 high.
    const auto D = std::floor (wheelTop * h);
    const auto half = 0.5f * a;
    const auto E = std::floor (wheelSide * half);
    const auto R = juce::jmax (h - 2.0f * D, 0.0f);
    const auto F = labelBand * R;

    // E is taken off both sides of each half, so a label and the wheel below it line up.
    pbLabel.setBounds (nearest (x0 + E, 1.0f + D, half - 2.0f * E, labelHeight * F));
    mwLabel.setBounds (nearest (x0 + half + E, 1.0f + D, a - half - 2.0f * E, labelHeight * F));
    pitchWheel.setBounds (nearest (x0 + E, 1.0f + D + F, half - 2.0f * E, wheelHeight * (R - F)));
    modWheel.setBounds (nearest (x0 + half + E, 1.0f + D + F, a - half - 2.0f * E, wheelHeight * (R - F)));
}
