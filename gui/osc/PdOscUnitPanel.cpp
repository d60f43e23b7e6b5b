/*
 * Presents one phase-distortion oscillator and keeps its displays in step with its controls. The
 * unit index picks the parameter names, index 0 binding to synth_osc1_*. Slider callbacks rewrite
 * the pitch read-outs through tuneFineValChanged, and the power button's click runs
 * unitOnOffIsChanged, which dims, disables or hides parts of the unit. resized derives headerFrame
 * and places the children; createBgImg draws the box from that frame, both there and after a theme
 * change. setAttachment installs the callbacks, so until it has run the read-outs and the on/off
 * look do not follow the controls.
 */
#include "gui/osc/PdOscUnitPanel.h"

#include "gui/osc/OscStripStyle.h"

#include "gui/osc/PdPlkOscTexts.h"

namespace
{
// JUCE measures these angles clockwise from the top, so the arc runs from 234 to 486 degrees: 252
// degrees of travel centred on 360, straight up. setRotaryParameters expects non-negative angles,
// so the arc is written around one full turn instead of around zero.
constexpr double arcStart = 1.3 * juce::MathConstants<double>::pi, arcEnd = 2.7 * juce::MathConstants<double>::pi;
constexpr float dimmedTitle = 0.5f;

// Header, knob row and editor shares of the inner area.
constexpr float headerShare = 0.335f, frameInset = 0.035f, frameBottomShare = 0.02f;
constexpr float topBandShare = 0.33f, bandPad = 0.2f, bandDrop = 0.05f;
constexpr float titleShare = 0.318f, phaseKnobShare = 0.21f, phaseLabelShare = 0.8f, phaseGapShare = 0.3f;
constexpr float middleBandShare = 0.51f, octaveInset = 0.05f, bottomGapShare = 0.1f, readoutShare = 0.49f;
constexpr float knobGapShare = 0.033f, knobRowShare = 0.3f, knobShare = 0.46f, knobSpacing = 0.05f, editorGapShare = 0.073f;
} // namespace

PdOscUnitPanel::PdOscUnitPanel (int index)
    : unitIndex (index)
{
    addAndMakeVisible (bgLayer);
    bgLayer.toBack();
    bgLayer.setInterceptsMouseClicks (false, false);
    panelBgColor = themeColour (Theme::sectionBg);

    setUpLabel (title, "OSC" + juce::String (unitIndex + 1), 0.88f);
    setUpLabel (phaseLabel, "Phase", 0.7f);
    setUpLabel (semitoneReadout, "0 st", 0.6f);
    setUpLabel (centReadout, "0 cent", 0.6f);
    title.setColour (juce::Label::textColourId, themeColour (Theme::accent).brighter (0.1f).withAlpha (0.9f));

    addAndMakeVisible (octave);

    const std::tuple<ZuModulatableKnob*, const char*, const char*> knobs[] = {
        { &tuneKnob, "Tune", "Controls the pitch of the oscillator (-12 to +12 semitones)" },
        { &fineKnob, "Fine", "Controls the pitch of the oscillator (-50 to +50 cents)" } };
    for (auto [knob, name, tip] : knobs)
    {
        addAndMakeVisible (*knob);
        knob->slider.setName (name);
        knob->slider.setTooltip (tip);
        knob->setTextSize (1.35f);
        knob->setCenter (0.0, 0.001);
        knob->slotLayout = ZuModulatableKnob::slotsRight;
        knob->setBgColor (themeColour (Theme::sectionBg));
        knob->setTextColor (themeColour (Theme::knobText));
        knob->setTrkBgColor (themeColour (Theme::knobTrackBg));
        knob->slider.setColour (juce::Slider::thumbColourId, themeColour (Theme::knobThumbAlt));
    }
    // These text functions serve until setAttachment, which has to assign them again.
    tuneKnob.slider.textFromValueFunction = PdPlkOscTexts::tuneText;
    fineKnob.slider.textFromValueFunction = PdPlkOscTexts::fineText;

    addAndMakeVisible (powerButton);
    powerButton.setButtonText ("Power");
    powerButton.setClickingTogglesState (true);
    powerButton.setTooltip ("Toggles the oscillator unit on/off");
    powerButton.setLookAndFeel (&powerLook.get());
    powerButton.getProperties().set ("svgname", "power2");
    powerButton.getProperties().set ("bgcolor", themeColour (Theme::controlBg).toString());
    powerButton.getProperties().set ("circleoutlinecolor", themeColour (Theme::controlBg).toString());
    powerButton.getProperties().set ("scale", 0.85);
    powerButton.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent));
    powerButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff383838));

    addAndMakeVisible (phaseKnob);
    phaseKnob.setLookAndFeel (&numbBoxLook.get());
    phaseKnob.setTooltip ("Set the phase position of the oscillator");
    phaseKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    phaseKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    phaseKnob.setRotaryParameters ((float) arcStart, (float) arcEnd, true);
    phaseKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // The last argument lets a modifier key swap velocity mode during a drag.
    phaseKnob.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true);
    phaseKnob.getProperties().set ("fontsize", 0.75);
    phaseKnob.getProperties().set ("maxval", 101);
    phaseKnob.getProperties().set ("barflag", 1);
    // The slider has no parameter range yet, so its raw step is shown as a percentage;
    // setAttachment switches the box to degrees.
    phaseKnob.textFromValueFunction = PdPlkOscTexts::unboundPhaseText;

    addAndMakeVisible (breakpointEditor);

    // No callback is installed yet, so the read-outs are filled by hand from the sliders' starting
    // values.
    tuneFineValChanged (0);
    tuneFineValChanged (1);
}

