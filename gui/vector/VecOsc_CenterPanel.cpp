/*
 * Arranges the XY pad, path editor, mode rows, timing panels and solo buttons around one centred
 * square and connects them. The control mode decides which of two overlapping groups of editors is
 * visible, and the path mode is passed on to the path editor and its timing. Box values move the
 * pad's handle, and pad positions are written back into the boxes. A solo change arrives through
 * onClick, switches the other units off and starts a timer, which blinks the mark and stops itself
 * once no solo is left. resized builds the frame path that updateDrawable needs.
 */
#include "gui/vector/VecOsc_CenterPanel.h"

namespace
{
constexpr juce::uint32 frameFillColour = 0xff262626, frameOutlineColour = 0xff121212, markBg = 0xff262626;
constexpr float frameCorner = 2.0f, frameOutlineWidth = 0.5f;
// Layout shares of the panel: the square, the side panels beside it, the corner marks and the
// rows above and below the square.
constexpr float squareWidthShare = 0.78f, squareHeightShare = 0.65f;
constexpr float sideGapShare = 0.05f, rotInsetShare = 0.06f, timeInsetShare = 0.04f;
constexpr float markShare = 0.073f, markMarginShare = 0.35f, markGapShare = 0.45f;
constexpr int minMarkMargin = 2, maxMarkMargin = 8;
constexpr float modeInsetShare = 0.25f, modeSideShare = 0.26f, rowInsetShare = 0.19f, rowSideShare = 0.21f;
constexpr float xBoxShare = 0.48f, pathModeInsetShare = 0.19f;
} // namespace

VecOsc_CenterPanel::VecOsc_CenterPanel (SynthGlobalData& synth, OscData& osc)
    : xyPad (osc), pathEditor (synth, osc)
{
    panelBgColor = themeColour (Theme::sectionBg);

    for (auto* frame : { &frameOutline, &frameFill })
    {
        addAndMakeVisible (*frame);
        // The outline is sent back first and the fill after it, so the fill ends up lowest and
        // does not cover the outline.
        frame->toBack();
        // Clicks pass through the frame, which spans nearly the whole panel.
        frame->setInterceptsMouseClicks (false, false);
    }
    for (auto* c : std::initializer_list<juce::Component*> { &modeButton, &xBox, &yBox, &xyPad, &pathEditor,
                                                            &rotMotion, &pathModeButton, &pathTime })
        addAndMakeVisible (c);

    for (int k = 0; k < numUnits; ++k)
    {
        auto& mark = unitMarks[(size_t) k];
        addAndMakeVisible (mark);
        mark.setLookAndFeel (&markLook.get());
        mark.setText (juce::String (k + 1), juce::dontSendNotification);
        mark.setJustificationType (juce::Justification::centred);
        mark.setEditable (false, false, false);
        mark.setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
        mark.setColour (juce::Label::textColourId, themeColour (Theme::accent).brighter (0.1f).withAlpha (0.9f));
        mark.getProperties().set ("fontsize", 1.05);
        mark.getProperties().set ("fontface", "Medium");

        auto& solo = soloButtons[(size_t) k];
        addAndMakeVisible (solo);
        solo.setClickingTogglesState (true);
        solo.setLookAndFeel (&soloLook.get());
        solo.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent).brighter (0.1f));
        solo.setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg));
        solo.setColour (juce::TextButton::textColourOffId, themeColour (Theme::accent).darker (0.5f));
        solo.setColour (juce::TextButton::textColourOnId, themeColour (Theme::controlBg));
        solo.setTooltip ("Oscillator solo on/off");
        // Runs for clicks and, through the attachment, for host changes, presets and undo.
        solo.onClick = [this, k] { soloHandler (k); };
    }
}

VecOsc_CenterPanel::~VecOsc_CenterPanel()
{
    // The timer callback reads the buttons and colours the marks, so it ends before they are taken
    // apart.
    stopTimer (blinkTimer);
    // Each attachment listens to its button and has to let go while that button still exists.
    for (auto& a : soloAttachments)
        a.reset();
    for (auto& mark : unitMarks)
        mark.setLookAndFeel (nullptr);
    for (auto& solo : soloButtons)
        solo.setLookAndFeel (nullptr);
}

void VecOsc_CenterPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    rotMotion.setAttachments (state);
    pathTime.setAttachments (state);
    modeButton.setAttachment (state, "vec_osc_ctrlmode");
    xBox.setAttachments (state, "X", "vec_xy_xpos");
    yBox.setAttachments (state, "Y", "vec_xy_ypos");
    pathModeButton.setAttachment (state, "vec_path_mode");

    for (int k = 0; k < numUnits; ++k)
    {
        // Building the attachment applies the stored parameter to the button, which can run
        // soloHandler. With solos 1 and 3 both stored as on, binding 3 switches 1 off again, and
        // the attachment of 1 writes that to its parameter.
        auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, "vec_osc" + juce::String (k + 1) + "_solo", soloButtons[(size_t) k]);
        soloAttachments[(size_t) k] = std::move (fresh);
    }

    // Binding to a value that a control already holds need not send a change, so the visible
    // editors, path mode and handle are brought up to date by hand.
    controlModeButtonClicked();
    pathModeButtonClicked();
    xyValueChanged();
}

