/*
 * Builds, binds, lays out and colours the controls of one plucked-string oscillator, chosen by
 * unitIndex. The constructor leaves the controls unbound; setAttachment ties them to their
 * parameters, then brings the enabled state and pitch read-outs up to date itself. Enabling runs
 * one way: unitOnOffIsChanged applies the power state, then ampButtonClicked narrows it for the
 * controls that "AMP Env" overrides. resized stores the frame and box rectangles, which
 * cteateBgPath turns into background shapes, again after each colour change. colorMapping has to
 * end with the enabling pass, because it resets the caption colours.
 */
#include "gui/osc/PlkOscUnitPanel.h"

#include "gui/osc/OscStripStyle.h"

#include "gui/osc/PdPlkOscTexts.h"

namespace
{
// Rotary angles run clockwise from twelve o'clock: 1.3 pi is 234 degrees, lower left, and 2.7 pi
// is 486, or 126 after a full turn, lower right. The end lies beyond 2 pi so that the sweep of 252
// degrees passes over the top.
constexpr double arcStart = 1.3 * juce::MathConstants<double>::pi, arcEnd = 2.7 * juce::MathConstants<double>::pi;
// Both arrays are indexed like ToneKnob, so their order has to follow that enum; ampButtonClicked
// picks out Pluck Pos by its index.
constexpr const char* toneNames[] = { "Treble", "Pluck Pos", "Body" };
constexpr const char* toneIds[] = { "_treble", "_pos", "_body" };

// Layout shares, of the unit's area A unless named otherwise.
constexpr float topShare = 0.81f, stripShare = 0.145f, pitchBoxShare = 0.2f;
constexpr float innerGapShare = 0.035f, headerShare = 0.115f, rowMarginShare = 0.08f;
constexpr float titleCut = 0.375f, ampGapShare = 0.1f, ampShare = 0.25f, velLabelShare = 0.45f;
// Three knobs and two gaps take 3 * 0.23 + 2 * 0.1 = 0.89 of the inner width; the other 0.11 is
// split between the two sides. A total above 1 would push the outer knobs past the inner area.
constexpr float emptyBelowShare = 0.098f, knobRowShare = 0.54f, toneKnobShare = 0.23f, toneGapShare = 0.1f, toneInsetY = 0.09f;
constexpr float decayRowShare = 0.3f, decayInsetShare = 0.25f, decayPairFactor = 1.8f, decayLabelTrim = 0.15f;
constexpr float sliderEmptyShare = 0.28f, sliderInsetX = 0.03f, sliderInsetY = 0.16f;
// Two knobs and their gap take 2 * 0.43 + 0.08 = 0.94 of the width, which leaves 0.03 on each
// side.
constexpr float pitchKnobShare = 0.43f, pitchGapShare = 0.08f, pitchRowShare = 0.98f;
constexpr float frameCorner = 2.0f, boxCorner = 1.0f, outlineWidth = 0.5f;
} // namespace