PdOscUnitPanel::~PdOscUnitPanel()
{
    // Both attachments refer to widgets of this panel and are released while those are still
    // intact.
    powerAttachment.reset();
    phaseAttachment.reset();
    bgLayer.removeAllChildren();
    // The looks are shared resources that may be destroyed with this panel, and JUCE asserts if a
    // component still uses one at that moment.
    for (auto* c : std::initializer_list<juce::Component*> { &title, &phaseLabel, &semitoneReadout, &centReadout, &powerButton, &phaseKnob })
        c->setLookAndFeel (nullptr);
}

void PdOscUnitPanel::setUpLabel (juce::Label& label, const juce::String& text, float fontSize)
{
    OscStripStyle::caption (*this, label, labelLook.get(), text, fontSize, [this] (int r) { return themeColour (r); });
}

void PdOscUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // Parameter names count from 1: unitIndex 1 binds to synth_osc2_tune and its siblings.
    const juce::String n (unitIndex + 1);
    breakpointEditor.setAttachment (state, unitIndex);

    tuneKnob.setAttachments (state, "synth_osc" + n + "_tune");
    tuneKnob.slider.onValueChange = [this] { tuneFineValChanged (0); };
    tuneKnob.slider.textFromValueFunction = PdPlkOscTexts::tuneText;

    fineKnob.setAttachments (state, "synth_osc" + n + "_fine");
    fineKnob.slider.onValueChange = [this] { tuneFineValChanged (1); };
    fineKnob.slider.textFromValueFunction = PdPlkOscTexts::fineText;

    const auto phaseId = "synth_osc" + n + "_phpos";
    auto freshPhase = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, phaseId, phaseKnob);
    phaseAttachment = std::move (freshPhase);
    phaseKnob.paramID = phaseId;
    // A JUCE slider attachment installs its own text function when it is constructed, so this
    // assignment must come after it; set earlier, it would be overwritten and the box would show
    // the parameter's own text.
    phaseKnob.textFromValueFunction = PdPlkOscTexts::phaseText;

    octave.setAttachment (state, "synth_osc" + n + "_oct");

    const auto powerId = "synth_osc" + n + "_onoff";
    auto freshPower = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, powerId, powerButton);
    powerAttachment = std::move (freshPower);
    powerButton.paramID = powerId;
    // The attachment reports every parameter change as a click, so automation lands here too.
    powerButton.onClick = [this] { unitOnOffIsChanged(); };

    // On a first bind the attachment has pushed the parameter's value into the button before
    // onClick was assigned, so no click reached this panel. The on/off look and both read-outs are
    // therefore brought up to date by hand.
    unitOnOffIsChanged();
    tuneFineValChanged (0);
    tuneFineValChanged (1);
}

void PdOscUnitPanel::initialize()
{
    tuneKnob.initKnobUnit (0.0f);
    fineKnob.initKnobUnit (0.0f);
    // Sent synchronously, so a bound parameter takes the value before the next line runs. At 0 the
    // box reads "Rnd", not a start phase of 0 degrees.
    phaseKnob.setValue (0.0, juce::sendNotificationSync);
    octave.setValue (2.0f);
    // JUCE reports a click for a changed toggle state, so a unit that is already on does not run
    // unitOnOffIsChanged again.
    powerButton.setToggleState (true, juce::sendNotificationSync);
    breakpointEditor.initialize();
}

