/*
 * Runs the page of two oscillator strips, a sub panel and a middle column whose controls change
 * with the selected modulation mode. The mode menu and the sync source toggle both call
 * handleSyncPanel(), which sets what is visible, renames the knobs and then calls resized(), as
 * the column has a different layout per mode. The Ctrl knob's text depends on the same two
 * controls. resized() also builds framePath, which updateDrawable() hands to the drawable and
 * colorMapping() reuses with a new colour.
 */
#include "gui/osc/Vantor_ModOscPanel.h"

#include "gui/osc/OscValueTexts.h"

#include <cmath>

namespace
{
    constexpr int tablePoints = 128;

    /** The ring-pitch table: point i holds note floor(119 i / 127 + 16) in Hz, cut to a tenth. */
    const std::array<double, tablePoints>& ringTable()
    {
        // Filled once, on the first call. Point 0 is note 16, or 20.6 Hz, and point 127 is note
        // 135, or 19912.1 Hz. There are 128 points for 120 notes, so some neighbours hold the same
        // pitch, as points 0 and 1 do.
        static const auto table = []
        {
            std::array<double, tablePoints> t {};
            for (int i = 0; i < tablePoints; ++i)
            {
                const double x = (double) i / (double) (tablePoints - 1);
                const int note = (int) std::floor (119.0 * x + 16.0);
                t[(size_t) i] = std::floor (10.0 * 440.0 * std::pow (2.0, (note - 69) / 12.0)) / 10.0;
            }
            return t;
        }();
        return table;
    }

    void styleChoiceButton (juce::Button& b, juce::LookAndFeel& look, const juce::String& text, const char* c1, const char* c2,
                            double fontSize)
    {
        b.setButtonText (text);
        b.setLookAndFeel (&look);
        b.setClickingTogglesState (true);
        b.getProperties().set ("choice1", c1);
        b.getProperties().set ("choice2", c2);
        b.getProperties().set ("fontsize", fontSize);
    }
}

Vantor_ModOscPanel::Vantor_ModOscPanel (OscData& data)
    : background (themeColour (2)), strip1 (data, 0), strip2 (data, 1)
{
    baseColor = themeColour (2);
    // The background is opaque and fills the panel, so it has to stay behind everything else;
    // toBack() below sees to that.
    background.setOpaque (true);
    background.setBufferedToImage (true);
    addAndMakeVisible (background);
    addAndMakeVisible (frameDrawable);
    addAndMakeVisible (strip1);
    addAndMakeVisible (strip2);
    addAndMakeVisible (subPanel);

    for (auto [label, text] : { std::pair { &modeLabel, "Mode" }, { &syncModeLabel, "Sync Mode" } })
    {
        addAndMakeVisible (*label);
        label->setLookAndFeel (&labelLook.get());
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->getProperties().set ("fontsize", 0.9);
        label->getProperties().set ("fontface", "Medium");
    }

    addAndMakeVisible (modeSelector);
    modeSelector.setLookAndFeel (&menuLook.get());
    // IDs start at 1 because JUCE keeps 0 for no selection. The code compares item indices, not
    // IDs, with the mode constants, so the order of this list has to match them.
    modeSelector.addItemList ({ "----", "Sync", "Ring", "FM (1>2)", "FB FM (1>2)" }, 1);
    modeSelector.getProperties().set ("fontsize", 0.59);
    modeSelector.getProperties().set ("fontface", "Medium");
    modeSelector.getProperties().set ("arrowsize", 0.16);
    modeSelector.onChange = [this] { handleSyncPanel(); };

    addAndMakeVisible (syncSourceButton);
    styleChoiceButton (syncSourceButton, choiceLook.get(), "Waveform", "OSC1>OSC2", "OSC2 Self", 0.63);
    syncSourceButton.onClick = [this] { handleSyncPanel(); };
    // Added hidden, like the two knobs and the interpolation button below; handleSyncPanel() shows
    // them in the modes that use them.
    addChildComponent (fmOptionButton);
    styleChoiceButton (fmOptionButton, choiceLook.get(), "FM Opt", "OSC1(Sine)>OSC2", "OSC1>OSC2", 0.58);

    for (auto [knob, name, tip] : { std::tuple { &ctrlKnob, "Ctrl", "Control Knob1" }, { &ctrl2Knob, "Ctrl2", "Control Knob2" } })
    {
        addChildComponent (*knob);
        knob->slider.setName (name);
        knob->slider.setTooltip (tip);
        knob->setTextSize (0.91f);
        knob->getProperties().set ("fontsize", 0.95);
    }
    ctrlKnob.slider.textFromValueFunction = [this] (double v) { return ctrlText (v); };
    ctrl2Knob.slider.textFromValueFunction = OscValueTexts::ctrlPercent;

    addChildComponent (interpButton);
    interpButton.setButtonText ("P");
    interpButton.setLookAndFeel (&linLook.get());
    interpButton.setClickingTogglesState (true);
    interpButton.setTooltip ("Linear interpolation, if this buttin is active, you may have clicky attack when modulating the FM depth parameter");
    interpButton.getProperties().set ("fontsize", 0.85);

    colorMapping();
    background.toBack();
    // With nothing selected yet the index is -1, which takes the default branch: no Ctrl knob and
    // a disabled source button.
    handleSyncPanel();
}