// The index counts from 0, while the caption and the parameter ids count from 1: index 0 shows
// "OSC1". Most colours are missing until colorMapping has run, which the constructor does not
// call.
PlkOscUnitPanel::PlkOscUnitPanel (int index)
    : unitIndex (index)
{
    addAndMakeVisible (bgLayer);
    // The background is a component too, so it has to let the mouse through to the panel.
    bgLayer.setInterceptsMouseClicks (false, false);
    panelBgColor = themeColour (Theme::sectionBg);

    setUpLabel (title, "OSC" + juce::String (unitIndex + 1), 0.89f);
    setUpLabel (velocityLabel, "Vel", 0.7f);
    setUpLabel (decayLabel, "Decay", 0.72f);
    setUpLabel (semitoneReadout, "0 st", 0.51f);
    setUpLabel (centReadout, "0 cent", 0.51f);

    addAndMakeVisible (powerButton);
    powerButton.setButtonText ("Power");
    // unitOnOffIsChanged reads the toggle state, so a click has to flip it.
    powerButton.setClickingTogglesState (true);
    powerButton.setTooltip ("Toggles the oscillator unit on/off");
    powerButton.setLookAndFeel (&powerLook.get());
    powerButton.getProperties().set ("svgname", "power2");
    // Taken once from the first scheme: the look only uses them around the symbol.
    powerButton.getProperties().set ("bgcolor", themeColour (Theme::controlBg).toString());
    powerButton.getProperties().set ("circleoutlinecolor", themeColour (Theme::controlBg).toString());
    powerButton.getProperties().set ("scale", 0.85);

    const std::tuple<ZuModulatableKnob*, const char*, const char*> pitch[] = {
        { &tuneKnob, "Tune", "Controls the pitch of the oscillator (-12 to +12 semitones)" },
        { &fineKnob, "Fine", "Controls the pitch of the oscillator (-50 to +50 cents)" } };
    for (auto [knob, name, tip] : pitch)
    {
        addAndMakeVisible (*knob);
        knob->slider.setName (name);
        knob->slider.setTooltip (tip);
        knob->setTextSize (1.35f);
        knob->setCenter (0.0, 0.001);
        knob->slotLayout = ZuModulatableKnob::slotsRight;
    }
    tuneKnob.slider.textFromValueFunction = PdPlkOscTexts::tuneText;
    fineKnob.slider.textFromValueFunction = PdPlkOscTexts::fineText;

    addAndMakeVisible (octave);

    addAndMakeVisible (ampEnvButton);
    ampEnvButton.setButtonText ("AMP Env");
    ampEnvButton.setClickingTogglesState (true);
    ampEnvButton.setTooltip ("If active, the volume of this oscillator is controlled by the amp env(env1)");
    ampEnvButton.setLookAndFeel (&toggleLook.get());
    ampEnvButton.getProperties().set ("reducefactor", 0.0);
    ampEnvButton.getProperties().set ("fontsize", 0.63);
    // Installed before the parameter is attached, so the attachment's first update can already run
    // the rule; setAttachment works out the whole state again at its end.
    ampEnvButton.onClick = [this] { ampButtonClicked(); };

    for (size_t k = 0; k < toneKnobs.size(); ++k)
    {
        auto& knob = toneKnobs[k];
        addAndMakeVisible (knob);
        knob.slider.setName (toneNames[k]);
        knob.slider.setLookAndFeel (&flatKnobLook.get());
        knob.slider.getProperties().set ("fontsize", 1.1);
        knob.slider.textFromValueFunction = PdPlkOscTexts::percentText;
    }

    addAndMakeVisible (decaySlider);
    decaySlider.setLookAndFeel (&decayLook.get());

    addAndMakeVisible (decayMod);
    for (auto* slot : { &decayMod.modKnob1, &decayMod.modKnob2 })
        slot->modKnob.getProperties().set ("fontsize", 1.0);

    addAndMakeVisible (velocityBox);
    velocityBox.setLookAndFeel (&numbBoxLook.get());
    velocityBox.setTooltip ("Controls the response of the amplifier envelope to the velocity of incoming midi notes");
    velocityBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    velocityBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    velocityBox.setRotaryParameters ((float) arcStart, (float) arcEnd, true);
    velocityBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // The final true lets the user hold a modifier key to swap between absolute and
    // velocity-sensitive dragging.
    velocityBox.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true);
    velocityBox.getProperties().set ("fontsize", 0.75);
    velocityBox.getProperties().set ("barflag", 1);
    velocityBox.getProperties().set ("maxval", 1);
    velocityBox.textFromValueFunction = PdPlkOscTexts::percentText;

    bgLayer.toBack();
}

