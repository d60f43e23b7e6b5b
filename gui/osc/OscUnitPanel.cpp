/*
 * Builds one oscillator strip, binds it to the parameters that share its prefix and keeps its
 * controls consistent with each other. The constructor fills and styles the children;
 * setAttachment then connects them and ends by bringing enablement and read-outs in line with the
 * attached values. From there on the controls' callbacks run the small methods that react to
 * power, voice count, waveform and tuning. resized computes boxRect and unisonFrame, which
 * updateDrawable turns into the header and unison shapes, and colorMapping reuses that geometry
 * for a new skin.
 */
#include "gui/osc/OscUnitPanel.h"

#include "gui/osc/OscStripStyle.h"
#include "gui/osc/OscValueTexts.h"

namespace
{
    struct KnobSpec { const char* name; float textSize; double centreWidth; const char* tooltip; };
    // The constructor pairs these rows by position with its knobs array, so a row added or moved
    // here must be matched there. A negative centreWidth means that setCenter is not called for
    // that knob.
    constexpr KnobSpec knobSpecs[] {
        { "Tune", 1.35f, 0.001, "Controls the pitch of the oscillator (-12 to +12 semitones)" },
        { "Fine", 1.35f, 0.001, "Controls the pitch of the oscillator (-50 to +50 cents)" },
        { "PW", 1.5f, 0.01, "Adjusts the duty cycle of the pulse wave" },
        { "Detune", 1.2f, -1.0, "Detunes the unison oscillators" },
        { "Width", 1.2f, -1.0, "Controls the stereo width of the unison oscillators" },
    };

    juce::Colour unisonOutlineColour (const ZuGuiBase& p)
    {
        // Colour 27 also fills the unison frame, so the default outline is a darker shade of its
        // surroundings; skins 9 to 11 start from colour 26 instead.
        switch (p.skinMode)
        {
            case 4: case 5: case 6: return p.themeColour (27).darker (0.25f);
            case 9: case 10: return p.themeColour (26);
            case 11: return p.themeColour (26).darker (0.1f);
            default: return p.themeColour (27).darker (0.2f);
        }
    }
}

OscUnitPanel::OscUnitPanel (int i) : index (i)
{
    const auto role = [this] (int r) { return themeColour (r); };
    baseColor = role (2);

    OscStripStyle::caption (*this, title, labelLook.get(), "OSC" + juce::String (index + 1), 0.97f, role);
    OscStripStyle::caption (*this, unisonCaption, labelLook.get(), "UNISON", 0.83f, role);
    unisonCaption.setColour (juce::Label::backgroundColourId, role (27));
    unisonCaption.setColour (juce::Label::textColourId, role (2).darker (1.2f));
    OscStripStyle::caption (*this, phaseCaption, labelLook.get(), "Phase", 0.63f, role);
    phaseCaption.setColour (juce::Label::textColourId, role (24).brighter (0.1f).withAlpha (0.5f));

    pwKnob.setHoriSlider2Flag();
    ZuModulatableKnob* knobs[] { &tuneKnob, &fineKnob, &pwKnob, &detuneKnob, &widthKnob };
    for (int k = 0; k < 5; ++k)
    {
        auto& knob = *knobs[k];
        addAndMakeVisible (knob);
        knob.slider.setName (knobSpecs[k].name);
        knob.setTextSize (knobSpecs[k].textSize);
        if (knobSpecs[k].centreWidth >= 0.0)
            knob.setCenter (0.0, knobSpecs[k].centreWidth);
        knob.slider.setTooltip (knobSpecs[k].tooltip);
    }

    addAndMakeVisible (voiceBox);
    voiceBox.setTooltip ("Sets the number of the unison oscillator");
    voiceBox.getProperties().set ("fontsize", 0.8);
    voiceBox.getProperties().set ("fontface", "Medium");
    voiceBox.getProperties().set ("arrowsize", 0.4);
    voiceBox.setLookAndFeel (&menuLook.get());
    // The items get ids 1 to 4 and indices 0 to 3, so index 0 stands for a single voice. They must
    // be in place before setAttachment, because the combo box attachment spreads the parameter's
    // range over the items present.
    voiceBox.addItemList ({ "1", "3", "5", "7" }, 1);
    voiceBox.onChange = [this] { unisonVoiceIsChanged(); };

    OscStripStyle::powerButton (*this, powerButton, onOffLook.get(), role);
    powerButton.getProperties().set ("scale", 0.9);

    OscStripStyle::caption (*this, tuneReadout, labelLook.get(), "0 st", 0.7f, role);
    OscStripStyle::caption (*this, fineReadout, labelLook.get(), "0 cent", 0.7f, role);
    OscStripStyle::phaseBox (*this, phaseBox, numbBoxLook.get(), 0.7f, knobVelocityOffset, role);

    addAndMakeVisible (waveSelector);
    addAndMakeVisible (octaveRow);
    waveSelector.onWaveChanged = [this] (int wave) { waveformIsChanged (wave); };

    // Comes after the children are set up because it writes colours into them. No size is known
    // yet, so updateDrawable works on empty shapes until resized runs.
    colorMapping();
    tuneFineValChanged (0);
    tuneFineValChanged (1);
}