Vantor_ModOscPanel::~Vantor_ModOscPanel()
{
    // The attachments refer to the controls and go first; the looks are cleared afterwards so that
    // no control still points at one when it is released.
    buttonAttachments.clear();
    modeAttachment.reset();
    for (juce::Component* c : std::initializer_list<juce::Component*> { &modeLabel, &syncModeLabel, &modeSelector, &syncSourceButton,
                                                                        &fmOptionButton, &interpButton })
        c->setLookAndFeel (nullptr);
}

// Reads the table with linear interpolation, with v clamped to 0..1. For 0.5 the position is 63.5;
// points 63 and 64 are both note 75, so the result is 622.2 Hz.
double Vantor_ModOscPanel::ringPitch (double v)
{
    const auto& t = ringTable();
    const double pos = juce::jlimit (0.0, 1.0, v) * (tablePoints - 1);
    // Stops at 126 so that k + 1 stays inside the table. For v = 1 the fraction is then 1, which
    // gives the last point.
    const int k = juce::jmin ((int) pos, tablePoints - 2);
    return t[(size_t) k] + (pos - k) * (t[(size_t) k + 1] - t[(size_t) k]);
}

juce::String Vantor_ModOscPanel::ctrlText (double v) const
{
    // Only ring mode with the source toggle on shows a frequency, the same case in which
    // handleSyncPanel() names the knob "Ring Pitch". Otherwise the value is shown by the percent
    // formatter.
    if (modeSelector.getSelectedItemIndex() == ring && syncSourceButton.getToggleState())
        return juce::String (ringPitch (v)) + " Hz";
    return OscValueTexts::ctrlPercent (v);
}

void Vantor_ModOscPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    strip1.setAttachment (state);
    strip2.setAttachment (state);
    subPanel.setAttachment (state);
    ctrlKnob.setAttachments (state, "synth_modosc_ctrl");
    // Set again after binding, because a JUCE slider attachment replaces the text function given
    // in the constructor.
    ctrlKnob.slider.textFromValueFunction = [this] (double v) { return ctrlText (v); };
    ctrl2Knob.setAttachments (state, "synth_modosc_ctrl2");
    ctrl2Knob.slider.textFromValueFunction = OscValueTexts::ctrlPercent;

    modeAttachment.reset();
    modeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "synth_modosc_mode", modeSelector);
    modeSelector.paramID = "synth_modosc_mode";

    // Old attachments are dropped before new ones are made, so a second call never leaves two on
    // one button.
    buttonAttachments.clear();
    for (auto [id, button] : { std::pair<const char*, juce::Button*> { "synth_modosc_syncmode", &syncSourceButton },
                               { "synth_modosc_fmopt", &fmOptionButton }, { "synth_modosc_fmpunch", &interpButton } })
        buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, *button));
    syncSourceButton.paramID = "synth_modosc_syncmode";
    fmOptionButton.paramID = "synth_modosc_fmopt";
    // Brings the column into line once every control is bound, even where a stored value equals
    // the present one and so sends no change.
    handleSyncPanel();
}

