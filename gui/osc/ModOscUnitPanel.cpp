/*
 * Runs one oscillator strip: a header box with power, phase, wave, graph, octave and readouts, and
 * four modulatable knobs below it. The constructor styles the controls, and setAttachment then
 * binds them to the parameters of this unit and installs most callbacks. Wave, pulse-width and
 * edge changes redraw the graph, tune and fine changes refresh the readouts, and the power button
 * dims, disables or hides the rest. resized and colorMapping both finish by rebuilding the header
 * background, which depends on boxRect and the theme.
 */
#include "gui/osc/ModOscUnitPanel.h"

#include "gui/osc/OscStripStyle.h"
#include "gui/osc/OscValueTexts.h"

namespace
{
    // A negative centreWidth means that setCenter is not called, and a fontSize of 0 leaves the
    // "fontsize" property unset.
    struct KnobSpec { const char* name; int thumb; float textSize; double centreWidth; const char* tooltip; double fontSize; };
    constexpr KnobSpec knobSpecs[] {   // in declaration order: Tune, Fine, Edge, PW
        { "Tune", 16, 1.35f, 0.001, "Controls the pitch of the oscillator (-12 to +12 semitones)", 0.0 },
        { "Fine", 16, 1.35f, 0.001, "Controls the pitch of the oscillator (-50 to +50 cents)", 0.0 },
        { "Edge", 15, 1.2f, -1.0, "Controls the edge of the waveform", 0.95 },
        { "PW", 15, 1.2f, 0.01, "Adjusts the duty cycle of the pulse wave", 0.95 },
    };
}

ModOscUnitPanel::ModOscUnitPanel (OscData& data, int i) : waveGraph (data, i), index (i)
{
    const auto role = [this] (int r) { return themeColour (r); };
    baseColor = role (2);

    OscStripStyle::caption (*this, title, labelLook.get(), "OSC" + juce::String (index + 1), 1.02f, role);
    OscStripStyle::caption (*this, phaseCaption, labelLook.get(), "Phase", 0.7f, role);
    phaseCaption.setColour (juce::Label::textColourId, role (24).darker (0.6f));

    // Has to list the knobs in the order of knobSpecs, since one index reads both.
    ZuModulatableKnob* knobs[] { &tuneKnob, &fineKnob, &edgeKnob, &pwKnob };
    for (int k = 0; k < 4; ++k)
    {
        auto& knob = *knobs[k];
        addAndMakeVisible (knob);
        knob.slider.setName (knobSpecs[k].name);
        OscStripStyle::knobColours (knob, knobSpecs[k].thumb, role);
        knob.setTextSize (knobSpecs[k].textSize);
        if (knobSpecs[k].centreWidth >= 0.0)
            knob.setCenter (0.0, knobSpecs[k].centreWidth);
        knob.slider.setTooltip (knobSpecs[k].tooltip);
        if (knobSpecs[k].fontSize > 0.0)
            knob.getProperties().set ("fontsize", knobSpecs[k].fontSize);
    }
    // Set once here; the callbacks of the other three knobs are installed in setAttachment.
    pwKnob.slider.onValueChange = [this] { waveGraph.updateWaveDisp(); };

    OscStripStyle::powerButton (*this, powerButton, onOffLook.get(), role);
    powerButton.getProperties().set ("scale", 0.85);
    OscStripStyle::caption (*this, tuneReadout, labelLook.get(), "0 st", 0.65f, role);
    OscStripStyle::caption (*this, fineReadout, labelLook.get(), "0 cent", 0.65f, role);
    OscStripStyle::phaseBox (*this, phaseBox, numbBoxLook.get(), 0.75f, knobVelocityOffset, role);

    addAndMakeVisible (octaveRow);
    addAndMakeVisible (waveSelector);
    addAndMakeVisible (waveGraph);
    waveSelector.onWaveChanged = [this] (int wave) { waveformIsChanged (wave); };
    // Fills both readouts from the knobs' starting values, before anything is bound.
    tuneFineValChanged (0);
    tuneFineValChanged (1);
}