OscUnitPanel::~OscUnitPanel()
{
    // The attachments go first, so that no parameter change reaches a control being taken apart.
    // The looks are shared and deleted with their last holder, so the controls let go of them
    // here.
    phaseAttachment.reset();
    voiceAttachment.reset();
    powerAttachment.reset();
    for (juce::Component* c : std::initializer_list<juce::Component*> { &title, &unisonCaption, &phaseCaption, &tuneReadout,
                                                                        &fineReadout, &voiceBox, &powerButton, &phaseBox })
        c->setLookAndFeel (nullptr);
}

int OscUnitPanel::currentWave()
{
    const double v = waveSelector.getValueSlider().getValue();
    // Tested before the cast, which rounds toward zero: -0.5 would otherwise become 0, the saw.
    // Values past the end are limited, so with four waves 9 gives 3.
    if (v < 0.0)
        return -1;
    return juce::jmin ((int) v, waveSelector.getNumButtons() - 1);
}

void OscUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // Index 0 gives "synth_osc1", the same numbering as the visible title.
    const juce::String prefix = "synth_osc" + juce::String (index + 1);

    waveSelector.setAttachment (state, prefix + "_wave");
    tuneKnob.setAttachments (state, prefix + "_tune");
    tuneKnob.slider.onValueChange = [this] { tuneFineValChanged (0); };
    tuneKnob.slider.textFromValueFunction = OscValueTexts::tune;
    fineKnob.setAttachments (state, prefix + "_fine");
    fineKnob.slider.onValueChange = [this] { tuneFineValChanged (1); };
    fineKnob.slider.textFromValueFunction = OscValueTexts::fine;
    octaveRow.setAttachment (state, prefix + "_oct");

    // The old attachment is dropped first; with the assignment alone, the new one would be built
    // while the old one was still connected to the same button.
    powerAttachment.reset();
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, prefix + "_onoff", powerButton);
    powerButton.onClick = [this] { unitOnOffIsChanged(); };

    pwKnob.setAttachments (state, prefix + "_pw");
    pwKnob.getProperties().set ("popupfontsize", 0.9);
    pwKnob.slider.textFromValueFunction = OscValueTexts::pulseWidth;

    voiceAttachment.reset();
    voiceAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, prefix + "_unison", voiceBox);
    voiceBox.paramID = prefix + "_unison";

    detuneKnob.setAttachments (state, prefix + "_detune");
    detuneKnob.slider.textFromValueFunction = OscValueTexts::unisonAmount;
    widthKnob.setAttachments (state, prefix + "_wid");
    widthKnob.slider.textFromValueFunction = OscValueTexts::unisonAmount;

    phaseAttachment.reset();
    phaseAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, prefix + "_phpos", phaseBox);
    phaseBox.paramID = prefix + "_phpos";
    // Set after the attachment, because SliderAttachment installs its own text function on the
    // slider and would overwrite this one.
    phaseBox.textFromValueFunction = OscValueTexts::phase;

    pwKnob.setEnabled (currentWave() == OscTypeButton::pulseWave);
    // onClick was assigned after the attachment had set the button, so that first value triggered
    // nothing; the states that depend on it are worked out here.
    unitOnOffIsChanged();
    unisonVoiceIsChanged();
    tuneFineValChanged (0);
    tuneFineValChanged (1);
}

