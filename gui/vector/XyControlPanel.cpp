/*
 * Builds, binds, lays out and colours a breakpoint editor, keeping its pad, knobs and the page's
 * display in step. Changes travel two ways: setXyKnobValues writes a dragged breakpoint into the
 * knobs, while xyValueChanged reads the knobs and places the handle. Both end in offerToDisplay.
 * The shared knobValues holds the last dragged breakpoint, so that the knob callbacks installed by
 * setAttachment can tell a drag's echo from another change. For the frame, resized computes
 * framePath and updateDrawable turns it into drawables.
 */
#include "gui/vector/XyControlPanel.h"

#include "gui/osc/PdPlkOscTexts.h"
#include "gui/osc/Vantor_PdOscPanel.h"

namespace
{
// JUCE measures these angles clockwise from the top, so the arc runs from 234 to 486 degrees: a
// sweep of 252, with its gap centred at the bottom.
constexpr double arcStart = 1.3 * juce::MathConstants<double>::pi, arcEnd = 2.7 * juce::MathConstants<double>::pi;
constexpr int yMulEntry = 456;   // the accent of the first scheme, whatever the current one

// Vertical shares of the editor.
constexpr float titleShare = 0.118f, gapShare = 0.09f, stripShare = 0.22f, stripGapShare = 0.3f;
constexpr float knobColumnGap = 0.1f, knobHeightShare = 0.495f, modShare = 0.43f, boxTrim = 0.1f;
constexpr float frameCorner = 3.0f, frameOutlineWidth = 0.5f;
constexpr juce::uint32 frameFillColour = 0xff303030, frameOutlineColour = 0xff080808;
} // namespace

XyControlPanel::XyControlPanel()
{
    addAndMakeVisible (frameLayer);
    frameLayer.toBack();
    frameLayer.setInterceptsMouseClicks (false, false);
    panelBgColor = themeColour (Theme::sectionBg);
    addAndMakeVisible (pad);

    setUpLabel (title, "Phase Shape");
    setUpLabel (yMulLabel, "Y-Axis Multiplier");
    // These have to follow setUpLabel, which gives both labels the title's colours and a fontsize
    // of 0.95 and would overwrite them.
    yMulLabel.setColour (juce::Label::backgroundColourId, themeColour (Theme::sectionBg));
    yMulLabel.setColour (juce::Label::textColourId, themeColour (Theme::displayText));
    yMulLabel.getProperties().set ("fontsize", 0.71);

    const std::pair<ZuModulatableKnob*, const char*> knobs[] = { { &knobX, "X" }, { &knobY, "Y" } };
    for (auto [knob, name] : knobs)
    {
        addAndMakeVisible (*knob);
        knob->slider.setName (name);
        knob->setBgColor (themeColour (Theme::sectionBg));
        knob->slider.getProperties().set ("fontsize", 1.3);
        knob->setTextColor (themeColour (Theme::knobText));
        knob->setTrkBgColor (themeColour (Theme::knobTrackBg));
        knob->slider.setColour (juce::Slider::thumbColourId, themeColour (Theme::knobThumb));
        knob->slotLayout = ZuModulatableKnob::slotsRight;
    }

    addAndMakeVisible (yMul);
    yMul.setName ("Ymul");
    yMul.setLookAndFeel (&numbBoxLook.get());
    yMul.setTooltip ("Sets the value of the y-axis multiplier");
    yMul.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    yMul.getProperties().set ("barflag", 1);
    yMul.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    yMul.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    yMul.setRotaryParameters ((float) arcStart, (float) arcEnd, true);
    yMul.setColour (juce::Slider::backgroundColourId, themeColour (Theme::fxDisplayInk));
    yMul.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
    yMul.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (Theme::numberBoxBg));
    yMul.setColour (juce::Slider::thumbColourId, theme->getEntry (yMulEntry).withAlpha (0.15f));
    yMul.setColour (juce::Slider::trackColourId, themeColour (Theme::numberBoxBg));
    yMul.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff000000));
    yMul.setColour (juce::Slider::textBoxHighlightColourId, theme->getEntry (yMulEntry));
    yMul.getProperties().set ("minval", 1.0);
    yMul.getProperties().set ("maxval", 5.0);
    yMul.getProperties().set ("fontsize", 0.79);
    // The multiplier changes the display's curve, never the handle.
    yMul.onValueChange = [this] { xyValueChanged(); };

    addAndMakeVisible (yMulMod);
    yMulMod.setBgColor (themeColour (Theme::fxUnitBg));
    yMulMod.setThumbColor (themeColour (Theme::fxModKnobOutline).brighter (0.05f));
    for (auto* slot : { &yMulMod.modKnob1, &yMulMod.modKnob2 })
        slot->modKnob.getProperties().set ("fontsize", 1.5);
}

// The attachment listens to yMul, so it goes while the slider still exists. The look-and-feels are
// shared objects held by plain reference, so the controls let go of them before the members are
// destroyed.
XyControlPanel::~XyControlPanel()
{
    yMulAttachment.reset();
    yMul.setLookAndFeel (nullptr);
    title.setLookAndFeel (nullptr);
    yMulLabel.setLookAndFeel (nullptr);
    frameLayer.removeAllChildren();
}

