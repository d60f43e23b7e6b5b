/*
 * Puts a main control and its modulation slots together, binds them to parameters and computes
 * their bounds. Slot depths reach the main slider as shared juce::Value objects it listens to,
 * while curved depths, ring colours and polarity are stored as named properties on it.
 * computeLayout is a pure function of type, slot arrangement, slot count and size; resized()
 * applies its result. The two setHori functions turn the rotary knob into a horizontal slider and
 * lay it out again. Slot numbers are zero-based in the code but one-based in parameter and
 * property names.
 */
#include "gui/modulation/ZuModulatableKnob.h"

#include "gui/foundation/PixelStablePainting.h"
#include "gui/foundation/ZuEditorHost.h"

#include <algorithm>

namespace
{
constexpr float knobArcStart = 3.9269910f, knobArcEnd = 8.6393805f;        // 1.25 pi .. 2.75 pi
constexpr float sliderArcStart = 3.2986722f, sliderArcEnd = 9.2676983f;    // 1.05 pi .. 2.95 pi
constexpr int hiddenTextBoxSize = 20;
constexpr int popupHoverTimeoutMs = 2000;
constexpr auto mainTooltip = "FX Knob  :  ";

// Layout factors; products are taken in single precision and truncated.
// Rotary, slots below.
constexpr float belowKnobHeight = 1.13f, belowBandEnd = 0.99f, belowSlotMax = 0.275f;
// Rotary, slots in a side column.
constexpr float rightColumn = 0.33f, leftColumn = 0.32f, leftInset = 0.1f, leftEdge = 0.05f;
constexpr float columnMargin = 0.07f, columnThird = 0.333333f;
// Rotary, slots in the top corners.
constexpr float cornerSlot = 0.19f;
// Horizontal sliders.
constexpr float waveTop = 0.63f, waveStrip = 0.325f, pwTop = 0.6f, pwStrip = 0.26f, pwInset = 0.05f, sliderMargin = 0.05f;

/** The two stacked squares of a side column. */
void stackInColumn (ZuModulatableKnob::Layout& l, int x, int s, int h, int v)
{
    // The free height f is split into a middle share g of about a third and two margins m. With h
    // = 110, s = 35 and v = 7, f is 40, g is 13 and m is 13, so the squares start at y = 20 and y
    // = 62.
    const int f = h - 2 * s;
    const int g = (int) (f * columnThird);
    const int m = (f - g) / 2;
    l.slots[0] = { x, v + m, s, s };
    l.slots[1] = { x, h - s - m, s, s };
}

/** Side shrinks until `count` squares fit in `room`. */
int shrinkToFit (int s, int count, int room)
{
    // The fit is strict: two squares in a room of 50 end at 24, since 2 * 25 still fills it. A
    // negative start or a room of 0 or less gives 0, which hides the slots.
    s = std::max (0, s);
    while (s > 0 && count * s >= room)
        --s;
    return s;
}

// Places both slots in the strip below t, the left one starting and the right one ending at the
// same distance from its edge. For w = 210, h = 80, t = 50 and strip 0.325, the side q is 28 and
// the squares start at x = 68 and x = 114, both at y = 51.
void horizontalSlider (ZuModulatableKnob::Layout& l, int w, int h, int t, float strip)
{
    const int r = h - t;
    const int m = (int) (sliderMargin * r);
    const int left = (int) (strip * w);
    const int right = w - left;
    const int q = std::max (0, r - 2 * m);
    l.slots[0] = { left, t + m, q, q };
    l.slots[1] = { right - q, t + m, q, q };
}
} // namespace