void OscUnitPanel::initialize()
{
    tuneKnob.initKnobUnit (0.0f);
    fineKnob.initKnobUnit (0.0f);
    pwKnob.initKnobUnit (0.5f);
    detuneKnob.initKnobUnit (0.5f);
    widthKnob.initKnobUnit (1.0f);
    waveSelector.setValue ((float) juce::jmin (index, waveSelector.getNumButtons() - 1));   // saw, pulse, triangle
    voiceBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
    octaveRow.setValue (2.0f);
    // A button that is already on sends no notification, so unitOnOffIsChanged runs from here only
    // when the strip was off. The voice box reports its change later, through
    // unisonVoiceIsChanged.
    powerButton.setToggleState (true, juce::sendNotificationSync);
}

void OscUnitPanel::setPopupValDispState (bool on)
{
    for (auto* knob : { &tuneKnob, &fineKnob, &pwKnob, &detuneKnob, &widthKnob })
        knob->setPopupDispState (on);
}

// which is 0 for a Tune change and 1 for a Fine change, as the slider callbacks pass it. The
// set-up code calls it for both to fill the read-outs before anything has moved.
void OscUnitPanel::tuneFineValChanged (int which)
{
    OscStripStyle::showTuneFine (which, tuneKnob.slider, fineKnob.slider, tuneReadout, fineReadout);
}

// Combines the power state with the conditions that apply while the strip is on: pulse width needs
// the pulse wave, Detune and Width need more than one voice. Switching on therefore restores what
// the wave and voice count allow instead of enabling everything.
void OscUnitPanel::unitOnOffIsChanged()
{
    const bool on = powerButton.getToggleState();
    title.setAlpha (on ? 1.0f : 0.5f);
    unisonCaption.setAlpha (on ? 1.0f : 0.5f);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &waveSelector, &octaveRow, &tuneKnob, &fineKnob, &voiceBox })
        c->setEnabled (on);
    pwKnob.setEnabled (on && currentWave() == OscTypeButton::pulseWave);
    detuneKnob.setEnabled (on && voiceBox.getSelectedItemIndex() > 0);
    widthKnob.setEnabled (on && voiceBox.getSelectedItemIndex() > 0);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &tuneReadout, &fineReadout, &phaseCaption, &phaseBox })
        c->setVisible (on);
}

// The power state is tested too, so that a voice count changed by its parameter while the strip is
// off does not wake Detune and Width.
void OscUnitPanel::unisonVoiceIsChanged()
{
    const bool active = voiceBox.getSelectedItemIndex() != 0 && powerButton.getToggleState();
    detuneKnob.setEnabled (active);
    widthKnob.setEnabled (active);
}

void OscUnitPanel::waveformIsChanged (int waveIndex)
{
    // The selector's own rule: the power state is applied at the next power change.
    pwKnob.setEnabled (waveIndex == OscTypeButton::pulseWave);
}

void OscUnitPanel::colorMapping()
{
    const auto role = [this] (int r) { return themeColour (r); };
    baseColor = role (2);
    for (ZuGuiBase* child : std::initializer_list<ZuGuiBase*> { &waveSelector, &octaveRow })
    {
        // Copied before the call, so that a child that looks at its own skinMode while mapping
        // colours sees the new skin.
        child->skinMode = skinMode;
        child->colorMapping();
    }

    title.setColour (juce::Label::backgroundColourId, role (3));
    title.setColour (juce::Label::textColourId, role (24).brighter (0.1f).withAlpha (0.9f));
    unisonCaption.setColour (juce::Label::backgroundColourId, role (27));
    unisonCaption.setColour (juce::Label::textColourId, role (10));
    phaseCaption.setColour (juce::Label::backgroundColourId, role (3));
    phaseCaption.setColour (juce::Label::textColourId, role (24).brighter (0.1f).withAlpha (0.5f));

    for (auto* knob : { &tuneKnob, &fineKnob })
    {
        for (auto& slot : knob->modKnobs)
            slot.setOutlineColor (role (26));
        OscStripStyle::knobColours (*knob, 16, role);
    }

    pwKnob.setBgColor (role (2));
    pwKnob.setTextColor (role (10));
    for (auto& slot : pwKnob.modKnobs)
        slot.setOutlineColor (role (26));
    pwKnob.slider.setColour (juce::Slider::rotarySliderOutlineColourId, role (2).darker (2.5f));
    pwKnob.slider.setColour (juce::Slider::thumbColourId, role (24));
    pwKnob.slider.setColour (juce::Slider::rotarySliderFillColourId, role (2).darker (2.5f));
    pwKnob.slider.setColour (juce::Slider::textBoxHighlightColourId, role (2).darker (1.0f));

    for (auto* knob : { &detuneKnob, &widthKnob })
    {
        knob->setBgColor (role (27));
        knob->setTextColor (role (17));
        knob->setTrkBgColor (role (18));
        knob->slider.setColour (juce::Slider::thumbColourId, role (15));
        for (auto& slot : knob->modKnobs)
            slot.setOutlineColor (unisonOutlineColour (*this));
    }

    voiceBox.getProperties().set ("bgcolor", role (27).toString());
    voiceBox.setColour (juce::ComboBox::backgroundColourId, role (27));
    voiceBox.setColour (juce::ComboBox::textColourId, role (10));
    voiceBox.setColour (juce::ComboBox::arrowColourId, role (2).darker (1.0f));
    voiceBox.setColour (juce::ComboBox::outlineColourId, role (2).darker (0.9f));

    OscStripStyle::powerButtonColours (powerButton, role);
    for (auto* readout : { &tuneReadout, &fineReadout })
        OscStripStyle::captionColours (*readout, role);
    OscStripStyle::phaseBoxColours (phaseBox, role);
    // The shapes carry their own fills, so a new skin has to refill them even though no size has
    // changed.
    updateDrawable();
    repaint();
}