ModOscUnitPanel::~ModOscUnitPanel()
{
    // Both attachments unregister from their controls when destroyed, so they go before phaseBox
    // and powerButton do.
    phaseAttachment.reset();
    powerAttachment.reset();
    for (juce::Component* c : std::initializer_list<juce::Component*> { &title, &phaseCaption, &tuneReadout, &fineReadout,
                                                                        &powerButton, &phaseBox })
        c->setLookAndFeel (nullptr);
}

ModOscUnitPanel::WaveInfo ModOscUnitPanel::getWaveInfo()
{
    // The slider value is truncated and limited to the existing buttons, so with four buttons
    // waveIndex stays within 0 to 3.
    const int last = waveSelector.getNumButtons() - 1;
    return { (float) pwKnob.slider.getValue(), (float) edgeKnob.slider.getValue(),
             juce::jlimit (0, last, (int) waveSelector.getValueSlider().getValue()) };
}

void ModOscUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // index counts from 0 but parameter names from 1: unit 0 binds "synth_osc1_tune" and so on.
    const juce::String prefix = "synth_osc" + juce::String (index + 1);

    tuneKnob.setAttachments (state, prefix + "_tune");
    tuneKnob.slider.onValueChange = [this] { tuneFineValChanged (0); };
    tuneKnob.slider.textFromValueFunction = OscValueTexts::tune;
    fineKnob.setAttachments (state, prefix + "_fine");
    fineKnob.slider.onValueChange = [this] { tuneFineValChanged (1); };
    fineKnob.slider.textFromValueFunction = OscValueTexts::fine;
    octaveRow.setAttachment (state, prefix + "_oct");

    // Reset first, because the assignment alone would build the new attachment while the old one
    // is still listening.
    powerAttachment.reset();
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, prefix + "_onoff", powerButton);
    powerButton.onClick = [this] { unitOnOffIsChanged(); };

    phaseAttachment.reset();
    phaseAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, prefix + "_phpos", phaseBox);
    phaseBox.paramID = prefix + "_phpos";
    // Must come after the attachment is made, since the SliderAttachment constructor installs its
    // own text function.
    phaseBox.textFromValueFunction = OscValueTexts::phase;

    pwKnob.setAttachments (state, prefix + "_pw");
    pwKnob.slider.textFromValueFunction = OscValueTexts::pulseWidth;
    edgeKnob.setAttachments (state, prefix + "_edge");
    edgeKnob.slider.textFromValueFunction = OscValueTexts::edge;
    edgeKnob.slider.onValueChange = [this] { waveGraph.updateWaveDisp(); };

    waveSelector.setAttachment (state, prefix + "_wave2");

    // The attachment set the button's state before onClick was assigned, so the state is applied
    // by hand once.
    unitOnOffIsChanged();
    waveGraph.updateWaveDisp();
    // Follows unitOnOffIsChanged, which writes the same enabled flag, so that the wave decides the
    // state left here.
    pwKnob.setEnabled (getWaveInfo().waveIndex == ModOscWaveButton::pulseWave);
    waveGraph.updateWaveDisp();
    tuneFineValChanged (0);
    tuneFineValChanged (1);
}

void ModOscUnitPanel::initialize()
{
    tuneKnob.initKnobUnit (0.0f);
    fineKnob.initKnobUnit (0.0f);
    pwKnob.initKnobUnit (0.5f);
    edgeKnob.initKnobUnit (1.0f);
    // Gives the units different starting waves: unit 0 gets wave 0, unit 1 wave 1, up to the last
    // button.
    waveSelector.setValue ((float) juce::jmin (index, waveSelector.getNumButtons() - 1));
    octaveRow.setValue (2.0f);
    // If this changes the state, the synchronous notification also runs onClick and so updates the
    // other controls.
    powerButton.setToggleState (true, juce::sendNotificationSync);
}

void ModOscUnitPanel::setPopupValDispState (bool on)
{
    for (auto* knob : { &tuneKnob, &fineKnob, &pwKnob, &edgeKnob })
        knob->setPopupDispState (on);
}