// The attachments go while the controls they listen to still exist; the looks are released after
// that.
PlkOscUnitPanel::~PlkOscUnitPanel()
{
    removeAllChildren();
    powerAttachment.reset();
    ampEnvAttachment.reset();
    velocityAttachment.reset();
    decayAttachment.reset();
    // This only detaches the shapes: they are members of the panel, and bgLayer does not own them.
    bgLayer.removeAllChildren();
    // A component must not outlive the look it points to, and a shared look is destroyed with its
    // last user. A control given a look in the constructor belongs in this list or in the loop
    // below; Tune and Fine get none there.
    for (auto* c : std::initializer_list<juce::Component*> { &title, &velocityLabel, &decayLabel, &semitoneReadout, &centReadout,
                                                              &powerButton, &ampEnvButton, &decaySlider, &velocityBox })
        c->setLookAndFeel (nullptr);
    for (auto& knob : toneKnobs)
        knob.slider.setLookAndFeel (nullptr);
}

void PlkOscUnitPanel::setUpLabel (juce::Label& label, const juce::String& text, float fontSize)
{
    OscStripStyle::caption (*this, label, labelLook.get(), text, fontSize, [this] (int r) { return themeColour (r); });
    // Has to follow the helper call, so that the accent colour wins over a text colour set there.
    label.setColour (juce::Label::textColourId, themeColour (Theme::accent));
}

// Binds each control, then refreshes what depends on the values. The callbacks for power, Tune and
// Fine are installed after their bindings, so a first value may arrive unheard; the three calls at
// the end make up for that.
void PlkOscUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    const juce::String n (unitIndex + 1);
    // Two families of ids meet here. For index 0, pitch, octave and power use "synth_osc1" ids,
    // while velocity, "AMP Env", the tone knobs and decay use "plk_osc1" ids.
    const auto plk = "plk_osc" + n;

    tuneKnob.setAttachments (state, "synth_osc" + n + "_tune");
    tuneKnob.slider.onValueChange = [this] { tuneFineValChanged (0); };
    tuneKnob.slider.textFromValueFunction = PdPlkOscTexts::tuneText;
    fineKnob.setAttachments (state, "synth_osc" + n + "_fine");
    fineKnob.slider.onValueChange = [this] { tuneFineValChanged (1); };
    fineKnob.slider.textFromValueFunction = PdPlkOscTexts::fineText;

    // Each new attachment is made before the old one goes.
    auto velocity = std::make_unique<SliderAttachment> (state, plk + "_vel", velocityBox);
    velocityAttachment = std::move (velocity);
    velocityBox.paramID = plk + "_vel";
    // A JUCE slider attachment installs its own text function on the slider, so the one from the
    // constructor has to be set again after binding.
    velocityBox.textFromValueFunction = PdPlkOscTexts::percentText;

    octave.setAttachment (state, "synth_osc" + n + "_oct");

    auto power = std::make_unique<ButtonAttachment> (state, "synth_osc" + n + "_onoff", powerButton);
    powerAttachment = std::move (power);
    powerButton.paramID = "synth_osc" + n + "_onoff";
    // The attachment reports every parameter change as a click, so automation lands here too.
    powerButton.onClick = [this] { unitOnOffIsChanged(); };

    auto ampEnv = std::make_unique<ButtonAttachment> (state, plk + "_aenv", ampEnvButton);
    ampEnvAttachment = std::move (ampEnv);
    ampEnvButton.paramID = plk + "_aenv";

    for (size_t k = 0; k < toneKnobs.size(); ++k)
    {
        // For index 0 and k = 1 this gives "plk_osc1_pos".
        toneKnobs[k].setAttachments (state, plk + toneIds[k]);
        toneKnobs[k].slider.textFromValueFunction = PdPlkOscTexts::percentText;
    }

    auto decay = std::make_unique<SliderAttachment> (state, plk + "_dec", decaySlider);
    decayAttachment = std::move (decay);
    // The modulation slots take the same id as the slider, so both have to change together.
    decayMod.setAttachments (state, plk + "_dec");

    // Needed even though the attachment reports changes: if the parameter is off, the button
    // already matches it and no click is sent, yet the controls must still be disabled.
    unitOnOffIsChanged();
    tuneFineValChanged (0);
    tuneFineValChanged (1);
}