void OscUnitPanel::resized()
{
    // f takes a share and cuts the fraction off; nn stops a difference from going negative when
    // the panel is too small for the fixed gaps.
    const auto f = [] (float factor, int v) { return (int) (factor * (float) v); };
    const auto nn = [] (int v) { return juce::jmax (v, 0); };
    const int x = 0, y = 0, W = getWidth(), H = getHeight();
    const int Wi = nn (W - 2), Hi = nn (H - 2);
    // The header gets about a third of the height: with Hi 300, hh is 101 and the lower part
    // starts at yb 102 with 199 pixels.
    const int hh = f (0.338f, Hi);
    const int yb = y + 1 + hh, Hb = Hi - hh;

    // Below this height the share would be cut to 0, so the margin is set to 1. With hh 101 it is
    // 3 and bh starts at 95; the next step takes off 2 percent, 1.9, and leaves 93.1.
    const int m1 = hh < 30.30303f ? 1 : juce::jlimit (1, 5, f (0.033f, hh));
    float bh = (float) (hh - 2 * m1);
    bh -= bh >= 50.0f ? juce::jmin (0.02f * bh, 5.0f) : 1.0f;
    boxRect = { (float) (x + 1 + f (0.025f, Wi)), (float) (y + 1 + m1), (float) f (0.95f, Wi), juce::jmax (bh, 0.0f) };

    const auto box = boxRect.toNearestInt();
    const int cx = box.getX() + 2, cy = box.getY() + 2, cw = nn (box.getWidth() - 4), ch = nn (box.getHeight() - 4);

    // With ch 100 the title row is 23 high and a is 3; the items start 5 pixels down and are 15
    // high, which leaves 3 below them.
    const int rh = f (0.23f, ch);
    const int a = juce::jmax (2, f (0.15f, rh));
    const int itemY = cy + a + 2, e = nn (rh - a - 5);
    const int rowX = cx + f (0.07f, cw), rw = nn (cw - 2 * f (0.07f, cw));
    // The left part is whatever the right one leaves, so no pixel is lost to rounding.
    const int rightW = f (0.45f, rw), leftW = rw - rightW;
    const int side = juce::jmin (e, leftW);
    powerButton.setBounds (rowX, itemY, side, side);
    const int restLeft = leftW - side;
    title.setBounds (rowX + side, itemY, nn (restLeft - f (0.11f, restLeft)), e);

    const int rightX = rowX + leftW;
    const int rightEnd = box.getRight() - juce::jmax (2, f (0.1f, rightW));
    const int span = nn (rightEnd - rightX);
    const int capW = f (0.4f, span);
    phaseCaption.setBounds (rightX, itemY, capW, e);
    const int boxW = nn (span - capW - 2 - 4);
    phaseBox.setBounds (rightX + capW + 2, itemY, nn (boxW - f (0.03f, boxW)), e);

    // In the same example 77 pixels remain, the waveform band takes 29 with a margin of 1, and
    // inner is 27. extra is raised to its minimum of 2, so the selector starts 26 below cy and is
    // 25 high. When inner is smaller than extra, the jmin calls end the height at 0.
    const int below = nn (ch - rh);
    const int band = f (0.38f, below);
    const int bm = f (0.06f, band);
    const int inner = nn (band - 2 * bm);
    const int extra = juce::jlimit (2, 8, f (0.07f, inner));
    const int selY = cy + rh + bm + juce::jmin (extra, inner);
    const int selH = nn (inner - juce::jmin (extra, inner));
    waveSelector.setBounds (cx + f (0.08f, cw), selY, nn (cw - 2 * f (0.08f, cw)), selH);

    const int octTop = cy + rh + band;
    // As high as the selector unless less is left in the box. In the example the row's slot runs
    // from 52 to 77 below cy, and the read-outs get the remaining 23.
    const int octH = juce::jmin (selH, nn (cy + ch - octTop));
    octaveRow.setBounds (cx + 2, octTop + 1, nn (cw - 4), nn (octH - 1));

    const int readTop = octTop + octH;
    const int readLeft = nn (cy + ch - readTop);
    const int rg = f (0.1f, readLeft);
    const int readW = nn (f (0.49f, cw) - 4);
    tuneReadout.setBounds (cx + 2, readTop + rg, readW, nn (readLeft - 2 * rg));
    fineReadout.setBounds (cx + cw - 2 - readW, readTop + rg, readW, nn (readLeft - 2 * rg));

    // Both knob rows use this centred pair: with Wi 200 the knobs are 74 wide with a gap of 28,
    // the free 24 is halved and pairX is 13.
    const int S = f (0.37f, Wi), gap = f (0.14f, Wi);
    const int pairX = x + 1 + f (0.5f, Wi - 2 * S - gap);
    const int rowH = f (0.36f, Hb);
    const int kh = nn (rowH - 1);
    tuneKnob.setBounds (pairX, yb + 1, S, kh);
    fineKnob.setBounds (pairX + S + gap, yb + 1, S, kh);
    pwKnob.setBounds (x + 1, yb + rowH + f (0.02f, kh), Wi, nn (f (0.49f, kh) - 1));

    // The unison part starts below the pulse-width slider: with yb 102 and rowH 71 the slider
    // spans 174 to 207 and ys is 208. The limit keeps ys from passing the lower edge.
    const int ys = juce::jmin (yb + rowH + f (0.5f, rowH), yb + Hb);
    const int yl = f (0.988f, H);
    // Placed upward from the bottom edge. The caption height and the frame below read these knobs'
    // positions back, so their bounds have to be set first.
    detuneKnob.setBounds (pairX, yl + 1 - kh, S, kh);
    widthKnob.setBounds (pairX + S + gap, yl + 1 - kh, S, kh);

    const int bandX = x + f (0.21f, W), bandW = nn (W - 2 * f (0.21f, W));
    const int uTop = ys + 4, uH = nn (detuneKnob.getY() - 1 - uTop);
    const int voiceW = f (0.35f, bandW);
    unisonCaption.setBounds (bandX, uTop, bandW - voiceW, uH);
    voiceBox.setBounds (bandX + bandW - voiceW, uTop, voiceW, uH);

    unisonFrame.clear();
    unisonFrame.addRoundedRectangle ((float) (pairX - 4), (float) (ys + 1), (float) (2 * S + gap + 8),
                                     (float) nn (widthKnob.getBottom() + 2 - (ys + 1)), 2.0f);
    updateDrawable();
}

void OscUnitPanel::updateDrawable()
{
    const float h = boxRect.getHeight();
    // At a height of 120 one percent is 1.2, the value used for smaller boxes, so the inset does
    // not jump there.
    const float e = h >= 120.00001f ? juce::jmin (0.01f * h, 3.0f) : 1.2f;
    OscStripStyle::headerBox (headerFill, headerOutline, boxRect.reduced (e),
                              themeColour (3));

    unisonFill.setPath (unisonFrame);
    unisonFill.setFill (themeColour (27));
    juce::Path outline;
    // The line is turned into a shape of its own, because the drawable paints it with its fill.
    juce::PathStrokeType (0.5f).createStrokedPath (outline, unisonFrame);
    unisonOutline.setPath (outline);
    unisonOutline.setFill (themeColour (27).darker (0.3f));

    OscStripStyle::sendBehind (*this, { &unisonOutline, &unisonFill, &headerOutline, &headerFill });
}
