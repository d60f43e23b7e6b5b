/*
 * Builds, lays out and recolours one oscillator strip and binds its controls to that oscillator's
 * parameters. The index picks both the parameter prefix and the side on which the connector is
 * drawn. The constructor styles the controls; setAttachment() binds them and brings the strip into
 * line with the stored values, after which the slider and button callbacks keep the read-outs and
 * the power state current. resized() computes stripRect and boxRect, and createBgImg() draws from
 * them, so it runs after each layout and each change of theme.
 */
#include "gui/osc/TwoOscUnitPanel.h"

#include "gui/osc/OscStripStyle.h"
#include "gui/osc/OscValueTexts.h"

namespace
{
    // One row per knob, matched by position with the knobs array in the constructor. The thumb
    // roles are listed again in colorMapping(), so a change here has to be made there too.
    struct KnobSpec { const char* name; int thumb; float textSize; double centreWidth; const char* tooltip; };
    constexpr KnobSpec knobSpecs[] {
        { "Tune", 16, 1.35f, 0.001, "Controls the pitch of the oscillator (-12 to +12 semitones)" },
        { "Fine", 16, 1.35f, 0.001, "Controls the pitch of the oscillator (-50 to +50 cents)" },
        { "PW", 15, 1.2f, 0.01, "Adjusts the duty cycle of the pulse wave" },
    };
}

TwoOscUnitPanel::TwoOscUnitPanel (int i) : index (i), wavePanel (i)
{
    const auto role = [this] (int r) { return themeColour (r); };

    OscStripStyle::caption (*this, title, labelLook.get(), "OSC" + juce::String (index + 1), 0.88f, role);
    OscStripStyle::caption (*this, waveCaption, labelLook.get(), "Waveform", 0.98f, role);
    // These caption colours last only until colorMapping() runs, which gives the text role 10
    // instead.
    waveCaption.setColour (juce::Label::backgroundColourId, role (2));
    waveCaption.setColour (juce::Label::textColourId, role (2).darker (1.0f));
    OscStripStyle::caption (*this, phaseCaption, labelLook.get(), "Phase", 0.72f, role);
    phaseCaption.setColour (juce::Label::textColourId, role (24).darker (0.6f));

    ZuModulatableKnob* knobs[] { &tuneKnob, &fineKnob, &pwKnob };
    for (int k = 0; k < 3; ++k)
    {
        auto& knob = *knobs[k];
        addAndMakeVisible (knob);
        knob.slider.setName (knobSpecs[k].name);
        OscStripStyle::knobColours (knob, knobSpecs[k].thumb, role);
        knob.setTextSize (knobSpecs[k].textSize);
        knob.setCenter (0.0, knobSpecs[k].centreWidth);
        knob.slider.setTooltip (knobSpecs[k].tooltip);
    }
    pwKnob.getProperties().set ("fontsize", 0.95);

    OscStripStyle::powerButton (*this, powerButton, onOffLook.get(), role);
    powerButton.setColour (juce::TextButton::buttonColourId, role (24));
    powerButton.setColour (juce::TextButton::buttonOnColourId, role (24));

    OscStripStyle::caption (*this, tuneReadout, labelLook.get(), "0 st", 0.6f, role);
    OscStripStyle::caption (*this, fineReadout, labelLook.get(), "0 cent", 0.6f, role);
    OscStripStyle::phaseBox (*this, phaseKnob, numbBoxLook.get(), 0.74f, knobVelocityOffset, role);

    addAndMakeVisible (octaveRow);
    addAndMakeVisible (wavePanel);
    tuneFineValChanged (0);
    tuneFineValChanged (1);
}

TwoOscUnitPanel::~TwoOscUnitPanel()
{
    // The attachments refer to the controls, so they go first. Then each control lets go of its
    // shared look, because JUCE asserts when a LookAndFeel is deleted while a component still
    // points at it.
    phaseAttachment.reset();
    powerAttachment.reset();
    for (juce::Component* c : std::initializer_list<juce::Component*> { &title, &tuneReadout, &fineReadout, &waveCaption,
                                                                        &phaseCaption, &phaseKnob, &powerButton })
        c->setLookAndFeel (nullptr);
}

void TwoOscUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // Parameter names count from 1: index 0 gives the prefix synth_osc1 and so synth_osc1_tune.
    const juce::String prefix = "synth_osc" + juce::String (index + 1);

    tuneKnob.setAttachments (state, prefix + "_tune");
    tuneKnob.slider.onValueChange = [this] { tuneFineValChanged (0); };
    tuneKnob.slider.textFromValueFunction = OscValueTexts::tune;

    fineKnob.setAttachments (state, prefix + "_fine");
    fineKnob.slider.onValueChange = [this] { tuneFineValChanged (1); };
    fineKnob.slider.textFromValueFunction = OscValueTexts::fine;

    // Destroys the old attachment before making the new one. Assignment alone would construct the
    // new one first and leave two bound to the knob for a moment.
    phaseAttachment.reset();
    phaseAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, prefix + "_phpos", phaseKnob);
    phaseKnob.paramID = prefix + "_phpos";
    // JUCE's SliderAttachment installs its own textFromValueFunction, so the formatter has to be
    // set after it.
    phaseKnob.textFromValueFunction = OscValueTexts::phase;

    octaveRow.setAttachment (state, prefix + "_oct");

    powerAttachment.reset();
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, prefix + "_onoff", powerButton);
    powerButton.paramID = prefix + "_onoff";
    powerButton.onClick = [this] { unitOnOffIsChanged(); };

    pwKnob.setAttachments (state, prefix + "_pw");
    pwKnob.slider.textFromValueFunction = OscValueTexts::pulseWidth;

    wavePanel.setAttachment (state, index);

    // On a first call the power attachment has pushed its value before onClick was set, so the
    // state is applied by hand here, along with both read-outs.
    unitOnOffIsChanged();
    tuneFineValChanged (0);
    tuneFineValChanged (1);
}

void TwoOscUnitPanel::initialize()
{
    tuneKnob.initKnobUnit (0.0f);
    fineKnob.initKnobUnit (0.0f);
    pwKnob.initKnobUnit (0.5f);
    wavePanel.initialize();
    octaveRow.setValue (2.0f);
    // The synchronous notification runs onClick and lets the attachment write the parameter; a
    // toggle that is already on sends nothing.
    powerButton.setToggleState (true, juce::sendNotificationSync);
}

void TwoOscUnitPanel::setPopupValDispState (bool on)
{
    tuneKnob.setPopupDispState (on);
    fineKnob.setPopupDispState (on);
    pwKnob.setPopupDispState (on);
    wavePanel.setPopupValDispState (on);
}

void TwoOscUnitPanel::tuneFineValChanged (int which)
{
    if (which == 0)
    {
        const double v = tuneKnob.slider.getValue();
        tuneReadout.setText (OscValueTexts::sign (v) + juce::String (v) + " st", juce::dontSendNotification);
    }
    else if (which == 1)
    {
        fineReadout.setText (OscValueTexts::fine (fineKnob.slider.getValue()), juce::dontSendNotification);
    }
}

void TwoOscUnitPanel::unitOnOffIsChanged()
{
    // The power button itself stays enabled, so the strip can be switched on again. Hidden
    // controls keep their bounds, and nothing has to be laid out anew.
    const bool on = powerButton.getToggleState();
    title.setAlpha (on ? 1.0f : 0.5f);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &octaveRow, &tuneKnob, &fineKnob, &pwKnob, &wavePanel })
        c->setEnabled (on);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &tuneReadout, &fineReadout, &phaseCaption, &phaseKnob })
        c->setVisible (on);
}