void VecOsc_CenterPanel::initialize()
{
    pathEditor.initialize();
    pathTime.initialize();
    rotMotion.initialize();
    // These resets notify synchronously so that attached parameters take the new values; without
    // notification only the display would change.
    modeButton.getButton (0).setToggleState (true, juce::sendNotificationSync);
    pathModeButton.getButton (0).setToggleState (true, juce::sendNotificationSync);
    for (auto& solo : soloButtons)
        solo.setToggleState (false, juce::sendNotificationSync);
    xBox.initialize();
    yBox.initialize();
}

void VecOsc_CenterPanel::presetChanged()
{
    pathEditor.updateControlPointsFromData();
}

void VecOsc_CenterPanel::controlModeButtonClicked()
{
    const int m = (int) modeButton.getValueSlider().getValue();
    const bool path = m >= 1;   // negative values show the XY editors, larger ones the path
    for (auto* c : std::initializer_list<juce::Component*> { &xyPad, &xBox, &yBox })
        c->setVisible (! path);
    for (auto* c : std::initializer_list<juce::Component*> { &pathEditor, &pathTime, &pathModeButton })
        c->setVisible (path);
}

void VecOsc_CenterPanel::pathModeButtonClicked()
{
    // Editor and timing must get the same mode, or the drawn path and the timing shown would
    // disagree.
    const int m = pathModeButton.getSliderChoice();
    pathEditor.setPathMode (m);
    pathTime.setPathMode (m);
}

void VecOsc_CenterPanel::soloHandler (int k)
{
    // Done for on and off alike: a unit switched off during the transparent half of a blink would
    // otherwise keep an invisible mark background.
    unitMarks[(size_t) k].setColour (juce::Label::backgroundColourId, themeColour (Theme::accent));
    if (soloButtons[(size_t) k].getToggleState())
        soloButtonClicked (k);
}

void VecOsc_CenterPanel::soloButtonClicked (int k)
{
    soloedUnit = k;
    // Switching another solo off notifies and so re-enters soloHandler, which finds that button
    // off, restores its mark and goes no further. The recursion therefore ends after one level.
    for (int other = 0; other < numUnits; ++other)
        if (other != k && soloButtons[(size_t) other].getToggleState())
            soloButtons[(size_t) other].setToggleState (false, juce::sendNotificationSync);
    startTimer (blinkTimer, blinkMs);
}

void VecOsc_CenterPanel::timerCallback (int)
{
    // The unit is looked up afresh from the buttons on each tick, so switching a solo off needs no
    // call to stop the timer. The lowest lit unit wins.
    soloedUnit = -1;
    for (int k = 0; k < numUnits && soloedUnit < 0; ++k)
        if (soloButtons[(size_t) k].getToggleState())
            soloedUnit = k;

    if (soloedUnit < 0)
    {
        stopTimer (blinkTimer);
        // Leaves the phase so that the next solo's first tick turns the mark transparent, a
        // visible change from its solid colour.
        blinkOn = false;
        return;
    }

    // One tick is half a blink: at 300 ms a full on and off cycle takes 600 ms.
    unitMarks[(size_t) soloedUnit].setColour (juce::Label::backgroundColourId,
                                              themeColour (Theme::accent).withAlpha (blinkOn ? 1.0f : 0.0f));
    blinkOn = ! blinkOn;
}

void VecOsc_CenterPanel::xyValueChanged()
{
    xyPad.setXyFactor ({ (float) xBox.box.getValue(), (float) yBox.box.getValue() });
}

void VecOsc_CenterPanel::setXyKnobValues (juce::Point<float> p)
{
    // X is sent before Y is written, so a listener called for X still reads the old Y.
    xBox.box.setValue (juce::jlimit (0.0f, 1.0f, p.x), juce::sendNotificationSync);
    yBox.box.setValue (juce::jlimit (0.0f, 1.0f, p.y), juce::sendNotificationSync);
}