ZuModulatableKnob::ZuModulatableKnob (int slots)
    : numSlots (juce::jlimit (2, 3, slots))
{
    makePanelKnob (slider, *knobLook, "----", mainTooltip, false, nullptr);
    // The host turns these knobs while the window repaints other things too: drawn at its own
    // place, a knob shows the same pixels for the same value whatever frames drew it before.
    slider.setCachedComponentImage (new PixelStablePainting (slider));
    slider.getProperties().set ("popupfontsize", 0.3);
    slider.setRotaryParameters (knobArcStart, knobArcEnd, true);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::black);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffb4b4b4));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x0000a1e9));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0x00e4007f));
    // This only tunes velocity mode; holding ctrl, alt or command during a drag swaps between it
    // and the normal mode.
    slider.setVelocityModeParameters (1.0, 1, velocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);

    // The array has room for three slots, but with two the last one is not added as a child or
    // linked to the slider.
    for (int j = 0; j < numSlots; ++j)
    {
        auto& slot = modKnobs[(size_t) j];
        addAndMakeVisible (slot);
        slot.slotIndex = j;
        slider.modDepthValues[(size_t) j].referTo (slot.modKnob.getValueObject());
        slider.modDepthValues[(size_t) j].addListener (&slider);
    }
}

ZuModulatableKnob::~ZuModulatableKnob()
{
    // The attachment refers to the slider, so it goes first; the shared looks are then released
    // before the components are destroyed.
    attachment.reset();
    slider.setLookAndFeel (nullptr);
    caption.setLookAndFeel (nullptr);
}

void ZuModulatableKnob::setAttachments (juce::AudioProcessorValueTreeState& tree, juce::String paramId)
{
    slider.paramID = paramId;
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, paramId, slider);
    attachment = std::move (fresh);
    // j counts from 1 to match the parameter names, so modKnobs[0] takes the _modsrc1 and _moddep1
    // parameters.
    for (int j = 1; j <= numSlots; ++j)
        modKnobs[(size_t) j - 1].setAttachments (tree, paramId + "_modsrc" + juce::String (j),
                                                 paramId + "_moddep" + juce::String (j));
}

void ZuModulatableKnob::setModValProp (int slot, double depth)
{
    // Property names are case-sensitive: the depth of slot 0 is stored under Mod1, its colour
    // under mod1trkcolor.
    slider.getProperties().set ("Mod" + juce::String (slot + 1), (double) scurve->calcModDep ((float) depth));
    slider.repaint();
}

void ZuModulatableKnob::setModTrackColor (int slot, juce::Colour ring, int polarity)
{
    auto& props = slider.getProperties();
    props.set ("mod" + juce::String (slot + 1) + "trkcolor", ring.toString());
    props.set ("polindex" + juce::String (slot + 1), polarity);
}

void ZuModulatableKnob::setPopupDispState (bool on)
{
    // The popups are parented to the editor host, so this does nothing until the control sits
    // inside one. Call it after the control has been added to the editor.
    auto* host = findParentComponentOfClass<ZuEditorHost>();
    if (host == nullptr)
        return;
    slider.setPopupDisplayEnabled (on, on, &host->popupParent(), popupHoverTimeoutMs);
    for (int j = 0; j < numSlots; ++j)
        modKnobs[(size_t) j].modKnob.setPopupDisplayEnabled (on, on, &host->popupParent(), popupHoverTimeoutMs);
}

void ZuModulatableKnob::initKnobUnit (float value)
{
    // The synchronous notification lets the attachment pass the value to the parameter before this
    // returns.
    slider.setValue (value, juce::sendNotificationSync);
    for (int j = 0; j < numSlots; ++j)
        modKnobs[(size_t) j].reset();
}

void ZuModulatableKnob::setKnobVal (int index, float value)
{
    if (index == 0)
    {
        slider.setValue (value, juce::sendNotificationSync);
        return;
    }
    // Indices pair up by slot: 3 and 4 both give slot 1, the odd one setting its depth and the
    // even one its source. On a control with two slots, 5 and 6 give slot 2 and are ignored.
    const int slot = (index - 1) / 2;
    if (index < 1 || index > 6 || slot >= numSlots)
        return;
    if (index % 2 == 1)
        modKnobs[(size_t) slot].setValue (value);
    else
        modKnobs[(size_t) slot].setSrcVal (value);
}