void XyControlPanel::setUpLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setLookAndFeel (&labelLook.get());
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
    label.setColour (juce::Label::textColourId, themeColour (Theme::accent).brighter (0.1f).withAlpha (0.9f));
    label.getProperties().set ("fontsize", 0.95);
    label.getProperties().set ("fontface", "Medium");
}

void XyControlPanel::setAttachment (juce::AudioProcessorValueTreeState& state, int unitIndex)
{
    // Stored before anything is bound, because attaching a control can fire its callback, which
    // ends in offerToDisplay and uses this index.
    oscIndex = unitIndex;
    // Parameter names count from 1: unit 0 uses synth_pdosc_x1 and synth_pdosc_y1, but
    // synth_pdosc1_yrange, with the number in the middle.
    const juce::String n (unitIndex + 1);

    knobX.setAttachments (state, "synth_pdosc_x" + n);
    knobY.setAttachments (state, "synth_pdosc_y" + n);

    // A value a drag has just written equals knobValues, so it is not sent back to the pad.
    knobX.slider.onValueChange = [this] { if ((float) knobX.slider.getValue() != knobValues.x) xyValueChanged(); };
    knobX.slider.textFromValueFunction = PdPlkOscTexts::breakpointText;
    knobY.slider.onValueChange = [this] { if ((float) knobY.slider.getValue() != knobValues.y) xyValueChanged(); };
    knobY.slider.textFromValueFunction = PdPlkOscTexts::breakpointText;

    const auto yRangeId = "synth_pdosc" + n + "_yrange";
    // A new attachment copies the parameter's value into yMul and installs its own text function,
    // so yMulText has to be assigned afterwards or it would be lost. On rebinding, the old
    // attachment is destroyed by the move below.
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, yRangeId, yMul);
    yMulAttachment = std::move (fresh);
    yMul.paramID = yRangeId;
    yMul.textFromValueFunction = PdPlkOscTexts::yMulText;
    yMulMod.setAttachments (state, yRangeId);

    // Needed whatever the callbacks did: when the stored values equal those the knobs already
    // hold, no callback fires, and the handle and display would not be told.
    xyValueChanged();
}

void XyControlPanel::initialize()
{
    knobX.initKnobUnit (0.5f);
    knobY.initKnobUnit (0.5f);
    // The synchronous notification runs the attachment and xyValueChanged before returning, which
    // is why the knobs are reset first. If the box already holds 1, JUCE sends nothing.
    yMul.setValue (1.0, juce::sendNotificationSync);
}

// knobValues is stored before the knobs are written because their callbacks compare against it: if
// X is dragged to 0.3 and the knob reports 0.3, the callback stops there. The knobs are limited to
// 0 to 1, so 1.2 is written as 1.0, while the display is offered v as given.
void XyControlPanel::setXyKnobValues (juce::Point<float> v)
{
    knobValues = v;
    knobX.setKnobVal (0, juce::jlimit (0.0f, 1.0f, v.x));
    knobY.setKnobVal (0, juce::jlimit (0.0f, 1.0f, v.y));
    offerToDisplay (v);
}

// Reads both knobs, so a change on one axis carries the other's current value along. The
// multiplier's callback comes here too and simply sends the same X and Y again.
void XyControlPanel::xyValueChanged()
{
    const juce::Point<float> v { (float) knobX.slider.getValue(), (float) knobY.slider.getValue() };
    pad.setXyFactor (v);
    offerToDisplay (v);
}

void XyControlPanel::offerToDisplay (juce::Point<float> breakpoint)
{
    // Until the editor sits somewhere inside a Vantor_PdOscPanel, the offer is dropped, not
    // queued.
    if (auto* page = findParentComponentOfClass<Vantor_PdOscPanel>())
        page->setXyVal (breakpoint, oscIndex);
}

void XyControlPanel::setPopupValDispState (bool on)
{
    knobX.setPopupDispState (on);
    knobY.setPopupDispState (on);
}