void Vantor_ModOscPanel::initialize()
{
    strip1.initialize();
    strip2.initialize();
    subPanel.initialize();
    ctrlKnob.initKnobUnit (0.0f);
    ctrl2Knob.initKnobUnit (0.0f);
    // The selection changes at once, but onChange and the attachment hear of it later from the
    // message loop. The toggle below reports its change immediately.
    modeSelector.setSelectedItemIndex (0, juce::sendNotificationAsync);
    syncSourceButton.setToggleState (false, juce::sendNotificationSync);
}

// Sets up the middle column for the current mode. It first puts the controls into a common state
// and then lets each case change what differs, so nothing is left over from the previous mode. The
// enabled state of the source button is not part of the common state, so each case that leaves the
// button visible sets it.
void Vantor_ModOscPanel::handleSyncPanel()
{
    const int i = modeSelector.getSelectedItemIndex();
    const bool sourceOn = syncSourceButton.getToggleState();

    ctrlKnob.setVisible (true);
    syncSourceButton.setVisible (true);
    syncModeLabel.setVisible (true);
    syncModeLabel.setText ("Sync Mode", juce::dontSendNotification);
    ctrlKnob.setTextSize (1.1f);
    ctrlKnob.slider.setName ("Ctrl");
    ctrl2Knob.setTextSize (0.95f);
    fmOptionButton.setVisible (false);
    interpButton.setVisible (false);
    ctrl2Knob.setVisible (false);

    switch (i)
    {
        case sync:
            syncSourceButton.setEnabled (true);
            ctrlKnob.slider.setName ("Sync Pitch");
            ctrlKnob.setCenter (0.0, 0.01);
            // In sync mode the knob is shown only while the source toggle is on.
            ctrlKnob.setVisible (sourceOn);
            break;
        case ring:
            syncSourceButton.setEnabled (true);
            // In ring mode the knob stays visible, but its meaning changes with the toggle: a
            // pitch when on, a depth when off.
            ctrlKnob.slider.setName (sourceOn ? "Ring Pitch" : "RingMod Dep");
            ctrlKnob.setCenter (0.0, 0.0);
            break;
        case fm:
            syncSourceButton.setEnabled (false);
            syncSourceButton.setVisible (false);
            ctrlKnob.slider.setName ("FM Dep");
            ctrlKnob.setCenter (0.0, 0.0);
            syncModeLabel.setVisible (false);
            fmOptionButton.setVisible (true);
            interpButton.setVisible (true);
            break;
        case feedbackFm:
            syncSourceButton.setVisible (false);
            ctrlKnob.slider.setName ("FM Dep");
            ctrlKnob.setCenter (0.0, 0.0);
            ctrl2Knob.setVisible (true);
            ctrl2Knob.slider.setName ("FDBK");
            ctrl2Knob.setTextSize (1.1f);
            ctrl2Knob.setCenter (0.0, 0.0);
            syncModeLabel.setVisible (false);
            interpButton.setVisible (true);
            break;
        default:
            syncSourceButton.setEnabled (false);
            ctrlKnob.setVisible (false);
            break;
    }
    // The knob's text depends on mode and toggle, so it has to be refreshed even though the value
    // itself has not moved.
    ctrlKnob.slider.updateText();
    ctrlKnob.repaint();
    // The modes place the knobs and buttons differently, so a change of mode needs a new layout.
    resized();
}

void Vantor_ModOscPanel::setPopupValDispState (bool on)
{
    for (auto* strip : { &strip1, &strip2 })
        strip->setPopupValDispState (on);
    ctrlKnob.setPopupDispState (on);
    ctrl2Knob.setPopupDispState (on);
}

void Vantor_ModOscPanel::updateDrawable()
{
    // The path comes from the last resized(); before the first layout it is empty and nothing is
    // drawn.
    frameDrawable.setPath (framePath);
    frameDrawable.setFill (themeColour (6));
}