// The semitone read-out keeps the fraction that the knob's own text drops: 7.5 reads "+7.5 st"
// here and "+7 st" on the knob. A Fine value of 0.5 reads "+25 cent" in both places. The labels
// are pure output, so they are set without a notification.
void PdOscUnitPanel::tuneFineValChanged (int which)
{
    if (which == 0)
        semitoneReadout.setText (PdPlkOscTexts::semitoneReadout (tuneKnob.slider.getValue()), juce::dontSendNotification);
    else if (which == 1)
        centReadout.setText (PdPlkOscTexts::fineText (fineKnob.slider.getValue()), juce::dontSendNotification);
}

void PdOscUnitPanel::unitOnOffIsChanged()
{
    // Octave, Tune and Fine stay visible but disabled, while the read-outs and the phase box
    // disappear. The power button must stay out of both lists, or the unit could not be switched
    // on again from here. The breakpoint editor is not touched either.
    const bool on = powerButton.getToggleState();
    title.setAlpha (on ? 1.0f : dimmedTitle);
    for (auto* c : std::initializer_list<juce::Component*> { &octave, &tuneKnob, &fineKnob })
        c->setEnabled (on);
    for (auto* c : std::initializer_list<juce::Component*> { &semitoneReadout, &centReadout, &phaseLabel, &phaseKnob })
        c->setVisible (on);
}

void PdOscUnitPanel::setPopupValDispState (bool on)
{
    tuneKnob.setPopupDispState (on);
    fineKnob.setPopupDispState (on);
    breakpointEditor.setPopupValDispState (on);
}

// The comments below follow a panel of 208 by 306. Its inner area is 200 by 300 at (4, 3), and the
// header takes 100 of that height. Shares are truncated to whole pixels, and later items are sized
// from what earlier ones leave.
void PdOscUnitPanel::resized()
{
    const auto inner = getLocalBounds().reduced (4, 3);
    const int iw = juce::jmax (0, inner.getWidth()), ih = juce::jmax (0, inner.getHeight());

    // Header frame.
    const int header = (int) (headerShare * (float) ih);
    const float fx = (float) inner.getX() + frameInset * (float) iw;
    // The frame starts at y 5 in the example. With a header of 0, fullH becomes -1, and the clamp
    // on headerFrame turns that into an empty height.
    const float fy = (float) inner.getY() + 1.0f + (header >= 1 ? 1.0f : 0.0f);
    const float fullH = (float) inner.getY() + (float) header - fy;
    // The bottom margin is 2 percent of the height from 50 px up, capped at 5 px, which is reached
    // at 250. Below 50 it is a flat 1 px, the same value the share gives at 50. A height of 98
    // gives 1.96.
    const float bottom = fullH >= 50.0f ? juce::jmin (5.0f, frameBottomShare * fullH) : 1.0f;
    headerFrame = { fx, fy, juce::jmax (0.0f, (float) iw * (1.0f - 2.0f * frameInset)), juce::jmax (0.0f, fullH - bottom) };
    // Children are laid out in whole pixels, 2 px inside the drawn frame: 182 by 92 at (13, 7).
    auto frame = headerFrame.toNearestInt().reduced (2);
    frame.setSize (juce::jmax (0, frame.getWidth()), juce::jmax (0, frame.getHeight()));
    const int fw = frame.getWidth(), fh = frame.getHeight();

    // Top band: power, title, phase label and box.
    const int band = (int) (topBandShare * (float) fh);
    // A band of 30 has 6 px of padding above and below, which leaves 18. The drop is at least 1 px
    // even where its share truncates to 0, so the contents are 17 high and sit slightly low.
    const int pad = (int) (bandPad * (float) band);
    int bandH = juce::jmax (0, band - 2 * pad);
    const int drop = juce::jmax (1, (int) (bandDrop * (float) bandH));
    const int bandTop = frame.getY() + pad + drop;
    bandH = juce::jmax (0, bandH - drop);
    // Side of the square power button, which keeps 2 px free above and below: 13 in the example.
    const int s = juce::jmax (0, bandH - 4);
    const int powerX = frame.getX() + 1 + (int) (0.4f * (float) (s + 2));
    powerButton.setBounds (powerX, bandTop + 2, s, s);
    title.setBounds (powerX + s + 3, bandTop, (int) (titleShare * (float) fw), bandH);
    const int kw = (int) (phaseKnobShare * (float) fw);
    const int kh = (int) (0.75f * (float) bandH);
    // Placed inwards from the right edge: 195 - 7 - 38 puts the box at 150, and its label ends 3
    // px before it. Both are three quarters of the band's height and rest on its lower edge.
    const int kx = frame.getRight() - (s + 2) / 2 - kw;
    phaseKnob.setBounds (kx, bandTop + bandH - kh, kw, kh);
    const int lw = (int) (phaseLabelShare * (float) kw);
    phaseLabel.setBounds (kx - (int) (phaseGapShare * (float) kh) - lw, bandTop + bandH - kh, lw, kh);

    // Middle band: the octave row; bottom band: the read-outs.
    int rest = juce::jmax (0, fh - band);
    // Of the 62 px under the top band the octave row gets 31; the read-outs get the other 31, less
    // 3 px above and below.
    const int middle = (int) (middleBandShare * (float) rest);
    const int ox = (int) (octaveInset * (float) fw);
    octave.setBounds (frame.getX() + ox, frame.getY() + band + 1, juce::jmax (0, fw - 2 * ox), juce::jmax (0, middle - 2));
    rest -= middle;
    const int gap = (int) (bottomGapShare * (float) rest);
    const int readTop = frame.getY() + band + middle + gap;
    const int readH = juce::jmax (0, rest - 2 * gap);
    const int share = (int) (readoutShare * (float) fw);
    semitoneReadout.setBounds (frame.getX() + 4, readTop, juce::jmax (0, share - 8), readH);
    // Keeps the read-outs from overlapping should readoutShare be raised above one half; at 0.49
    // the share itself is the smaller value.
    const int rightShare = juce::jmin (share, fw - share);
    centReadout.setBounds (frame.getRight() - rightShare + 4, readTop, juce::jmax (0, rightShare - 8), readH);

    // Knob row and breakpoint editor below the header.
    int y = inner.getY() + header;
    int left = juce::jmax (0, ih - header);
    // The 200 px below the header become a gap of 6, a knob row of 58, a second gap of 9 and an
    // editor of 127, which ends exactly at the inner area's bottom, 303.
    const int g1 = (int) (knobGapShare * (float) left);
    y += g1; left -= g1;
    const int row = (int) (knobRowShare * (float) left);
    const int knobW = (int) (knobShare * (float) iw), spacing = (int) (knobSpacing * (float) iw);
    // Centres the pair of knobs: (200 - 184 - 10) / 2 leaves 3 px on either side.
    const int knobX = inner.getX() + (iw - 2 * knobW - spacing) / 2;
    tuneKnob.setBounds (knobX, y + 1, knobW, juce::jmax (0, row - 1));
    fineKnob.setBounds (knobX + knobW + spacing, y + 1, knobW, juce::jmax (0, row - 1));
    y += row; left -= row;
    const int g2 = (int) (editorGapShare * (float) left);
    breakpointEditor.setBounds (inner.getX(), y + g2, iw, juce::jmax (0, left - g2));

    // Runs after the layout because the box is drawn from the headerFrame computed above.
    createBgImg();
}