// 0 stands for the tune knob and 1 for the fine knob.
void ModOscUnitPanel::tuneFineValChanged (int which)
{
    OscStripStyle::showTuneFine (which, tuneKnob.slider, fineKnob.slider, tuneReadout, fineReadout);
}

// Knobs, graph and selectors stay visible but disabled, while readouts and phase controls
// disappear. powerButton is left out, so the unit can be switched on again.
void ModOscUnitPanel::unitOnOffIsChanged()
{
    const bool on = powerButton.getToggleState();
    title.setAlpha (on ? 1.0f : 0.5f);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &octaveRow, &tuneKnob, &fineKnob, &pwKnob, &edgeKnob,
                                                                        &waveGraph, &waveSelector })
        c->setEnabled (on);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &tuneReadout, &fineReadout, &phaseCaption, &phaseBox })
        c->setVisible (on);
}

void ModOscUnitPanel::waveformIsChanged (int waveIndex)
{
    pwKnob.setEnabled (waveIndex == ModOscWaveButton::pulseWave);
    waveGraph.updateWaveDisp();
}

void ModOscUnitPanel::colorMapping()
{
    const auto role = [this] (int r) { return themeColour (r); };
    baseColor = role (2);
    for (ZuGuiBase* child : std::initializer_list<ZuGuiBase*> { &waveGraph, &waveSelector, &octaveRow })
    {
        // The child holds its own skinMode, so it is handed over before the child picks its
        // colours.
        child->skinMode = skinMode;
        child->colorMapping();
    }
    title.setColour (juce::Label::backgroundColourId, role (3));
    title.setColour (juce::Label::textColourId, role (24).brighter (0.1f).withAlpha (0.9f));
    phaseCaption.setColour (juce::Label::backgroundColourId, role (3));
    phaseCaption.setColour (juce::Label::textColourId, role (24).brighter (0.1f).withAlpha (0.5f));

    for (auto* knob : { &tuneKnob, &fineKnob, &pwKnob, &edgeKnob })
    {
        for (auto& slot : knob->modKnobs)
            slot.setOutlineColor (role (26));
        // These thumb roles repeat the thumb column of knobSpecs; change both together.
        OscStripStyle::knobColours (*knob, knob == &tuneKnob || knob == &fineKnob ? 16 : 15, role);
    }
    OscStripStyle::powerButtonColours (powerButton, role);
    for (auto* readout : { &tuneReadout, &fineReadout })
        OscStripStyle::captionColours (*readout, role);
    OscStripStyle::phaseBoxColours (phaseBox, role);
    createBgImg();
    repaint();
}

