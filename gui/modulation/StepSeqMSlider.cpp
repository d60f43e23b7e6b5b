/*
 * Lays 32 sliders side by side and plays the mouse for them, since they intercept no clicks.
 * resized() computes a hit rectangle for each bar, getSliderAtLocation() turns a point into an
 * enabled bar, and current holds the bar that the gesture is on. setStrtEndPos() reads the hit
 * rectangles, so it needs a layout first and has to run again after a later one, because resized()
 * puts the drag limits back to the full row.
 */
#include "gui/modulation/StepSeqMSlider.h"

#include <cmath>

StepSeqMSlider::StepSeqMSlider (int unit) : unitIndex (unit)
{
    const auto bg = theme->getEntry (Vantor_ColorTheme::pointOutline);
    const auto ink = theme->getEntry (Vantor_ColorTheme::stepSeqColour);

    for (int i = 0; i < numBars; ++i)
    {
        auto& bar = bars[(size_t) i];
        addAndMakeVisible (bar);
        bar.setLookAndFeel (&*look);
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        bar.setInterceptsMouseClicks (false, false);
        bar.setRange (0.0, 1.0, 0.01);
        bar.setColour (juce::Slider::backgroundColourId, bg);
        bar.setColour (juce::Slider::thumbColourId, ink);
        bar.setColour (juce::Slider::trackColourId, ink);
        bar.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        // Every fourth step is numbered at its foot.
        bar.setColour (juce::Slider::textBoxTextColourId, i % 4 == 0 ? bg : juce::Colours::transparentBlack);
        bar.setVelocityModeParameters (1.0, 1, 0.041, true, juce::ModifierKeys::ctrlAltCommandModifiers);
        bar.setName (juce::String (i + 1));
    }
}

StepSeqMSlider::~StepSeqMSlider()
{
    // The attachments refer to the bars, so they go first; then the bars let go of the shared look
    // before it can be destroyed.
    attachments.clear();
    for (auto& bar : bars)
        bar.setLookAndFeel (nullptr);
}

void StepSeqMSlider::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // Clearing first keeps a second call from leaving two attachments on one bar. Unit 0 binds
    // bars[0] to "stepseqmenv1_stepval1"; an id the state doesn't know is skipped.
    attachments.clear();
    const auto prefix = "stepseqmenv" + juce::String (unitIndex + 1) + "_stepval";
    for (int k = 1; k <= numBars; ++k)
        if (state.getParameter (prefix + juce::String (k)) != nullptr)
            attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + juce::String (k), bars[(size_t) k - 1]));
}

void StepSeqMSlider::resized()
{
    hitRects.clear();
    const auto b = getLocalBounds();
    const int w = juce::jmax (0, b.getWidth() - 2);
    // Example: a component 502 pixels wide gives w = 500 and 500 * 0.03096875 = 15.48, so bars of
    // 15 pixels, 480 in all, and a margin of 10.
    const int barWidth = (int) std::nearbyint ((float) w * 0.03096875f);   // 32 bars take 99.1 % of the width
    const int margin = (int) ((w - numBars * barWidth) * 0.5);
    const int height = juce::jmax (0, juce::jmax (0, b.getHeight() - 2) - 2);

    for (int i = 0; i < numBars; ++i)
        hitRects.addWithoutMerging ({ b.getX() + 1 + margin + i * barWidth, b.getY() + 2, barWidth, height });

    barTop = b.getY() + 2;
    middleY = b.getY() + b.getHeight() / 2;
    dragLow = hitRects.getRectangle (0).getX() + 1;
    dragHigh = hitRects.getRectangle (numBars - 1).getRight() - 1;

    for (int i = 0; i < numBars; ++i)
        bars[(size_t) i].setBounds (hitRects.getRectangle (i));

    barsExtent = { hitRects.getRectangle (0).getX(), hitRects.getRectangle (numBars - 1).getRight() };
}

// The end is exclusive: a window of 4 to 12 enables bars 4 to 11 and limits drags to just inside
// their outer edges. An end without a hit rectangle falls back to 1 or -1, so the low limit can
// exceed the high one, which mouseDrag() allows for.
void StepSeqMSlider::setStrtEndPos (juce::Range<int> window)
{
    const int s = window.getStart(), e = window.getEnd();
    for (int i = 0; i < numBars; ++i)
        bars[(size_t) i].setEnabled (s <= i && i < e);

    const int n = hitRects.getNumRectangles();
    dragLow = s >= 0 && s < n ? hitRects.getRectangle (s).getX() + 1 : 1;
    dragHigh = e - 1 >= 0 && e - 1 < n ? hitRects.getRectangle (e - 1).getRight() - 1 - 1 : -1;
}