// Copies a knob's value into its read-out: 0 stands for Tune, 1 for Fine, and other values do
// nothing. The labels are set without notification, since they only display.
void PlkOscUnitPanel::tuneFineValChanged (int which)
{
    if (which == 0)
        semitoneReadout.setText (PdPlkOscTexts::semitoneReadout (tuneKnob.slider.getValue()), juce::dontSendNotification);
    else if (which == 1)
        centReadout.setText (PdPlkOscTexts::fineText (fineKnob.slider.getValue()), juce::dontSendNotification);
}

juce::Colour PlkOscUnitPanel::captionColour (bool active) const
{
    // darker (0) returns the colour unchanged, and darker (1) halves each channel: 200, 100, 60
    // becomes 100, 50, 30.
    return themeColour (Theme::accent).darker (active ? 0.0f : 1.0f);
}

void PlkOscUnitPanel::unitOnOffIsChanged()
{
    const bool on = powerButton.getToggleState();
    // The title and the power button are left out; a disabled power button could not switch the
    // unit back on.
    for (auto* c : std::initializer_list<juce::Component*> { &tuneKnob, &fineKnob, &octave, &decaySlider, &decayLabel, &decayMod,
                                                              &velocityLabel, &velocityBox, &toneKnobs[0], &toneKnobs[1], &toneKnobs[2],
                                                              &semitoneReadout, &centReadout })
        c->setEnabled (on);
    // Hiding keeps the toggle state, so the envelope choice is back in force when power returns.
    ampEnvButton.setVisible (on);
    decayLabel.setColour (juce::Label::textColourId, captionColour (on));
    // Has to come last. The loop above has just enabled velocity, decay and pluck position with
    // the rest, and this call disables them again if "AMP Env" is on.
    ampButtonClicked();
}

void PlkOscUnitPanel::ampButtonClicked()
{
    // True only with power on and "AMP Env" off. Including power here matters because this also
    // runs on its own, from the "AMP Env" click.
    const bool active = powerButton.getToggleState() && ! ampEnvButton.getToggleState();
    // Treble and Body are not listed, so they follow the power state alone.
    for (auto* c : std::initializer_list<juce::Component*> { &velocityBox, &decaySlider, &decayLabel, &decayMod, &toneKnobs[pluckPos] })
        c->setEnabled (active);
    velocityLabel.setColour (juce::Label::textColourId, captionColour (active));
    decayLabel.setColour (juce::Label::textColourId, captionColour (active));
}