void ZuModulatableKnob::setTextColor (juce::Colour c)
{
    slider.setColour (juce::Slider::textBoxTextColourId, c);
    if (sliderType == pulseWidthSlider)
        caption.setColour (juce::Label::textColourId, c);
}

void ZuModulatableKnob::setBgColor (juce::Colour c)
{
    bgColor = c;
    slider.setColour (juce::Slider::backgroundColourId, c);
    for (int j = 0; j < numSlots; ++j)
        modKnobs[(size_t) j].setBgColor (c);
    // The caption is coloured only once the control is a pulse-width slider; a colour set earlier
    // does not reach it.
    if (sliderType == pulseWidthSlider)
        caption.setColour (juce::Label::backgroundColourId, c);
    repaint();
}

void ZuModulatableKnob::setTrkBgColor (juce::Colour c)
{
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, c);
}

void ZuModulatableKnob::setTextSize (float size)
{
    slider.getProperties().set ("fontsize", size);
}

void ZuModulatableKnob::setCenter (double centre, double width)
{
    slider.getProperties().set ("iscenter", width > 0.0 ? 1 : 0);
    // A width of 0 or less leaves [low, high) empty.
    slider.snapToCenter = true;
    slider.snapTarget = centre;
    // Taking the smaller bound keeps a negative width empty too: centre 0.5 with width -0.1 gives
    // low 0.4 and high 0.4. Width 0.1 gives 0.4 to 0.6.
    slider.snapRangeLow = std::min (centre - width, centre + width);
    slider.snapRangeHigh = centre + width;
}

void ZuModulatableKnob::setHoriSliderFlag()
{
    // The type must be set before resized(), which chooses the layout from it.
    sliderType = waveSlider;
    slider.setLookAndFeel (&waveSliderLook.get());
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, hiddenTextBoxSize, hiddenTextBoxSize);
    slider.setRotaryParameters (sliderArcStart, sliderArcEnd, true);
    resized();
}

// Besides switching to the slider form, this adds the caption and gives it theme colours, so
// setBgColor and setTextColor have to come afterwards to affect it.
void ZuModulatableKnob::setHoriSlider2Flag()
{
    sliderType = pulseWidthSlider;
    slider.setLookAndFeel (&pwSliderLook.get());
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, hiddenTextBoxSize, hiddenTextBoxSize);
    slider.setRotaryParameters (sliderArcStart, sliderArcEnd, true);

    addAndMakeVisible (caption);
    caption.setLookAndFeel (&labelLook.get());
    caption.getProperties().set ("fontsize", 1.03);
    caption.getProperties().set ("fontface", "Medium");
    caption.setJustificationType (juce::Justification::centred);
    caption.setText ("PW", juce::dontSendNotification);
    const auto captionBg = theme->getColour (Vantor_ColorTheme::sectionBg, 0);
    caption.setColour (juce::Label::backgroundColourId, captionBg);
    caption.setColour (juce::Label::textColourId, captionBg.darker (1.5f));
    resized();
}