void Vantor_ModOscPanel::colorMapping()
{
    const auto role = [this] (int r) { return themeColour (r); };
    baseColor = role (2);
    background.setColour (role (2));
    background.repaint();
    for (ZuGuiBase* child : std::initializer_list<ZuGuiBase*> { &strip1, &strip2, &subPanel })
    {
        // Handed down first, so that the child recolours for the new skin.
        child->skinMode = skinMode;
        child->colorMapping();
    }

    for (auto* label : { &modeLabel, &syncModeLabel })
    {
        label->setColour (juce::Label::backgroundColourId, role (2));
        label->setColour (juce::Label::textColourId, role (10));
    }
    // A juce::var has no colour type, so colours stored as properties travel as hex text.
    modeSelector.getProperties().set ("bgcolor", role (2).toString());
    modeSelector.setColour (juce::ComboBox::backgroundColourId, role (2));
    modeSelector.setColour (juce::ComboBox::outlineColourId, role (2).darker (0.9f));
    modeSelector.setColour (juce::ComboBox::textColourId, role (23));
    modeSelector.setColour (juce::ComboBox::arrowColourId, role (23));

    for (auto* b : { &syncSourceButton, &fmOptionButton })
    {
        b->getProperties().set ("bgcolor", role (2).toString());
        b->getProperties().set ("outlinecolor", role (2).darker (2.0f).toString());
        b->setColour (juce::TextButton::buttonColourId, role (2).darker (0.2f));
        b->setColour (juce::TextButton::buttonOnColourId, role (24));
        b->setColour (juce::TextButton::textColourOffId, role (14));
        b->setColour (juce::TextButton::textColourOnId, role (3));
    }
    for (auto* knob : { &ctrlKnob, &ctrl2Knob })
    {
        for (auto& slot : knob->modKnobs)
            slot.setOutlineColor (role (26));
        knob->setBgColor (role (2));
        knob->setTextColor (role (17));
        knob->setTrkBgColor (role (18));
        knob->slider.setColour (juce::Slider::thumbColourId, role (16));
    }
    interpButton.getProperties().set ("bgcolor", role (3).toString());
    interpButton.getProperties().set ("circleoutlinecolor", role (3).toString());
    interpButton.setColour (juce::TextButton::buttonOnColourId, role (24));
    // The off state and the text colours of this button are fixed; only the on colour and the two
    // properties follow the theme.
    interpButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff383838));
    interpButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
    interpButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    updateDrawable();
    repaint();
}