// Works from the outside in: pitch strip and frame, header, tone knobs, decay, then Tune and Fine.
// Sizes are cut to whole pixels and clamped at 0, so a tiny panel yields empty bounds, not
// negative ones. The examples below assume a panel of 302 by 402, so W = 300 and H = 400.
void PlkOscUnitPanel::resized()
{
    const auto a = getLocalBounds().reduced (1);
    const int x = a.getX(), y = a.getY(), W = juce::jmax (0, a.getWidth()), H = juce::jmax (0, a.getHeight());

    // T = 324 holds the frame and the pitch boxes, and B takes the other 76 for Tune and Fine.
    // Subtracting gives B the rounding remainder, so no pixel is lost.
    const int T = juce::jmin (H, (int) (topShare * (float) H));
    const int B = H - T;

    // Pitch boxes and main frame.
    const float F = juce::jmin ((float) T, stripShare * (float) T);
    // The limit is where the share reaches one pixel: 0.08 * 12.5 = 1. Below it the margin stays
    // 1. Here F = 46.98 gives about 3.76. m2 and m3 follow the same pattern.
    const float m1 = F >= 12.5f ? juce::jmin (0.08f * F, 12.0f) : 1.0f;
    const float S = juce::jmax (F - 2.0f * m1, 0.0f);
    const float stripTop = (float) y + (float) T - F + m1;
    const float P = pitchBoxShare * (float) W;
    const float rightP = juce::jmin (P, juce::jmax (0.0f, (float) W - P));
    const float m2 = S >= 10.0f ? juce::jmin (0.1f * S, 8.0f) : 1.0f;
    leftBox = { (float) x, stripTop, P, S };
    rightBox = { (float) x + (float) W - rightP, stripTop, rightP, S };
    middleBox = { (float) x + P + m2, stripTop, juce::jmax (0.0f, (float) W - P - rightP - 2.0f * m2), S };
    // Capped by the space above the strip, so the margin cannot exceed what is left for the frame.
    const float m3 = juce::jmin ((float) T - F, S >= 12.5f ? juce::jmin (0.08f * S, 12.0f) : 1.0f);
    mainFrame = { (float) x, (float) y, (float) W, juce::jmax (0.0f, (float) T - F - m3) };

    // Inner area of the frame.
    const int g = juce::jlimit (1, 8, (int) (innerGapShare * (float) W));
    const int X = x + g, Y = y + g, Wi = juce::jmax (0, W - 2 * g), Ti = juce::jmax (0, (int) mainFrame.getHeight() - 2 * g);

    // Header row.
    const int hdr = (int) (headerShare * (float) Ti);
    const int g2 = juce::jlimit (1, 8, (int) (rowMarginShare * (float) hdr));
    const int rowTop = Y + g2, r = juce::jmax (0, hdr - 2 * g2);
    const int s = juce::jmax (0, r - 2);
    powerButton.setBounds (X + (int) (0.1f * (float) s), rowTop + 1, s, s);
    const int titleX = powerButton.getRight() + 2;
    // The cut is taken twice, which leaves about a quarter of the width: 284 - 2 * 106 = 72.
    const int titleW = juce::jmax (0, Wi - 2 * (int) (titleCut * (float) Wi));
    title.setBounds (titleX, rowTop, titleW, r);
    const int ampX = title.getRight() + (int) (ampGapShare * (float) titleW);
    const int ampW = (int) (ampShare * (float) Wi);
    ampEnvButton.setBounds (ampX, rowTop, ampW, r);
    const int g3 = (int) (0.1f * (float) ampW);
    // Velocity gets what the title and "AMP Env" leave over, less a gap on both sides: 93 pixels
    // here, 41 for the caption and 50 for the box.
    const int restX = ampEnvButton.getRight() + g3, restW = juce::jmax (0, X + Wi - g3 - restX);
    const int velLabelW = (int) (velLabelShare * (float) restW);
    velocityLabel.setBounds (restX, rowTop, velLabelW, r);
    velocityBox.setBounds (restX + velLabelW + 1, rowTop, juce::jmax (0, restW - velLabelW - 1 - 1), r);

    // Tone knobs, decay row and decay slider.
    const int R = juce::jmax (0, Ti - hdr);
    // Held back at the bottom of the frame: of R = 228, 22 pixels stay empty and 206 are shared by
    // the knobs and the decay part.
    const int R2 = R - (int) (emptyBelowShare * (float) R);
    const int bodyTop = Y + hdr;
    const int Hk = (int) (knobRowShare * (float) R2);
    const int kw = (int) (toneKnobShare * (float) Wi), kg = (int) (toneGapShare * (float) Wi);
    // Centres the group: kw = 65 and kg = 28 fill 251 of 284 pixels, so the first knob starts 16
    // pixels in.
    const int kx = X + (Wi - 3 * kw - 2 * kg) / 2;
    const int kInset = (int) (toneInsetY * (float) Hk);
    for (int k = 0; k < 3; ++k)
        toneKnobs[(size_t) k].setBounds (kx + k * (kw + kg), bodyTop + kInset, kw, juce::jmax (0, Hk - 2 * kInset));

    const int decayTop = bodyTop + Hk + 1;
    const int belowKnobs = juce::jmax (0, R2 - Hk - 1);
    const int Hd = (int) (decayRowShare * (float) belowKnobs);
    const int rowInset = (int) (decayInsetShare * (float) Wi);
    const int rowX = X + rowInset, rowW = juce::jmax (0, Wi - 2 * rowInset);
    // The slot pair's width follows the row height, 1.8 * 28 = 50, but never exceeds the row. The
    // caption then gets the rest, less a gap of 15% of the pair.
    const int pairW = juce::jmin ((int) (decayPairFactor * (float) Hd), rowW);
    decayMod.setBounds (rowX + rowW - pairW, decayTop, pairW, Hd);
    decayLabel.setBounds (rowX, decayTop, juce::jmax (0, rowW - pairW - (int) (decayLabelTrim * (float) pairW)), Hd);

    const int sliderSpace = juce::jmax (0, belowKnobs - Hd);
    // The empty share is not given away again, so it stays free below the slider: 48 of 66 pixels
    // are used here.
    const int sliderH = sliderSpace - (int) (sliderEmptyShare * (float) sliderSpace);
    const int sx = (int) (sliderInsetX * (float) Wi), sy = (int) (sliderInsetY * (float) sliderH);
    decaySlider.setBounds (X + sx, decayTop + Hd + sy, juce::jmax (0, Wi - 2 * sx), juce::jmax (0, sliderH - 2 * sy));

    // Tune and Fine below the frame.
    const int pitchH = (int) (pitchRowShare * (float) B);
    const int pw = (int) (pitchKnobShare * (float) W), pg = (int) (pitchGapShare * (float) W);
    // Centred on the full width W, not the inner one: 2 * 129 + 24 = 282, which leaves 9 pixels on
    // each side.
    const int px = x + (W - 2 * pw - pg) / 2;
    tuneKnob.setBounds (px, y + H - pitchH, pw, pitchH);
    fineKnob.setBounds (px + pw + pg, y + H - pitchH, pw, pitchH);

    // Controls in the pitch boxes.
    semitoneReadout.setBounds (leftBox.toNearestInt().reduced (1));
    centReadout.setBounds (rightBox.toNearestInt().reduced (1));
    const auto right = rightBox.toNearestInt();
    const int k = juce::jlimit (1, 10, (int) (0.1f * (float) right.getHeight()));
    octave.setBounds (middleBox.toNearestInt().reduced (k, 0));

    // Has to come after mainFrame and the three boxes are set, since the shapes are built from
    // them.
    cteateBgPath();
}