// A colorMapping call before the first layout finds no width and changes nothing; resized draws
// the box once there is a size.
void PdOscUnitPanel::createBgImg()
{
    // A unit of no width keeps its previous image.
    if (getWidth() <= 0)
        return;

    bgLayer.removeAllChildren();
    OscStripStyle::layerBox (bgLayer, frameFill, frameOutline, headerFrame, themeColour (Theme::controlBg));
}

void PdOscUnitPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    // The children get the mode before their own colorMapping runs, so they choose colours for the
    // same skin as this panel.
    breakpointEditor.skinMode = skinMode;
    breakpointEditor.colorMapping();
    octave.skinMode = skinMode;
    octave.colorMapping();

    title.setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
    title.setColour (juce::Label::textColourId, themeColour (Theme::accent));
    phaseLabel.setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
    phaseLabel.setColour (juce::Label::textColourId, themeColour (Theme::accent).darker (0.6f));

    for (auto* knob : { &tuneKnob, &fineKnob })
    {
        for (int j = 0; j < knob->numSlots; ++j)
            knob->modKnobs[(size_t) j].setOutlineColor (themeColour (Theme::modKnobOutline));
        OscStripStyle::knobColours (*knob, Theme::knobThumbAlt, [this] (int r) { return themeColour (r); });
    }

    powerButton.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent).brighter (0.1f));
    powerButton.setColour (juce::TextButton::buttonColourId, themeColour (Theme::accent).darker (0.9f));
    powerButton.setColour (juce::TextButton::textColourOffId, themeColour (Theme::rackBg).darker (0.4f));
    powerButton.setColour (juce::TextButton::textColourOnId, themeColour (Theme::rackBg).brighter (3.5f));

    // The style helpers ask for colours by role through this function, so they follow this panel's
    // theme.
    const auto role = [this] (int r) { return themeColour (r); };
    for (auto* readout : { &semitoneReadout, &centReadout })
        OscStripStyle::captionColours (*readout, role);
    OscStripStyle::phaseBoxColours (phaseKnob, role);

    // Rebuilds the header box, whose fill colour was fixed when it was last built.
    createBgImg();
    repaint();
}