// Gives each side strip 35% of the width and puts the mode controls in the middle, above the sub
// panel. The lower part of the mode area depends on the selected mode. The numbers below are for a
// panel of 810 by 410, where Wi is 778 and Hi is 404.
void Vantor_ModOscPanel::resized()
{
    const auto f = [] (float factor, int v) { return (int) (factor * (float) v); };
    const auto nn = [] (int v) { return juce::jmax (v, 0); };
    const int W = getWidth(), H = getHeight();
    background.setBounds (getLocalBounds());

    const int mx = juce::jmax (f (0.02f, W), 2), my = juce::jmax (f (0.008f, H), 1);
    const int Wi = nn (W - 2 * mx), Hi = nn (H - 2 * my);
    // The strips get 272 each, which leaves 234 for the middle; with a gap of 23 on both sides the
    // column is 188 wide.
    const int a = f (0.35f, Wi), b = juce::jmin (a, Wi - a), c = nn (Wi - a - b);
    const int g = f (0.1f, c), cw = nn (c - 2 * g), xc = mx + a + g;
    const int t = f (0.34f, Hi), yb = my + Hi - t, Ht = Hi - t;

    framePath.clear();
    framePath.addRectangle ((float) xc, (float) yb, (float) cw, 1.0f);
    // The two vertical lines are one pixel longer than the area, so they reach the lower edge of
    // the horizontal line and close the corners.
    framePath.addRectangle ((float) xc, (float) my, 1.0f, (float) (Ht + 1));
    framePath.addRectangle ((float) (xc + cw), (float) my, 1.0f, (float) (Ht + 1));

    strip1.setBounds (mx + 1, my + 1, nn (a - 2), nn (Hi - 2));
    strip2.setBounds (mx + Wi - b + 1, my + 1, nn (b - 2), nn (Hi - 2));

    const int x0 = xc + 2, w0 = nn (cw - 4), y0 = my + 2, h0 = nn (Ht - 4);
    int top = y0, left = h0;
    // Cuts a strip off the top of the remaining height and returns its start and size. The factor
    // applies to what is left, not to the whole, so the order of the calls matters: from 263 px,
    // 0.02 takes 5, and then 0.073 of 258 takes 18.
    const auto slice = [&] (float factor) { const int h = juce::jmin (f (factor, left), left); const int s = top; top += h; left -= h; return std::pair { s, h }; };

    slice (0.02f);
    auto [mlY, e] = slice (0.073f);
    modeLabel.setBounds (x0, mlY, w0, e);
    auto [msY, msH] = slice (0.125f);
    const int msTop = f (0.135f, msH);
    modeSelector.setBounds (x0 + f (0.05f, w0), msY + msTop, nn (w0 - 2 * f (0.05f, w0)), nn (msH - msTop));
    slice (0.07f);
    // The sync label gets the same height as the mode label, or whatever is left if that is less.
    const int smH = juce::jmin (e, left);
    syncModeLabel.setBounds (x0, top, w0, smH);
    top += smH;
    left -= smH;
    auto [ssY, ssH] = slice (0.36f);
    // Placed in every mode, even where it is hidden, because the FM layout takes its sizes from
    // this button's height.
    syncSourceButton.setBounds (x0 + f (0.08f, w0), ssY + 1, nn (w0 - 2 * f (0.08f, w0)), nn (ssH - 1));
    const int R = left;

    switch (modeSelector.getSelectedItemIndex())
    {
        case fm:
        {
            // The option button sits right under the menu and is sized from the hidden source
            // button: s = 63 gives M = 51 and a height of 57.
            const int s = syncSourceButton.getHeight();
            const int M = s - 2 * f (0.1f, s);
            fmOptionButton.setBounds (x0, modeSelector.getBottom() + f (0.2f, M), w0, nn (M + f (0.13f, M)));
            const int k = f (0.1f, w0), u = nn (w0 - 2 * k), d = f (0.2f, u);
            const int yk = fmOptionButton.getBottom() + syncModeLabel.getHeight() / 2;
            // The knob starts at 134, above the remaining area that begins at 154, so it may be
            // taller than R: 1.14 of 114 gives 129 and ends at 263.
            ctrlKnob.setBounds (x0 + k, yk, nn (u - d), f (1.14f, R));
            interpButton.setBounds (x0 + k + u - d + 1, yk, d + 1, f (0.8f, d + 2));
            break;
        }
        case feedbackFm:
        {
            // Both knobs share the space from the menu down to the bottom of the area. Here A is
            // 208, less a gap of 6, and each knob is 99 high.
            const int q = f (0.239f, w0), wq = nn (w0 - 2 * q), xq = x0 + q;
            const int ya = juce::jmin (modeSelector.getBottom() + 1, y0 + h0 - 1);
            const int A = nn (y0 + h0 - 1 - ya);
            const int skip = f (0.03f, A), rest = A - skip;
            const int hk = f (0.495f, rest);
            ctrlKnob.setBounds (xq, ya + skip, wq, hk);
            const int h2 = juce::jmin (rest - hk, hk);
            // Placed from the bottom up, so the pixels lost to rounding end up between the two
            // knobs: the first ends at 164 and this one starts at 168.
            ctrl2Knob.setBounds (xq, y0 + h0 - 1 - h2, wq, h2);
            const int p = juce::jmax (f (0.09f, wq), 2);
            // The interpolation button takes the space to the right of the upper knob. z is held
            // back to the right margin, so a narrow column gives it an empty width instead of a
            // negative one.
            const int z = juce::jmin (xq + wq + 2, x0 + w0 - p);
            const int span = nn (x0 + w0 - p - z);
            interpButton.setBounds (z + 1, ya + skip, nn (span - 1), f (0.8f, span));
            break;
        }
        default:
        {
            // Sync, ring and no mode share this layout: the knob fills what is left under the
            // source button, here 103 px from y = 163.
            const int skip = f (0.08f, R);
            ctrlKnob.setBounds (x0 + f (0.225f, w0), top + skip, nn (w0 - 2 * f (0.225f, w0)),
                                juce::jmin (R - skip, f (0.985f, R - skip)));
            break;
        }
    }

    // The sub panel starts just below the horizontal frame line; the limit keeps its top inside
    // the panel when the height is very small.
    const int subTop = juce::jmin (yb + f (0.035f, t), H - 2);
    subPanel.setBounds (x0, subTop, w0, nn (H - 2 - subTop));
    // The drawable has to be given the path again, since it was rebuilt above.
    updateDrawable();
}