// Rebuilds the shapes from the rectangles stored by resized and the current scheme, so it serves
// both a new size and new colours. Before the first resized the rectangles are empty, and so are
// the shapes.
void PlkOscUnitPanel::cteateBgPath()
{
    const auto base = themeColour (Theme::controlBg);
    juce::Path frame;
    frame.addRoundedRectangle (mainFrame, frameCorner);
    frameFill.setFill (base);
    frameFill.setPath (frame);
    juce::Path outline;
    // Turns the line into a closed shape of its own, so the outline can be coloured with a fill
    // like the other drawables.
    juce::PathStrokeType (outlineWidth).createStrokedPath (outline, frame);
    frameOutline.setFill (base.darker (0.99f));
    frameOutline.setPath (outline);
    juce::Path boxes;
    for (auto box : { leftBox, middleBox, rightBox })
        boxes.addRoundedRectangle (box, boxCorner);
    boxFill.setFill (base);
    boxFill.setPath (boxes);

    // The shapes are added once, the outline after the fill so that it is painted on top. Later
    // calls only replace paths and fills.
    if (! bgAdded)
    {
        bgLayer.addAndMakeVisible (frameFill);
        bgLayer.addAndMakeVisible (frameOutline);
        bgLayer.addAndMakeVisible (boxFill);
        bgAdded = true;
    }
}