void StepSeqMSlider::updatePolarity (bool bipolar)
{
    for (auto& bar : bars)
    {
        bar.getProperties().set ("isbi", bipolar ? 1 : 0);
        bar.repaint();
    }
}

void StepSeqMSlider::rndRstStepValues (int reset, float)
{
    for (auto& bar : bars)
        if (bar.isEnabled())
            bar.setValue (reset != 0 ? 0.5 : (double) random.nextFloat(), juce::sendNotificationAsync);
}

void StepSeqMSlider::stepShift (int type, juce::Range<int> window)
{
    // The window is cut to the existing bars, 4 to 40 becoming 4 to 32. An empty one ends the
    // call, as the rotations below need at least one value.
    const int s = juce::jmax (0, window.getStart()), e = juce::jmin (numBars, window.getEnd());
    const int n = e - s;
    if (n <= 0)
        return;

    std::vector<double> v;
    for (int i = s; i < e; ++i)
        v.push_back (bars[(size_t) i].getValue());

    switch (type)
    {
        // Left turns a b c into b c a; the reverse iterators of the next case give c a b. Raising
        // stops at 1 and lowering at 0, so values at a limit lose their distance from the others.
        case 0: std::rotate (v.begin(), v.begin() + 1, v.end()); break;
        case 1: std::rotate (v.rbegin(), v.rbegin() + 1, v.rend()); break;
        case 2: for (auto& x : v) x = juce::jmin (1.0, x + 0.01); break;
        case 3: for (auto& x : v) x = juce::jmax (0.0, x - 0.01); break;
        default: break;
    }

    for (int j = 0; j < n; ++j)
        bars[(size_t) (s + j)].setValue (v[(size_t) j], juce::sendNotificationAsync);
}

juce::Slider* StepSeqMSlider::getSliderAtLocation (const juce::Point<int>& p)
{
    for (int i = 0; i < hitRects.getNumRectangles(); ++i)
        if (hitRects.getRectangle (i).contains (p))
            return bars[(size_t) i].isEnabled() ? &bars[(size_t) i] : nullptr;
    return nullptr;
}

juce::MouseEvent StepSeqMSlider::forBar (juce::Slider& bar, const juce::MouseEvent& e) const
{
    // x stays as it is (a vertical bar ignores it); y is measured from the bars' top.
    const juce::Point<float> pos (e.position.x, (float) juce::jmax (0, e.getPosition().y - barTop));
    // getEventRelativeTo() makes the bar the event's component but also shifts the position, so
    // the position is set once more. With barTop 2, a pointer at y 52 reaches the bar as 50.
    return e.withNewPosition (pos).getEventRelativeTo (&bar).withNewPosition (pos);
}

void StepSeqMSlider::mouseEnter (const juce::MouseEvent& e)
{
    current = getSliderAtLocation (e.getPosition());
    if (current != nullptr)
    {
        current->mouseEnter (forBar (*current, e));
        current->repaint();
    }
}

void StepSeqMSlider::mouseExit (const juce::MouseEvent& e)
{
    if (current == nullptr)
        return;

    if (current->isMouseButtonDown())
        current->mouseUp (forBar (*current, e));
    current->mouseExit (forBar (*current, e));
    current = nullptr;
}

void StepSeqMSlider::mouseDown (const juce::MouseEvent& e)
{
    current = getSliderAtLocation (e.getPosition());
    if (current != nullptr)
        current->mouseDown (forBar (*current, e));
}

void StepSeqMSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (current == nullptr)
        return;

    // Only the pointer's x picks the bar, and beyond the window's edges its outer bars stay in reach.
    auto* bar = getSliderAtLocation ({ juce::jlimit (dragLow, juce::jmax (dragLow, dragHigh), e.getPosition().x), middleY });
    if (bar == nullptr)
        return;

    if (bar == current)
    {
        current->mouseDrag (forBar (*current, e));
        return;
    }

    // The old bar gets its release before the new one gets its press, so neither is left in an
    // unfinished gesture.
    current->mouseUp (forBar (*current, e));
    bar->mouseDown (forBar (*bar, e));
    current = bar;
}

void StepSeqMSlider::mouseUp (const juce::MouseEvent& e)
{
    if (current != nullptr)
        current->mouseUp (e.getEventRelativeTo (current));
    current = nullptr;
}

void StepSeqMSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (auto* bar = getSliderAtLocation (e.getPosition()))
    {
        bar->mouseWheelMove (e.getEventRelativeTo (bar), wheel);
        // Becoming current lets a later mouseExit() reach this bar.
        current = bar;
    }
}