void XyControlPanel::resized()
{
    auto r = getLocalBounds().reduced (1);
    r.setSize (juce::jmax (0, r.getWidth()), juce::jmax (0, r.getHeight()));

    // Each share is taken from what the previous ones left. With 200 usable pixels the title gets
    // 23, the gap 15 of the remaining 177, the strip 35 of the remaining 162, and the middle 127.
    // Of the strip, 10 stay free above a row 25 high.
    const int t = (int) (titleShare * (float) r.getHeight());
    const int rest1 = r.getHeight() - t;
    const int g = juce::jmin (juce::jmax (0, rest1), juce::jmax (2, (int) (gapShare * (float) rest1)));
    const int rest2 = juce::jmax (0, rest1 - g);
    const int b = (int) (stripShare * (float) rest2);
    const int m = rest2 - b;
    const int sg = (int) (stripGapShare * (float) b);
    const int rh = b - sg;

    title.setBounds (r.getX(), r.getY(), r.getWidth(), t);
    const int middleTop = r.getY() + t + g;
    const int rowTop = r.getBottom() - b + sg;

    // The label takes the left half of the row. At a usable width of 300 the other 150 split into
    // 64 for the slots and 86 for the box, which is trimmed by 8 and 4 to 74.
    const int half = (int) (0.5f * (float) r.getWidth());
    const int p = (int) (modShare * (float) (r.getWidth() - half));
    const int q = r.getWidth() - half - p;
    yMulLabel.setBounds (getLocalBounds().getX() + 3, rowTop, juce::jmax (0, half - 4), rh);
    yMulMod.setBounds (r.getRight() - p, rowTop, p, rh);
    yMul.setBounds (r.getX() + half + 2, rowTop, juce::jmax (0, q - juce::jmax (2, (int) (boxTrim * (float) q)) - 4), rh);

    // The frame is as wide as the middle is high, or the full width if that is less. The pad lies
    // 2 pixels inside it all round, so a 127-pixel frame holds a 123-pixel pad.
    const int s = juce::jmin (r.getWidth(), m);
    framePath.clear();
    if (s > 0 && m > 0)
        framePath.addRoundedRectangle ((float) r.getX(), (float) middleTop, (float) s, (float) m, frameCorner);
    pad.setBounds (getLocalBounds().getX() + 3, middleTop + 2, juce::jmax (0, s - 4), juce::jmax (0, m - 4));

    // The knobs share the width beside the frame: of 300 with a 127-pixel frame, 17 go to the gap
    // and 156 to the column.
    const int k = juce::jmax (2, (int) (knobColumnGap * (float) (r.getWidth() - s)));
    const int columnX = r.getX() + s + k, columnW = juce::jmax (0, r.getWidth() - s - k);
    const int kh = (int) (knobHeightShare * (float) m);
    knobX.setBounds (columnX, middleTop, columnW, kh);
    const int yh = juce::jmin (kh, m - kh);
    knobY.setBounds (columnX, middleTop + m - yh, columnW, yh);

    updateDrawable();
}

void XyControlPanel::updateDrawable()
{
    // The layer does not own the two member drawables, so this deletes nothing. It comes before
    // the empty check so that an old frame vanishes when the panel has no room for one.
    frameLayer.removeAllChildren();
    if (framePath.isEmpty())
        return;

    frameFill.setPath (framePath);
    frameFill.setFill (juce::Colour (frameFillColour));
    juce::Path outline;
    juce::PathStrokeType (frameOutlineWidth).createStrokedPath (outline, framePath);
    frameOutline.setPath (outline);
    frameOutline.setFill (juce::Colour (frameOutlineColour));
    frameLayer.addAndMakeVisible (frameFill);
    frameLayer.addAndMakeVisible (frameOutline);
}

void XyControlPanel::colorMapping()
{
    // The pad and its handle keep their own copies of skinMode, so it must be set before this
    // method is called.
    pad.skinMode = skinMode;
    pad.point.setSkinMode (skinMode);
    pad.point.repaint();
    pad.updateDrawable();

    panelBgColor = themeColour (Theme::sectionBg);
    if (skinMode == 11)
    {
        // This scheme's control background sits too close to its accent for the title.
        title.setColour (juce::Label::backgroundColourId, themeColour (Theme::sectionBg).darker (0.95f));
        title.setColour (juce::Label::textColourId, themeColour (Theme::accent).darker (0.2f));
    }
    else
    {
        title.setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
        title.setColour (juce::Label::textColourId, themeColour (Theme::accent).brighter (0.1f).withAlpha (0.9f));
    }
    yMulLabel.setColour (juce::Label::backgroundColourId, themeColour (Theme::sectionBg));
    yMulLabel.setColour (juce::Label::textColourId, themeColour (Theme::displayText));

    for (auto* knob : { &knobX, &knobY })
    {
        for (int j = 0; j < knob->numSlots; ++j)
            knob->modKnobs[(size_t) j].setOutlineColor (themeColour (Theme::modKnobOutline));
        knob->setBgColor (themeColour (Theme::sectionBg));
        knob->setTextColor (themeColour (Theme::knobText));
        knob->setTrkBgColor (themeColour (Theme::knobTrackBg));
        knob->slider.setColour (juce::Slider::thumbColourId, themeColour (Theme::knobThumb));
    }

    // Replaces all seven colours given in the constructor, where two were fixed and two came from
    // yMulEntry.
    yMul.setColour (juce::Slider::backgroundColourId, themeColour (Theme::sectionBg));
    yMul.setColour (juce::Slider::textBoxTextColourId, themeColour (Theme::graphColour2));
    yMul.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (Theme::sectionBg));
    yMul.setColour (juce::Slider::thumbColourId, themeColour (Theme::graphColour3));
    yMul.setColour (juce::Slider::trackColourId, themeColour (Theme::graphColour4));
    yMul.setColour (juce::Slider::textBoxOutlineColourId, themeColour (Theme::graphColour1));
    yMul.setColour (juce::Slider::textBoxHighlightColourId, themeColour (Theme::accent));

    yMulMod.setBgColor (themeColour (Theme::sectionBg));
    yMulMod.setThumbColor (themeColour (Theme::modKnobOutline));

    updateDrawable();
    repaint();
}