void ModOscUnitPanel::resized()
{
    // Sizes are truncated to whole pixels, and nn below turns negative results on tiny panels into
    // 0.
    const auto f = [] (float factor, int v) { return (int) (factor * (float) v); };
    const auto nn = [] (int v) { return juce::jmax (v, 0); };
    const int x = 0, y = 0, W = getWidth(), H = getHeight();

    const int hb = f (0.458f, H - 4);
    const int o = juce::jmin (hb, 1);
    float bh = (float) (hb - 2 - o);
    // Leaves a gap under the box: 2% of its height, at most 5 pixels, or a flat pixel when it is
    // under 50 high. A height of 180 loses 3.6, one of 300 loses 5.
    bh -= bh >= 50.0f ? juce::jmin (0.02f * bh, 5.0f) : 1.0f;
    boxRect = { (float) x + 2, (float) (y + 3 + o), (float) nn (W - 4), juce::jmax (bh, 0.0f) };

    const auto box = boxRect.toNearestInt();
    const int cl = box.getX() + 2, ct = box.getY() + 2, C = nn (box.getWidth() - 4), u = nn (box.getHeight() - 4);

    // The header row takes 18% of the box. For u = 200, v = 36, w = 11 and a = 1, so the items
    // start 12 below ct, and B is 23 - 2 = 21. Under 3 pixels B becomes 0 instead of going
    // negative.
    const int v = f (0.18f, u);
    const int w = f (0.315f, v);
    const int a = f (0.05f, v - w);
    const int itemY = ct + w + a;
    const int B = (v - w - 2 * a) < 3 ? 0 : (v - w - 2 * a) - 2;
    const int E = f (0.06f, C), mx = nn (C - 2 * E);
    // The power button is square, limited by row height and by usable width.
    const int side = juce::jmin (B, mx);
    const int inset = f (0.1f, side);
    powerButton.setBounds (cl + E + inset, itemY + inset, nn (side - 2 * inset), nn (side - 2 * inset));
    const int restRow = nn (mx - side - 2);
    const int titleW = nn (f (0.38f, restRow) - 4);
    title.setBounds (cl + E + side + 2, itemY, titleW, B);
    // The phase group is aligned to the right end of the row. With restRow = 200 the title gets 72
    // and the group 0.9 * 124 = 111, split into 58 for the box, 2 for the gap and 51 for the
    // caption.
    const int rightW = f (0.9f, nn (restRow - f (0.38f, restRow)));
    const int rowEnd = cl + E + mx;
    const int boxW = f (0.53f, rightW);
    phaseBox.setBounds (rowEnd - boxW, itemY, boxW, B);
    phaseCaption.setBounds (rowEnd - rightW, itemY, nn (rightW - boxW - 2), B);

    int top = ct + v, left = nn (u - v);
    // Takes a share of the height still left, which is why the factors add up to more than 1. From
    // 164, the three calls take 38, 54 and 36 and leave 36 for the readouts.
    const auto band = [&] (float factor) { const int h = juce::jmin (f (factor, left), left); const int t = top; top += h; left -= h; return std::pair { t, h }; };

    auto [selY, selH] = band (0.233f);
    const int sm = f (0.1f, selH);
    waveSelector.setBounds (cl + f (0.21f, C), selY + sm + 1, nn (C - 2 * f (0.21f, C)), nn (selH - 2 * sm - 1));
    auto [gY, gH] = band (0.43f);
    const int gm = f (0.07f, gH);
    waveGraph.setBounds (cl + f (0.12f, C), gY + gm, nn (C - 2 * f (0.12f, C)), nn (gH - 2 * gm));
    auto [oY, oH] = band (0.51f);
    octaveRow.setBounds (cl + f (0.05f, C), oY + 1, nn (C - 2 * f (0.05f, C)), nn (oH - 2));
    const int rg = f (0.11f, left);
    const int rw = nn (f (0.49f, C) - 8);
    tuneReadout.setBounds (cl + 4, top + rg, rw, nn (left - 2 * rg));
    fineReadout.setBounds (cl + C - 4 - rw, top + rg, rw, nn (left - 2 * rg));

    const int t = y + 2 + hb + f (0.015f, H - hb - 4);
    // Each knob row gets just under half of the space below the header. For H = 404, hb = 183, t =
    // 188 and k = 105, so the upper row covers 189 to 293 and the lower one starts at 300.
    const int k = f (0.492f, y + H - t - 1);
    const int kw = f (0.385f, W - 4), kg = f (0.17f, W - 4);
    // Halves the spare width to centre both columns: W = 314 gives kw = 119, kg = 52 and 24 spare,
    // so kx = 12.
    const int kx = x + f (0.5f, W - 2 * kw - kg);
    tuneKnob.setBounds (kx, t + 1, kw, nn (k - 1));
    fineKnob.setBounds (kx + kw + kg, t + 1, kw, nn (k - 1));
    // The lower row is measured up from the bottom edge, so rounding leftovers end up between the
    // rows.
    pwKnob.setBounds (kx, y + H - nn (k - 1), kw, nn (k - 1));
    edgeKnob.setBounds (kx + kw + kg, y + H - nn (k - 1), kw, nn (k - 1));

    // Runs after boxRect has been set above, because the header shapes are built from it.
    createBgImg();
}

void ModOscUnitPanel::createBgImg()
{
    // colorMapping can run before the first layout, when there is no area to draw yet.
    if (getWidth() <= 0)
        return;
    OscStripStyle::headerBox (headerFill, headerOutline, boxRect, themeColour (3));
    OscStripStyle::sendBehind (*this, { &headerFill, &headerOutline });
}