ZuModulatableKnob::Layout ZuModulatableKnob::computeLayout (int type, int layout, int n, int w, int h)
{
    Layout l;
    // Both slider types ignore the slot arrangement and the slot count, and leave the third slot
    // empty.
    if (type == waveSlider || type == pulseWidthSlider)
    {
        const bool pw = type == pulseWidthSlider;
        const int t = std::min ((int) ((pw ? pwTop : waveTop) * h), h);
        const int inset = pw ? (int) (pwInset * w) : 0;
        l.main = { inset, 0, w - 2 * inset, t };
        horizontalSlider (l, w, h, t, pw ? pwStrip : waveStrip);
        if (pw)
        {
            const auto& a = l.slots[0];
            const auto& b = l.slots[1];
            // The caption fills the gap between the two slots. For w = 210 and h = 82 the slots
            // are 31 wide at x = 54 and x = 125, so the caption is 38 x 28 at (86, 51).
            l.caption = { a.getRight() + 1, a.getY() + 1, std::max (0, b.getX() - a.getRight() - 2),
                          std::max (0, a.getHeight() - 3) };
        }
        return l;
    }

    switch (layout)
    {
        case slotsRight:
        {
            const int c = std::min ((int) (rightColumn * w), w);
            const int v = (int) (columnMargin * h);
            l.main = { 0, 0, w - c, h };
            // The column is c wide and the square 4 pixels less, which leaves 3 pixels before it
            // and 1 after it. For w = 120 and h = 110, c is 39 and s is 35.
            const int s = shrinkToFit (c - 4, 2, h - 2 * v - 2);
            stackInColumn (l, w - c + 3, s, h, v);
            break;
        }
        case slotsLeft:
        {
            const int c = std::min ((int) (leftColumn * w), w);
            const int v = (int) (columnMargin * h);
            l.main = { c, 0, w - c, h };
            const int a = std::min ((int) (leftInset * c), c);
            // One pixel of the column is kept free next to the knob, and e is at least 1 so the
            // squares keep a margin. For w = 120, c is 38, a is 3, b is 34 and the squares start
            // at x = 4.
            const int b = c - a > 0 ? c - a - 1 : 0;
            const int e = std::max (1, (int) (leftEdge * b));
            const int s = shrinkToFit (b - 2 * e, 2, h - 2 * v - 2);
            stackInColumn (l, a + e, s, h, v);
            break;
        }
        case slotsInTopCorners:
        {
            const int s = std::min ((int) (cornerSlot * w), w);
            l.main = { s, 0, w - 2 * s, h };
            l.slots[0] = { 0, 0, s, s };
            l.slots[1] = { w - s, 0, s, s };
            break;
        }
        default:
        {
            const int k = (int) (belowKnobHeight * w);   // may exceed h: then no slot fits
            l.main = { 0, 0, w, k };
            const int b = (int) (belowBandEnd * h) - k;
            // For w = 60 and h = 100, k is 67 and the band b is 32, so the side starts at 25. Two
            // slots keep 25, while three shrink to 19 because 3 * 19 = 57 is below the room of 58.
            const int s = shrinkToFit (std::min ((int) (belowSlotMax * h), b) - 2, n, w - 2);
            const int top = k + b / 2 - s / 2;
            if (n == 3)
            {
                for (int j = 0; j < 3; ++j)
                    l.slots[(size_t) j] = { j * ((w - s) / 2), top, s, s };
            }
            else
            {
                // Outer margins are a quarter of the spare width, leaving about half of it between
                // the slots: with w = 60 and s = 25 they start at x = 2 and x = 33.
                const int d = (w - 2 * s) / 4;
                l.slots[0] = { d, top, s, s };
                l.slots[1] = { w - s - d, top, s, s };
            }
            break;
        }
    }

    // Only the slots-below arrangement has room for a third slot.
    if (layout != slotsBelow)
        l.slots[2] = {};
    // A square of side 0 still has a position, so it is reset to give hidden slots one common
    // value.
    for (auto& r : l.slots)
        if (r.isEmpty())
            r = {};
    return l;
}

void ZuModulatableKnob::resized()
{
    areas = computeLayout (sliderType, slotLayout, numSlots, getWidth(), getHeight());
    slider.setBounds (areas.main);
    for (int j = 0; j < numSlots; ++j)
        modKnobs[(size_t) j].setBounds (areas.slots[(size_t) j]);
    if (sliderType == pulseWidthSlider)
        caption.setBounds (areas.caption);
}

void ZuModulatableKnob::enablementChanged()
{
    const bool on = isEnabled();
    for (int j = 0; j < numSlots; ++j)
        modKnobs[(size_t) j].setEnabled (on);
    if (sliderType == pulseWidthSlider)
        caption.setVisible (on);
    // Turning interception off for the slider and its children lets clicks pass through to
    // whatever lies behind.
    slider.setInterceptsMouseClicks (on, on);
}