void TwoOscUnitPanel::colorMapping()
{
    const auto role = [this] (int r) { return themeColour (r); };
    baseColor = role (2);
    // The skin is handed down before the child recolours, so that it picks its colours for the
    // same skin as this strip.
    wavePanel.skinMode = skinMode;
    wavePanel.colorMapping();
    octaveRow.skinMode = skinMode;
    octaveRow.colorMapping();

    title.setColour (juce::Label::backgroundColourId, role (3));
    title.setColour (juce::Label::textColourId, role (24));
    waveCaption.setColour (juce::Label::backgroundColourId, role (2));
    waveCaption.setColour (juce::Label::textColourId, role (10));
    phaseCaption.setColour (juce::Label::backgroundColourId, role (3));
    phaseCaption.setColour (juce::Label::textColourId, role (24).darker (0.6f));

    // Same order and values as the thumb column of knobSpecs.
    const int thumbs[] { 16, 16, 15 };
    int k = 0;
    for (auto* knob : { &tuneKnob, &fineKnob, &pwKnob })
    {
        for (auto& slot : knob->modKnobs)
            slot.setOutlineColor (role (26));
        OscStripStyle::knobColours (*knob, thumbs[k++], role);
    }

    OscStripStyle::powerButtonColours (powerButton, role);
    for (auto* readout : { &tuneReadout, &fineReadout })
        OscStripStyle::captionColours (*readout, role);
    OscStripStyle::phaseBoxColours (phaseKnob, role);
    // The box fill is read from the theme when the drawables are built, so they have to be rebuilt
    // for a new one.
    createBgImg();
}

// Lays the strip out from top to bottom in whole pixels: header box, knob row, wave caption, wave
// panel. Fractions are cut down, and the sizes are clamped so that a tiny panel gives empty bounds
// instead of negative ones. The numbers below are for a strip of 200 by 300, where Wi is 192 and
// Hs is 294.
void TwoOscUnitPanel::resized()
{
    // jlimit needs its lower bound to be no higher than the upper, so a negative limit counts as
    // 0.
    const auto cap = [] (int v, int limit) { return juce::jlimit (0, juce::jmax (limit, 0), v); };
    const auto f = [] (float factor, int v) { return (int) (factor * (float) v); };
    const int W = getWidth(), H = getHeight();
    const int x = 0, y = 0;

    stripRect = { (float) x + 1, (float) y + 1, (float) juce::jmax (W - 2, 0), (float) juce::jmax (H - 2, 0) };
    const int Wi = juce::jmax (W - 8, 0), Hs = juce::jmax (H - 6, 0);

    const int g = f (0.03f, Hs);
    const int h = f (0.36f, Hs - g);
    const int bandTop = y + 3 + g;

    // The header band is 102 px high here, which leaves bh at 99. From 50 px up 2% is taken off,
    // at most 5 px, giving 97.02; a smaller box loses 1 px.
    float bh = (float) (h - 2 - juce::jmin (h, 1));
    bh -= bh >= 50.0f ? juce::jmin (0.02f * bh, 5.0f) : 1.0f;
    boxRect = { (float) (x + 4 + f (0.035f, Wi)), (float) (bandTop + 1 + juce::jmin (h, 1)),
                (float) (Wi - f (0.07f, Wi)), juce::jmax (bh, 0.0f) };

    const auto box = boxRect.toNearestInt();
    const int bl = box.getX() + 2, bt = box.getY() + 2;
    const int Wb = juce::jmax (box.getWidth() - 4, 0), Hb = juce::jmax (box.getHeight() - 4, 0);

    // The top third of the box holds power, title and phase. With Hb at 93, th is 30, m is 1 and
    // the band B is 17 px high.
    const int th = f (0.33f, Hb);
    const int m = juce::jmax (f (0.05f, th - f (0.4f, th)), 1);
    const int bandY = bt + f (0.2f, th) + m;
    const int B = juce::jmax (th - f (0.4f, th) - m, 0);
    const int S = juce::jmax (B - 2, 0);

    powerButton.setBounds (bl + f (0.4f, S) + 1, bandY + 2, juce::jmax (S - 2, 0), juce::jmax (S - 2, 0));
    title.setBounds (bl + f (0.4f, S) + S + 2, bandY, juce::jmax (Wb - 2 * f (0.341f, Wb), 0), B);

    // The phase controls are placed from the right edge inwards: first the box, then a gap, then
    // the caption to its left.
    const int K = f (0.21f, Wb);
    const int kTop = bandY + f (0.25f, B), kH = B - f (0.25f, B);
    const int kRight = bl + Wb - f (0.5f, S);
    phaseKnob.setBounds (kRight - K, kTop, K, kH);
    const int cw = f (0.8f, K);
    phaseCaption.setBounds (kRight - K - f (0.3f, kH) - cw, kTop, cw, kH);

    const int R = f (0.51f, Hb - th);
    octaveRow.setBounds (bl + f (0.05f, Wb), bt + th + 1, juce::jmax (Wb - 2 * f (0.05f, Wb), 0), juce::jmax (R - 2, 0));

    const int readTop = bt + th + R;
    const int readH = juce::jmax (bt + Hb - readTop, 0);
    const int rm = f (0.1f, readH);
    // Both read-outs get just under half the width less 8 px, so with each 4 px in from its side
    // they cannot meet in the middle.
    const int rw = juce::jmax (f (0.49f, Wb) - 8, 0);
    tuneReadout.setBounds (bl + 4, readTop + rm, rw, juce::jmax (readH - 2 * rm, 0));
    fineReadout.setBounds (bl + Wb - 4 - rw, readTop + rm, rw, juce::jmax (readH - 2 * rm, 0));

    const int below = bandTop + h;
    const int gap = f (0.05f, y + H - 1 - below);
    const int rowTop = below + gap;
    const int A = juce::jmax (y + H - 1 - rowTop, 0);
    const int KH = f (0.47f, A), KW = f (0.31f, Wi), G = f (0.05f, Wi);
    // Three knobs and two gaps ask for 1.03 of Wi, so the slack can be negative: 192 - 177 - 18 is
    // -3, and the row starts at x = 3, one pixel left of the margin.
    int kx = x + 4 + f (0.5f, Wi - 3 * KW - 2 * G);
    for (auto* knob : { &tuneKnob, &fineKnob, &pwKnob })
    {
        knob->setBounds (kx, rowTop + 1, KW, juce::jmax (KH - 1, 0));
        kx += KW + G;
    }

    const int restTop = rowTop + KH;
    const int rest = juce::jmax (y + H - 1 - restTop, 0);
    const int gap2 = f (0.12f, rest);
    // What is left below the knobs is shared by caption and wave panel: 94 px less a gap of 11
    // gives 82, of which 17 go to the caption and 65 to the wave panel with its margins.
    const int used = f (0.99f, rest - gap2);
    const int capH = f (0.21f, used);
    const int capTop = restTop + gap2;
    waveCaption.setBounds (x + 4 + f (0.1f, Wi), capTop + 1, juce::jmax (Wi - 2 * f (0.1f, Wi), 0), juce::jmax (capH - 2, 0));
    const int waveH = used - capH;
    const int wm = f (0.07f, waveH);
    wavePanel.setBounds (x + 4, capTop + capH + wm, Wi, cap (waveH - 2 * wm, waveH));

    createBgImg();
}