// Applies the current scheme to the whole unit; call it again whenever skinMode changes.
void PlkOscUnitPanel::colorMapping()
{
    // The octave row keeps its own skinMode, so it needs the new one before it maps its colours.
    octave.skinMode = skinMode;
    octave.colorMapping();
    panelBgColor = themeColour (Theme::sectionBg);

    // This gives the decay and velocity captions the full accent colour even while they should be
    // dimmed; the last call of this method corrects that.
    for (auto* l : { &title, &decayLabel, &velocityLabel })
    {
        l->setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
        l->setColour (juce::Label::textColourId, themeColour (Theme::accent));
    }

    for (auto* knob : { &tuneKnob, &fineKnob })
    {
        for (int j = 0; j < knob->numSlots; ++j)
            knob->modKnobs[(size_t) j].setOutlineColor (themeColour (Theme::modKnobOutline));
        knob->setBgColor (themeColour (Theme::sectionBg));
        knob->setTextColor (themeColour (Theme::knobText));
        knob->setTrkBgColor (themeColour (Theme::knobTrackBg));
        knob->slider.setColour (juce::Slider::thumbColourId, themeColour (Theme::knobThumbAlt));
    }

    for (auto* readout : { &semitoneReadout, &centReadout })
    {
        readout->setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
        readout->setColour (juce::Label::textColourId, themeColour (Theme::accent).brighter (0.1f).withAlpha (0.9f));
    }

    powerButton.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent).brighter (0.1f));
    powerButton.setColour (juce::TextButton::buttonColourId, themeColour (Theme::accent).darker (0.9f));
    powerButton.setColour (juce::TextButton::textColourOffId, themeColour (Theme::rackBg).darker (0.4f));
    // brighter (3.5) shrinks each channel's distance to white by a factor of 4.5: a channel of 30
    // becomes 255 - 225 / 4.5 = 205. The lit symbol therefore stands out even against a dark
    // scheme.
    powerButton.setColour (juce::TextButton::textColourOnId, themeColour (Theme::rackBg).brighter (3.5f));

    velocityBox.setColour (juce::Slider::backgroundColourId, themeColour (Theme::controlBg));
    velocityBox.setColour (juce::Slider::textBoxTextColourId, themeColour (Theme::accent).brighter (0.1f));
    velocityBox.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (Theme::controlBg));
    velocityBox.setColour (juce::Slider::thumbColourId, themeColour (Theme::accent).withAlpha (0.1f));
    velocityBox.setColour (juce::Slider::trackColourId, themeColour (Theme::controlBg));
    velocityBox.setColour (juce::Slider::textBoxOutlineColourId, themeColour (Theme::accent).darker (1.2f));
    velocityBox.setColour (juce::Slider::textBoxHighlightColourId, themeColour (Theme::accent));

    ampEnvButton.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent).brighter (0.1f));
    ampEnvButton.setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg));
    ampEnvButton.setColour (juce::TextButton::textColourOffId, themeColour (Theme::accent).darker (0.1f));
    ampEnvButton.setColour (juce::TextButton::textColourOnId, themeColour (Theme::controlBg));

    for (auto& knob : toneKnobs)
    {
        knob.setBgColor (themeColour (Theme::controlBg));
        knob.setTextColor (themeColour (Theme::accent));
        knob.setTrkBgColor (themeColour (Theme::accent).withAlpha (0.3f));
        knob.slider.setColour (juce::Slider::thumbColourId, themeColour (Theme::accent).brighter (0.2f));
        for (int j = 0; j < knob.numSlots; ++j)
            knob.modKnobs[(size_t) j].setOutlineColor (themeColour (Theme::accent).withAlpha (0.35f));
    }

    decaySlider.setColour (juce::Slider::backgroundColourId, themeColour (Theme::controlBg));
    decaySlider.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (Theme::accent).withAlpha (0.12f));
    decaySlider.setColour (juce::Slider::thumbColourId, themeColour (Theme::accent).brighter (0.2f));
    decaySlider.setColour (juce::Slider::trackColourId, themeColour (Theme::accent).darker (0.2f));
    decayMod.setBgColor (themeColour (Theme::controlBg));
    decayMod.setThumbColor (themeColour (Theme::accent).withAlpha (0.35f));

    cteateBgPath();
    repaint();
    // Must stay behind the caption colours set above, or a unit that is off or driven by the
    // envelope would show bright captions.
    unitOnOffIsChanged();
}