void VecOsc_CenterPanel::resized()
{
    const int x = 0, y = 0, W = getWidth(), H = getHeight();
    framePath.clear();
    framePath.addRoundedRectangle ((float) (x + 1), (float) (y + 1), (float) juce::jmax (0, W - 2), (float) juce::jmax (0, H - 2), frameCorner);

    // The square of the pad and the path editor, which lie at the same place.
    const float s = juce::jmax (0.0f, juce::jmin (squareWidthShare * (float) (W - 2), squareHeightShare * (float) (H - 2)));
    // In a 402 x 402 panel the height limits the square: 0.65 * 400 = 260 against 312 from the
    // width. sx is then 201 - 130 = 71, and the editors sit one pixel inside at 72 with side 258.
    const float sx = (float) (x + 1 + (W - 2) / 2) - s / 2.0f;
    const float sy = (float) (y + (H - 2) / 2 + 1) - s / 2.0f;
    const int X0 = juce::roundToInt (sx) + 1, Y0 = juce::roundToInt (sy) + 1;
    const int S2 = juce::jmax (0, juce::roundToInt (s) - 2);
    xyPad.setBounds (X0, Y0, S2, S2);
    pathEditor.setBounds (X0, Y0, S2, S2);

    const int v = (int) (sideGapShare * (float) S2), u = (int) (rotInsetShare * (float) S2), a = (int) (timeInsetShare * (float) S2);
    const int sideW = juce::jmax (0, X0 - v - u);
    // Both side panels are equally wide. At 402 px, v = 12, u = 15 and sideW = 45: the left one
    // covers 15 to 60 and the right one 342 to 387, each 12 px from the square.
    rotMotion.setBounds (juce::jmin (u, X0 - v), Y0 + v, sideW, juce::jmax (0, S2 - 2 * v));
    pathTime.setBounds (X0 + S2 + v, Y0 + a, sideW, juce::jmax (0, S2 - 2 * a));

    const int B = juce::jmax (0, (int) (markShare * (float) (H - 2)));
    const int q = juce::jlimit (minMarkMargin, maxMarkMargin, (int) (markMarginShare * (float) B));
    const int G = (int) (markGapShare * (float) B);
    const int left = x + q, right = x + W - q - B, top = y + q, bottom = y + H - q - B;
    // The order fixes which corner belongs to which unit: even indices lie on the left, which
    // onLeft relies on to put the solo button on the inner side of its mark.
    const juce::Point<int> marks[] { { left, top }, { right, top }, { left, bottom }, { right, bottom } };
    for (int k = 0; k < numUnits; ++k)
    {
        const auto m = marks[k];
        const bool onLeft = (k % 2) == 0;
        unitMarks[(size_t) k].setBounds (m.x, m.y, B, B);
        soloButtons[(size_t) k].setBounds (onLeft ? m.x + B + G : m.x - B - G, m.y, B, B);
    }

    const int t = juce::roundToInt (sy) - y;
    const int i = (int) (modeInsetShare * (float) t);
    const int N = juce::jmax (0, W - 2 * (int) (modeSideShare * (float) W));
    modeButton.setBounds (X0 + S2 / 2 - N / 2, y + i, N, juce::jmax (0, t - 2 * i));

    const int rb = juce::roundToInt (sy) + juce::roundToInt (s);
    const int Q = y + H - rb;
    const int r = (int) (rowInsetShare * (float) Q);
    const int rowY = rb + r, rowH = juce::jmax (0, Q - 2 * r);
    const int O = juce::jmax (0, W - 2 * (int) (rowSideShare * (float) W));
    const int P = x + (int) (rowSideShare * (float) W);
    const int U = juce::jmin (O, (int) (xBoxShare * (float) O));
    // Capped at U so that both boxes are equally wide; what remains of O is the gap. With O = 234,
    // U is 112 and the gap 10.
    const int yw = juce::jmin (O - U, U);
    xBox.setBounds (P, rowY, U, rowH);
    yBox.setBounds (P + O - yw, rowY, yw, rowH);
    const int pm = (int) (pathModeInsetShare * (float) O);
    // Overlaps the X and Y boxes on purpose of layout: controlModeButtonClicked shows either the
    // boxes or this row, not both.
    pathModeButton.setBounds (P + pm, rowY, juce::jmax (0, O - 2 * pm), rowH);

    // The pad has new bounds, so its handle is placed again from the box values.
    xyValueChanged();
    updateDrawable();
}

void VecOsc_CenterPanel::updateDrawable()
{
    // Colours can be mapped before the first resized, when there is no frame to draw yet.
    if (framePath.isEmpty())
        return;

    frameFill.setFill (juce::Colour (frameFillColour));
    frameFill.setPath (framePath);
    juce::Path outline;
    // The stroke is turned into a shape of its own, so the outline is drawn as a fill in its own
    // colour.
    juce::PathStrokeType (frameOutlineWidth).createStrokedPath (outline, framePath);
    frameOutline.setFill (juce::Colour (frameOutlineColour));
    frameOutline.setPath (outline);
}

void VecOsc_CenterPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    for (auto* child : std::initializer_list<ZuGuiBase*> { &xyPad, &pathEditor, &pathTime, &rotMotion, &modeButton,
                                                          &pathModeButton, &xBox, &yBox })
    {
        // Set before the child maps its colours, because children such as the path editor hand
        // their own skin mode on to their parts.
        child->skinMode = skinMode;
        child->colorMapping();
    }
    for (auto& mark : unitMarks)
    {
        mark.getProperties().set ("bgcolor", juce::Colour (markBg).toString());
        // This also makes a blinking mark solid until the next tick sets its alpha again.
        mark.setColour (juce::Label::backgroundColourId, themeColour (Theme::accent));
        mark.setColour (juce::Label::textColourId, juce::Colour (markBg));
    }
    for (auto& solo : soloButtons)
    {
        solo.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent).brighter (0.3f));
        solo.setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg));
        solo.setColour (juce::TextButton::textColourOffId, themeColour (Theme::accent).darker (0.5f));
        solo.setColour (juce::TextButton::textColourOnId, themeColour (Theme::controlBg));
    }
    updateDrawable();
    repaint();
}