void TwoOscUnitPanel::createBgImg()
{
    // colorMapping() can run before the first layout, when the rectangles are still empty.
    if (getWidth() <= 0)
        return;

    OscStripStyle::headerBox (boxFill, boxOutline, boxRect, themeColour (3));

    const float e = boxRect.getY() + 0.5f * boxRect.getHeight();
    // The end bar reaches 20% of the box height up and down from the middle, so it covers 40% in
    // all.
    const float reach = 0.2f * boxRect.getHeight();
    juce::Path lines;
    // The first strip is joined at its right edge and the second at its left, both facing the
    // middle column. The half pixel keeps the 1 px bar inside the strip.
    if (index == 0)
    {
        lines.addLineSegment ({ stripRect.getRight(), e, boxRect.getRight(), e }, 1.0f);
        lines.addLineSegment ({ stripRect.getRight() - 0.5f, e - reach, stripRect.getRight() - 0.5f, e + reach }, 1.0f);
    }
    else
    {
        lines.addLineSegment ({ stripRect.getX(), e, boxRect.getX(), e }, 1.0f);
        lines.addLineSegment ({ stripRect.getX() + 0.5f, e - reach, stripRect.getX() + 0.5f, e + reach }, 1.0f);
    }
    connector.setPath (lines);
    connector.setFill (juce::Colour (0xff161616));

    OscStripStyle::sendBehind (*this, { &boxOutline, &connector, &boxFill });
}
